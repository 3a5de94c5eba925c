/*
 * Offers advert removal on the home screen: a click opens the store and requests the purchase, and
 * each enabling decides whether the offer stays. The routine begun in OnEnable first waits for the
 * game manager, then either destroys the object or picks its picture by language.
 */
#include "economy/store/NoAdsHomeButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/store/IAPManager.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "play/GameManager.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void NoAdsHomeButton::Fields(engine::FieldVisitor& v) {
    v.Field("pictoFr", pictoFr).Field("pictoEn", pictoEn);
}

void NoAdsHomeButton::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    click_ = button->onClick.Connect([] {
        Navigator::AddStates({GameState::STORE});
        (void)engine::Launch([]() -> engine::Task<void> {
            // The request waits for the purchase service to initialise; with no instance it goes
            // out at once.
            if (IAPManager::Instance())
                co_await IAPManager::WaitInitialization();
            IAPManager::InitiatePurchase(BackOfficeIAPItem::kRemoveAdsId);
        });
    });
}

void NoAdsHomeButton::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        if (GameManager::Instance())
            co_await GameManager::WaitInitialization();
        // Leaving here keeps the picture code below from touching an object already given up for
        // destruction.
        if (Player::isPremiumUser()) {
            engine::GameObject::Destroy(gameObject());
            co_return;
        }
        // A match at position 0 is a prefix test: "fr" and "fr-CA" pass, "en" does not.
        bool fr = LocalizationManager::GetSystemIsoLanguage(true).rfind("fr", 0) == 0;
        if (auto* p = pictoFr.Get())
            p->SetActive(fr);
        if (auto* p = pictoEn.Get())
            p->SetActive(!fr);
    });
}

}  // namespace quillrun
