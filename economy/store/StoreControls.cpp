/*
 * Runs the store's small controls: covering the screen while the purchase service starts, closing
 * it, offering and pricing advert removal, and opening a link. Apart from the loader's, click
 * handlers are connected in Start and held in a member connection. Work tied to being shown begins
 * in OnEnable as a routine, which can wait for a service before it reads prices or the premium
 * state.
 */
#include "economy/store/StoreControls.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/store/IAPManager.hpp"
#include "engine/device/Device.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

namespace {
// Gives an empty connection when the object has no button, so callers can assign the result
// unchecked.
engine::ScopedConnection OnClick(engine::Component& self, std::function<void()> action) {
    auto* button = self.gameObject().GetComponent<engine::Button>();
    return button ? button->onClick.Connect(std::move(action)) : engine::ScopedConnection();
}
}  // namespace

void StoreLoader::Fields(engine::FieldVisitor& v) {
    v.Field("Loader", Loader);
}

void StoreLoader::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> { co_await Cover(); });
}

engine::Task<void> StoreLoader::Cover() {
    // Connected before LOADING is added, so the tap already works when the indicator appears. It
    // removes both states, which leaves the store as well as the cover.
    if (auto* loader = Loader.Get()) {
        abort_ = loader->GetClickedEvent().Connect([] {
            Navigator::RemoveStates({GameState::LOADING, GameState::STORE});
        });
    }
    // The instance is tested first, so Initialized is never read through a null pointer. When
    // initialisation is already complete, LOADING is not added at all.
    if (!IAPManager::Instance() || !IAPManager::Instance()->Initialized.IsCompleted()) {
        Navigator::AddStates({GameState::LOADING});
        if (IAPManager::Instance())
            co_await IAPManager::WaitInitialization();
        else
            co_await engine::TaskCompletionSource<void>().Task();  // never ready: the tap is the way out
    }
    // From here a tap must no longer close the store, so the connection goes before the cover
    // does.
    abort_.Disconnect();
    Navigator::RemoveStates({GameState::LOADING});
}

void CloseStoreOnClick::Start() {
    click_ = OnClick(*this, [] { Navigator::RemoveStates({GameState::STORE}); });
}

void NoAdsButtonToggle::Fields(engine::FieldVisitor& v) {
    v.Field("Target", Target);
}

void NoAdsButtonToggle::Start() {
    // The button sits on the Target when one is set, otherwise on this component's own object.
    auto* holder = Target ? Target.Get() : &gameObject();
    if (auto* button = holder->GetComponent<engine::Button>())
        click_ =
            button->onClick.Connect([] { IAPManager::InitiatePurchase(BackOfficeIAPItem::kRemoveAdsId); });
}

void NoAdsButtonToggle::Update() {
    auto* target = Target.Get();
    if (!target)
        return;
    bool show = !Player::isPremiumUser();
    // SetActive runs only on a difference, so repeated updates with the same premium state leave
    // the object alone.
    if (target->ActiveSelf() != show)
        target->SetActive(show);
}

void NoAdsItemPricer::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        if (!IAPManager::Instance())
            co_return;
        // A failure while waiting or looking up the price is swallowed, which leaves the label's
        // present text in place.
        try {
            co_await IAPManager::WaitInitialization();
            auto* product = IAPManager::GetStoreDescription(BackOfficeIAPItem::kRemoveAdsId);
            auto* label = gameObject().GetComponent<engine::Label>();
            if (product && label)
                label->SetText(product->metadata.localizedPriceString);
        } catch (const std::exception&) {
        }
    });
}

void NoAdsHomeButton::Fields(engine::FieldVisitor& v) {
    v.Field("pictoFr", pictoFr).Field("pictoEn", pictoEn);
}

void NoAdsHomeButton::Start() {
    click_ = OnClick(*this, [] {
        // The store opens at once, while the purchase request below may still be waiting for the
        // service.
        Navigator::AddStates({GameState::STORE});
        (void)engine::Launch([]() -> engine::Task<void> {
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
        // The premium state is read only after the wait above, and the early return skips the
        // pictures of an object being destroyed.
        if (Player::isPremiumUser()) {
            engine::GameObject::Destroy(gameObject());
            co_return;
        }
        // Tests for a leading "fr", so regional codes such as "fr-BE" also choose the French
        // picture; all others get the English one.
        bool fr = LocalizationManager::GetSystemIsoLanguage(true).rfind("fr", 0) == 0;
        if (auto* p = pictoFr.Get())
            p->SetActive(fr);
        if (auto* p = pictoEn.Get())
            p->SetActive(!fr);
    });
}

void GameStoreLink::Fields(engine::FieldVisitor& v) {
    v.Field("Button", Button).Field("Link", Link);
}

void GameStoreLink::Start() {
    auto* button = Button.Get();
    if (!button)
        return;
    auto self = engine::Ref<GameStoreLink>(this);
    click_ = button->onClick.Connect([self] {
        // Link is read at the click, not when connecting, so a value changed after Start is the
        // one opened.
        if (auto* me = self.Get())
            engine::Device::Current().OpenUrl(me->Link);
    });
}

}  // namespace quillrun
