/*
 * Connects the tournament buttons to navigation, game mode and payment. The play button copies the
 * tries and price of the current tournament into its fields, shows them, and decides from those
 * copies when pressed; payment comes before the change of mode and screen. The home button checks
 * the unlocking level first, and another button only switches the mode. Click listeners are
 * attached on the first enable and reach their component through a reference tested at the click.
 */
#include "tournament/screens/TournamentButtons.hpp"

#include <algorithm>

#include "app/navigation/Navigator.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/TournamentEntry.hpp"
#include "play/score/ToggleUIWIthLevel.hpp"
#include "player/PlayerData.hpp"
#include "presentation/debug/DebugService.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/localization/Translator.hpp"
#include "tournament/screens/LobbyRules.hpp"

namespace quillrun {
namespace {
// A missing child or label is skipped silently, so a layout may leave parts out.
void SetLabel(engine::GameObject& root, const char* path, const std::string& text) {
    if (auto* child = root.FindChild(path)) {
        if (auto* label = child->GetComponent<engine::Label>())
            label->SetText(text);
    }
}
void SetShown(engine::GameObject& root, const char* path, bool shown) {
    if (auto* child = root.FindChild(path))
        child->SetActive(shown);
}
}  // namespace

engine::Button* GoToTournamentPreviewButtonTag::Button() {
    // The lookup is repeated as long as it finds nothing, then the result is kept.
    if (!_button)
        _button = gameObject().GetComponent<engine::Button>();
    return _button.Get();
}

void PlayTournamentButton::Fields(engine::FieldVisitor& v) {
    v.Field("IgnoreCreateUser", IgnoreCreateUser);
}

void PlayTournamentButton::OnEnable() {
    // OnEnable runs again whenever the object is enabled. A second listener would call LetsGo
    // twice for one press and could pay twice.
    if (!attached_) {
        attached_ = true;
        if (auto* button = gameObject().GetComponent<engine::Button>()) {
            button->onClick.AddListener([self = engine::Ref<PlayTournamentButton>(this)] {
                if (self)
                    self->LetsGo();
            });
        }
    }
    // Runs on every enable, because the number of tries may have changed while the tournament
    // stayed the same.
    Refresh();
}

void PlayTournamentButton::Update() {
    // Detects another tournament by its pointer; new numbers inside the same one are picked up by
    // the next enable.
    if (shown_ != GameManager::TournamentLevel)
        Refresh();
}

// Without a tournament both numbers become 0, so the free part is hidden and the price reads 0.
void PlayTournamentButton::Refresh() {
    auto* tournament = GameManager::TournamentLevel;
    shown_ = tournament;
    _tryLeft = tournament ? tournament->FreeTry() : 0;
    _price = tournament ? tournament->Coin_cost : 0;
    auto& object = gameObject();
    SetLabel(object, "Free/Count", std::to_string(_tryLeft));
    if (auto* caption = object.FindChild("Free/Caption")) {
        if (auto* translator = caption->GetComponent<Translator>())
            translator->SetCount(_tryLeft);
    }
    SetShown(object, "Free", _tryLeft > 0);
    // The price stays in place while tries are left, marked inactive because the entry does not
    // cost coins yet.
    SetShown(object, "Cost/Inactive", _tryLeft > 0);
    SetLabel(object, "Cost/Amount", std::to_string(_price));
}

void PlayTournamentButton::LetsGo() {
    auto* tournament = GameManager::TournamentLevel;
    if (!tournament)
        return;
    // Two tries lead to a free entry even when the wallet cannot cover the price. With no try
    // left, the wallet decides between coins and the store.
    switch (
        RouteEntry(_tryLeft, Wallet::CanSpend(_price), !PlayerData::PlayerName().empty(), IgnoreCreateUser)) {
        case EntryRoute::Store:
            Navigator::AddStates({GameState::STORE});
            return;
        case EntryRoute::CreateUser:
            Navigator::ResetStates({GameState::CREATE_USER});
            return;
        case EntryRoute::FreeTry:
        case EntryRoute::Coins:
            // Both paying routes share this call. If the payment falls short, neither the mode nor
            // the screen changes.
            if (PayTournamentEntry(*tournament) == EntryPayment::Short)
                return;
            break;
    }
    GameManager::CurrentGameMode = GameMode::TOURNAMENT;
    Navigator::ResetStates({GameState::IN_GAME});
}

void HomeToTournamentButton::OnEnable() {
    if (!attached_) {
        attached_ = true;
        if (auto* button = gameObject().GetComponent<engine::Button>()) {
            button->onClick.AddListener([self = engine::Ref<HomeToTournamentButton>(this)] {
                if (self)
                    self->GoToTournamentView();
            });
        }
        // Hidden on the first enable only; a press while locked brings it up.
        SetShown(gameObject(), "Bubble", false);
    }
    // Outside the attached_ block, so each enable passes on the level the configuration asks for
    // at that time.
    if (auto* lock = gameObject().GetComponentInChildren<ToggleUIWIthLevel>(true))
        lock->LevelToUnlock(GameConfiguration::LevelToAccessTournament());
}

void HomeToTournamentButton::GoToTournamentView() {
    // The debug permission skips the level check altogether.
    if (!DebugService::AllowsEnterTournament()) {
        auto* last = GameConfiguration::GetLastUnlockedLevel();
        const int needed = GameConfiguration::LevelToAccessTournament();
        // With a needed level of 10, a last unlocked level of 9 shows the bubble and 10 lets the
        // player in. No unlocked level at all counts as locked; a needed level of 0 or less locks
        // nobody.
        if (needed > 0 && (!last || last->LevelIndex() < needed)) {
            SetShown(gameObject(), "Bubble", true);
            SetLabel(gameObject(), "Bubble/Text",
                     FillText(LocalizationManager::GetString("tournament.locked-message"),
                              {std::to_string(needed)}));
            return;
        }
    }
    // The mode is set before the navigation, so whatever the new state starts already finds it.
    GameManager::CurrentGameMode = GameMode::TOURNAMENT;
    Navigator::ResetStates({GameState::HOMETOURNOIS});
}

void ChangeGameModeButton::Fields(engine::FieldVisitor& v) {
    v.Field("_mode", _mode);
}

// The listener reads _mode at the click, so a value changed after enabling still counts. It sets
// the mode and does not navigate.
void ChangeGameModeButton::OnEnable() {
    if (attached_)
        return;
    attached_ = true;
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.AddListener([self = engine::Ref<ChangeGameModeButton>(this)] {
            if (self)
                GameManager::CurrentGameMode = self->_mode;
        });
    }
}

}  // namespace quillrun
