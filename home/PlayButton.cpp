/*
 * Keeps the button's caption, colour and clickability in step with the selected level, and opens
 * the level preview on a click. Update polls GameManager::Level and calls SetMode when the level
 * or its lock has changed since the last look.
 */
#include "home/PlayButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/themes/ThemeManager.hpp"

namespace quillrun {

namespace {
constexpr engine::Color kLockedColor{0.62f, 0.62f, 0.66f, 1.0f};
}  // namespace

void PlayButton::Fields(engine::FieldVisitor& v) {
    v.Field("ButtonLabel", ButtonLabel);
}

void PlayButton::OnCreate() {
    // The scene's colour is saved at creation, before SetMode can overwrite it, so that play mode
    // can restore it.
    if (auto* image = gameObject().GetComponent<engine::Image>())
        playColor_ = image->color;
    (void)StartRoutine([this]() -> engine::Task<void> {
        if (GameConfiguration::Instance())
            co_await GameConfiguration::WaitInitialization();
        // Found after the configuration is ready. Until then Button is null, and Update leaves the
        // clickable state alone.
        Button = gameObject().GetComponent<engine::Button>();
        if (Button)
            click_ = Button->onClick.Connect([] { Navigator::ResetStates({GameState::LEVEL_PREVIEW}); });
    });
}

// A completed level whose next one is still locked does not count as a replay, so its caption
// stays "play".
bool PlayButton::IsReplay(const GameLevel& level) {
    if (!level.IsCompleted())
        return false;
    GameLevel* next = GameConfiguration::GetNextLevel(level);
    return !next || next->Unlocked;
}

void PlayButton::SetMode() {
    auto* level = GameManager::Level;
    if (!level)
        return;
    bool replay = IsReplay(*level);
    // A locked level (a stage swiped to before it opens) says so instead of a dead PLAY.
    const char* caption = !level->Unlocked ? "common.locked" : replay ? "common.replay" : "common.play";
    if (auto* label = ButtonLabel ? ButtonLabel->GetComponent<engine::Label>() : nullptr)
        label->SetText(LocalizationManager::GetUpperString(caption));
    // Our play button has a colour of its own, which replay mode replaces by the theme's.
    if (auto* image = gameObject().GetComponent<engine::Image>()) {
        // The lock takes precedence over replay, as in the caption. Without a theme, replay keeps
        // the button's own colour.
        image->color = !level->Unlocked                    ? kLockedColor
                       : replay && ThemeManager::Theme ? ThemeManager::Theme->GameColor
                                                       : playColor_;
    }
}

void PlayButton::Update() {
    auto* level = GameManager::Level;
    if (!level)
        return;
    if (Button)
        Button->interactable = level->Unlocked;
    // The starting index of -1 matches no real level, so the first selected level triggers
    // SetMode. Comparing the lock as well catches a level that opens while it stays selected.
    if (level->LevelIndex() != selectedLevelIndex || level->Unlocked != shownUnlocked_) {
        SetMode();
        selectedLevelIndex = level->LevelIndex();
        shownUnlocked_ = level->Unlocked;
    }
}

}  // namespace quillrun
