/*
 * Fills a carousel panel from a stage description, builds its grid of level cells, then adjusts
 * the panel on each update. Init gives the panel its texts, colours and cells; until it has run,
 * Update still scales the panel but sets no target score. Update turns the distance to the
 * viewport's centre into a scale and a visibility switch, and compares GameManager::Level with
 * ActiveLevel to notice a new selection. GetSelectedLevel relies on that ActiveLevel, so it
 * follows a selection only after the next Update.
 */
#include "home/Stage.hpp"

#include <algorithm>

#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "home/LevelCell.hpp"
#include "play/GameManager.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/localization/StageName.hpp"

namespace quillrun {
namespace {
// Gives null both for an unset reference and for an object without a label, so callers need a
// single test.
engine::Label* LabelOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::Label>() : nullptr;
}
engine::Image* ImageOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void Stage::Fields(engine::FieldVisitor& v) {
    v.Field("LevelCellTemplate", LevelCellTemplate)
        .Field("GroupName", GroupName)
        .Field("Stars", Stars)
        .Field("CoinImage", CoinImage)
        .Field("Reward", Reward)
        .Field("Points", Points)
        .Field("LevelsGrid", LevelsGrid)
        .Field("Header", Header);
}

void Stage::ShowPoints(int points) {
    if (auto* label = LabelOf(Points))
        label->SetText(std::to_string(points) + " PTS");
}

void Stage::Init(const StageLevels& stage) {
    StageDescription = &stage;
    // An unparsable colour text is not reported: the panel takes what the parser gives.
    engine::Color background = engine::Color::FromHtml(stage.Theme.BackgroundColor).value_or(engine::Color{});
    engine::Color foreground = engine::Color::FromHtml(stage.Theme.GameColor).value_or(engine::Color{});
    if (auto* label = LabelOf(GroupName)) {
        label->color = background;
        label->SetText(StageName(
            stage.Id, stage.Name.ForISOLanguageName(LocalizationManager::GetSystemIsoLanguage(true))));
    }
    if (auto* image = ImageOf(Header))
        image->color = foreground;
    if (auto* image = ImageOf(Stars))
        image->color = background;
    if (auto* label = LabelOf(Reward))
        label->SetText("+" + std::to_string(stage.FreeCoinCount));
    // Half the level count, rounded down: 7 levels give 3, and 0 or 1 level gives 1 through the
    // max.
    if (auto* grid = LevelsGrid ? LevelsGrid->GetComponent<engine::GridLayoutGroup>() : nullptr)
        grid->constraintCount = std::max(1, static_cast<int>(stage.Levels.size()) / 2);
    // front() needs a level, so an empty stage leaves the label as it is. The first level's target
    // stands until Update sees a selection from this stage.
    if (!stage.Levels.empty())
        ShowPoints(stage.Levels.front().TargetScore);
    GameLevel* selected = GameManager::Level;
    for (const auto& descriptor : stage.Levels) {
        GameLevel* level = LevelCatalogue::GetLevel(descriptor.Index);
        if (!level || !LevelsGrid)
            continue;
        auto made = engine::SceneManager::Current().Instantiate(LevelCellTemplate, LevelsGrid.Get());
        if (!made) {
            engine::Log::Errorf("Stage: {}", made.Error());
            return;
        }
        auto* cell = made.Value()->GetComponent<LevelCell>();
        if (!cell)
            continue;
        // The selection is tested before Unlocked, so a selected level shows as SELECTED even
        // while it is locked.
        CellState state = selected && selected->LevelIndex() == descriptor.Index ? CellState::SELECTED
                          : level->Unlocked                                      ? CellState::AVAILABLE
                                                                                 : CellState::DISABLED;
        cell->Init(*level, background, foreground, state);
        LevelCells.emplace_back(cell);
    }
}

LevelCell* Stage::GetSelectedLevel() const {
    for (const auto& cell : LevelCells) {
        if (cell && cell->Level == ActiveLevel)
            return cell.Get();
    }
    return nullptr;
}

engine::Vec2 Stage::CenterOffset() const {
    const auto* parent = gameObject().Parent();
    const auto* viewport = parent ? parent->Parent() : nullptr;
    engine::Vec2 panel = transform().WorldPosition();
    // With no grandparent the offset is zero, which Update reads as a centred panel: full scale,
    // contents shown.
    if (!viewport)
        return {};
    auto corners = viewport->transform().WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    engine::Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[1].y) / 2};
    return centre - panel;
}

float Stage::DistanceFromCenter() const {
    engine::Vec2 offset = CenterOffset();
    return std::sqrt(offset.x * offset.x + offset.y * offset.y);
}

float Stage::ScaleFor(float distance) {
    // Falls linearly with distance: 200 gives 0.8, 380 reaches 0.62, and farther panels stay
    // there.
    return std::max(kMinScale, 1.0f - distance / kScaleDistance);
}

void Stage::Update() {
    const float distance = DistanceFromCenter();
    float s = ScaleFor(distance);
    transform().localScale = {s, s};
    // A panel far out of view keeps its place in the row but neither updates nor draws its
    // contents: a player deep in the catalogue has a hundred panels built.
    const bool near = distance < kShowDistance;
    // SetActive runs only when the panel crosses kShowDistance, not at each update. The panel's
    // own object is left alone; its direct children are switched.
    if (near != contentShown_) {
        contentShown_ = near;
        for (size_t i = 0; i < gameObject().ChildCount(); ++i)
            gameObject().Child(i).SetActive(near);
    }
    GameLevel* selected = GameManager::Level;
    if (!selected || selected == ActiveLevel)
        return;
    // Recorded even when the level belongs to another stage: the label then keeps its last target,
    // and the test above ends later updates early.
    ActiveLevel = selected;
    if (StageDescription && selected->Stage().Id == StageDescription->Id)
        ShowPoints(selected->GetTargetScore());
}

}  // namespace quillrun
