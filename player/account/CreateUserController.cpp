/*
 * Runs the sign-up screen, from the icon list to the first tournament game. Start wires the
 * confirm button and makes one toggle per catalogue avatar, whose listeners keep the current
 * choice in _currentSprite. Confirm hands the name and avatar id to the Player service, then
 * WaitForResult polls the shared Player::PlayerData() once per frame until an answer is there.
 * That shared value is the only link between request and wait, so it must be emptied before the
 * request starts. An answer without an error leads to the entry payment and the game, and one with
 * an error to a translated message.
 */
#include "player/account/CreateUserController.hpp"

#include <chrono>

#include "app/navigation/Navigator.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Toggle.hpp"
#include "play/GameManager.hpp"
#include "play/TournamentEntry.hpp"
#include "player/Player.hpp"
#include "player/PlayerData.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void CreateUserController::Fields(engine::FieldVisitor& v) {
    v.Field("IconTemplate", IconTemplate)
        .Field("_rootTranslate", _rootTranslate)
        .Field("_invalidTranslate", _invalidTranslate)
        .Field("_unavailableTranslate", _unavailableTranslate)
        .Field("_unknownTranslate", _unknownTranslate);
}

// Codes are matched exactly and joined to the root: with the default fields, "invalid_username"
// gives "create-user.error.invalid".
std::string CreateUserController::MessageKey(std::string_view error) const {
    if (error == "invalid_username")
        return _rootTranslate + _invalidTranslate;
    if (error == "unavailable_username")
        return _rootTranslate + _unavailableTranslate;
    if (error == "unknown")
        return _rootTranslate + _unknownTranslate;
    return {};
}

// The text is set on hiding too, so the default empty text also wipes the message of an earlier
// attempt.
void CreateUserController::ShowResult(bool shown, const std::string& text) {
    if (auto* result = gameObject().FindChild("Panel/Result")) {
        result->SetActive(shown);
        if (auto* label = result->GetComponent<engine::Label>())
            label->SetText(text);
    }
}

void CreateUserController::OnEnable() {
    ShowResult(false);
}

void CreateUserController::Start() {
    if (auto* validate = gameObject().FindChild("Panel/Validate")) {
        if (auto* button = validate->GetComponent<engine::Button>()) {
            button->onClick.AddListener([self = engine::Ref<CreateUserController>(this)] {
                if (self)
                    self->Confirm();
            });
        }
    }
    // The button is wired before this check, so a missing avatar container costs the icons but not
    // the confirm.
    auto* container = gameObject().FindChild("Panel/Avatars");
    auto* player = Player::Instance();
    if (!container || !player) {
        engine::Log::Warningf("CreateUserController: {}",
                              container ? "no player service" : "no Panel/Avatars");
        return;
    }
    engine::Log::Debugf("CreateUserController: {} avatars", player->Avatars().Avatars().size());
    auto* group = container->GetComponent<engine::ToggleGroup>();
    engine::Ref<engine::Toggle> first;
    for (const auto& picture : player->Avatars().Avatars()) {
        auto made = engine::SceneManager::Current().Instantiate(IconTemplate, container);
        if (!made) {
            engine::Log::Errorf("CreateUserController: {}", made.Error());
            return;
        }
        auto* toggle = made.Value()->GetComponent<engine::Toggle>();
        // An icon without a Toggle stays in the container but cannot be chosen, and is passed over
        // as the default below.
        if (!toggle)
            continue;
        if (auto* image = made.Value()->FindChild("Picture"); image && image->GetComponent<engine::Image>())
            image->GetComponent<engine::Image>()->SetSprite(picture.Path);
        if (group)
            toggle->SetGroup(group);
        toggle->onValueChanged.AddListener(
            [self = engine::Ref<CreateUserController>(this), picture](bool value) {
                if (self)
                    self->SelectAvatar(value, picture);
            });
        if (!first)
            first = toggle;
    }
    (void)StartRoutine([first]() -> engine::Task<void> {
        co_await engine::NextFrame();
        if (first)
            first->SetIsOn(true);
    });
}

void CreateUserController::SelectAvatar(bool value, const AvatarPicture& picture) {
    // Switching off is ignored, so when a group turns one icon off and another on, the order of
    // the two calls does not matter.
    if (value)
        _currentSprite = picture;
}

void CreateUserController::Confirm() {
    auto* player = Player::Instance();
    if (!player)
        return;
    std::string name;
    if (auto* field = gameObject().FindChild("Panel/Name");
        field && field->GetComponent<engine::InputField>())
        name = field->GetComponent<engine::InputField>()->Text();
    // Id 0 goes out when no avatar has been selected yet.
    const int avatar = _currentSprite ? AvatarsSO::IDAvatar(*_currentSprite) : 0;
    // The wait below must meet this attempt's answer, not the one before it.
    Player::PlayerData().reset();
    (void)player->LaunchCreateUser(name, avatar);
    (void)StartRoutine([this]() -> engine::Task<void> { co_await WaitForResult(); });
}

engine::Task<void> CreateUserController::WaitForResult() {
    co_await engine::NextFrame();
    while (!Player::PlayerData())
        co_await engine::NextFrame();
    // This refers into the shared optional, which another Confirm resets, so it must not be used
    // after a further co_await.
    const auto& account = *Player::PlayerData();
    // A missing error counts as success here, just like an empty one.
    if (!account.error || account.error->empty()) {
        ShowResult(true);
        // The entry costs what it costs from the lobby: the player came here from its play button.
        auto* tournament = GameManager::TournamentLevel;
        // With no tournament selected there is nothing to pay or start, and the player stays on
        // this screen.
        if (!tournament)
            co_return;
        if (PayTournamentEntry(*tournament) == EntryPayment::Short) {
            // The wallet opened the store; under it, the preview the player came from.
            Navigator::ResetStates({GameState::TOURNOIS_PREVIEW, GameState::STORE});
            co_return;
        }
        GameManager::CurrentGameMode = GameMode::TOURNAMENT;
        Navigator::ResetStates({GameState::IN_GAME});
        co_return;
    }
    // An unlisted code has an empty key: the lookup is skipped, the result shows blank, and only
    // the log names the code.
    const std::string key = MessageKey(*account.error);
    ShowResult(true, key.empty() ? std::string() : LocalizationManager::GetString(key));
    engine::Log::Debugf("CreateUserController: account refused: {}", *account.error);
}

}  // namespace quillrun
