/*
 * Shows one level as a clickable cell whose look follows the level's lock and the game's current
 * selection. Init ties the cell to a level and its colours, and a click changes only GameManager's
 * selection. Update then notices the change in each cell and restyles it through ApplyState, so
 * the cells need no knowledge of one another.
 */
#include "home/LevelCell.hpp"

#include "catalogue/GameLevel.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "presentation/themes/ColorContrast.hpp"

namespace quillrun {

void LevelCell::Fields(engine::FieldVisitor& v) {
    v.Field("LevelNumLabel", LevelNumLabel)
        .Field("WhiteOverlay", WhiteOverlay)
        .Field("Stars", Stars)
        .Field("Background", Background)
        .Field("Lock", Lock);
}

// Colours are stored before the first ApplyState, which reads them. The label counts from one, so
// level index 0 shows "1".
void LevelCell::Init(GameLevel& level, engine::Color levelBackgroundColor, engine::Color levelForegroundColor,
                     CellState initialState) {
    Level = &level;
    LevelBackgroundColor = levelBackgroundColor;
    LevelForegroundColor = levelForegroundColor;
    ApplyState(CellState::AVAILABLE, true);
    if (auto* object = LevelNumLabel.Get()) {
        if (auto* label = object->GetComponent<engine::Label>())
            label->SetText(std::to_string(level.LevelIndex() + 1));
    }
    SetStarCount(level.BeatHighscoreCount);
    State = initialState;
    ApplyState(initialState, true);
    levelIndex = level.LevelIndex();
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        // The handler acts in the AVAILABLE state alone: a locked cell ignores the click and a
        // selected one has nothing to change. Holding the connection in click_ ties it to the
        // cell's lifetime, which matters because the handler captures this.
        click_ = button->onClick.Connect([this] {
            if (State != CellState::AVAILABLE || !Level)
                return;
            AudioPlayer::PlaySound(Clip::TOUCH);
            GameManager::SetSelectedLevel(Level);
        });
    }
}

// The second argument is ignored, so initial and later changes look the same. Missing scene
// objects are skipped one by one.
void LevelCell::ApplyState(CellState state, bool) {
    State = state;
    engine::Color background = state == CellState::SELECTED ? LevelForegroundColor : LevelBackgroundColor;
    if (auto* object = Background.Get()) {
        if (auto* image = object->GetComponent<engine::Image>()) {
            image->color = background;
            // A rim in the stage colour sets the pale cells off the white panel.
            image->outlineWidth = state == CellState::SELECTED ? 0.0f : 4.0f;
            image->outlineColor = {LevelForegroundColor.r, LevelForegroundColor.g, LevelForegroundColor.b,
                                   0.35f};
        }
    }
    if (auto* lock = Lock.Get())
        lock->SetActive(state == CellState::DISABLED);
    // The number stays readable on the pale stage colour as on the strong one. On a night
    // stage the selected cell is the bright colour: its number takes the dark one, never the
    // colour of the cell itself.
    const engine::Color other = state == CellState::SELECTED ? LevelBackgroundColor : LevelForegroundColor;
    if (auto* object = LevelNumLabel.Get()) {
        if (auto* label = object->GetComponent<engine::Label>())
            label->color = ColorContrast::ShouldBeDark(background) ? other : engine::Color{1, 1, 1, 1};
    }
    // A locked cell gets 0.7, which setOpacity turns into a white overlay of alpha 0.3; other
    // states make the overlay fully transparent.
    setOpacity(state == CellState::DISABLED ? 0.7f : 1.0f);
}

void LevelCell::setOpacity(float opacity) {
    if (auto* object = WhiteOverlay.Get()) {
        if (auto* image = object->GetComponent<engine::Image>())
            image->color.a = 1.0f - opacity;
    }
}

void LevelCell::SetStarCount(int count) {
    // Entry i is the count from which Stars[i] shows. A count of 2 lights Stars[0] and Stars[1]
    // and leaves Stars[2] off.
    const int thresholds[] = {2, 1, 3};
    for (size_t i = 0; i < Stars.size() && i < 3; ++i) {
        if (auto* star = Stars[i].Get())
            star->SetActive(count >= thresholds[i]);
    }
}

// The order of the tests lets a cell that was just unlocked and is also selected go from DISABLED
// through AVAILABLE to SELECTED in one call. A selected level that is still locked keeps its
// DISABLED look.
void LevelCell::Update() {
    auto* selected = GameManager::Level;
    if (!selected || !Level)
        return;
    if (State == CellState::DISABLED && Level->Unlocked)
        ApplyState(CellState::AVAILABLE);
    if (Level != selected && State == CellState::SELECTED)
        ApplyState(CellState::AVAILABLE);
    if (Level == selected && State != CellState::SELECTED && Level->Unlocked)
        ApplyState(CellState::SELECTED);
}

}  // namespace quillrun
