/*
 * Builds a scrolling row of stage panels in catalogue order, snaps it to a panel after a drag, and
 * plays the unlock sequence when the home is shown. Enabling runs the start-up once, then the
 * return home, which waits on Initialized, unlocks the levels that can be and jumps to the
 * selected level's stage. Update watches GameManager::Level and adds panels as the last one nears
 * the centre. Stages, the content row and the frame of the latest build are shared by these paths.
 * The timed sequences are coroutines that check their panels, cells or screen state again after
 * waiting.
 */
#include "home/Carousel.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/navigation/Navigator.hpp"
#include "base/extensions/TweenExtensions.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "home/LevelCell.hpp"
#include "home/Stage.hpp"
#include "home/StageReward.hpp"
#include "play/GameManager.hpp"
#include "presentation/effects/ConfettiSpawn.hpp"
#include "presentation/sound/AudioPlayer.hpp"

namespace quillrun {

using namespace std::chrono_literals;

engine::Event<const std::string&> Carousel::StageUnlockEvent;

namespace {
float Length(engine::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Our home screen is bound to both HOME and HOMESOLO: either means the carousel shows.
bool SoloHomeShows() {
    return Navigator::HasState({GameState::HOMESOLO, GameState::HOME});
}

// The bare home: HOME with no other screen over it (a popup, the store, the terms).
bool OnlyHomeShows() {
    // Both tests are needed. std::all_of is true for an empty list, and it also passes with
    // HOMESOLO alone, so HasState is what requires HOME itself.
    const auto& states = Navigator::ActiveSteps();
    return Navigator::HasState({GameState::HOME}) &&
           std::all_of(states.begin(), states.end(),
                       [](GameState s) { return s == GameState::HOME || s == GameState::HOMESOLO; });
}
}  // namespace

// The completion test comes before the wait and the screen test after it, because another screen
// may open during that second. Returning false means that no navigation took place.
engine::Task<bool> Carousel::PlainTutorialStart(Carousel&) {
    GameLevel* first = LevelCatalogue::GetLevel(0);
    if (!first || first->IsCompleted())
        co_return false;
    co_await engine::Delay(1000ms);
    // A screen the player (or --states) opened over the home is never thrown away for it.
    if (!OnlyHomeShows())
        co_return false;
    Navigator::ResetStates({GameState::IN_GAME});
    co_return true;
}

// The value lives in a function-local static, created on first use and shared by every carousel.
// Callers get a reference, so assigning through it sets the level that UnlockLevel compares
// against.
std::optional<int>& Carousel::LevelToAccessTournament() {
    static std::optional<int> level;
    return level;
}

// Shared by every carousel and replaceable through the returned reference. It starts as
// PlainTutorialStart; an empty function turns the first-level start off, as StartTutorial then
// answers false.
std::function<engine::Task<bool>(Carousel&)>& Carousel::TutorialStarter() {
    static std::function<engine::Task<bool>(Carousel&)> starter = PlainTutorialStart;
    return starter;
}

// The event is static, so its listeners outlive any single carousel until they are removed here.
void Carousel::ResetEvents() {
    StageUnlockEvent.RemoveAllListeners();
}

void Carousel::Fields(engine::FieldVisitor& v) {
    ScrollRect::Fields(v);
    v.Field("StageTemplate", StageTemplate).Field("RectangleFocus", RectangleFocus);
}

// Travel grows with the square of the speed. At a rate of 0.1, a velocity of 1000 gives 1000 *
// (1000 / 10000 / 0.1) = 1000, while 2000 gives 4000. The direction is that of the velocity.
engine::Vec2 Carousel::PredictedTravel(engine::Vec2 velocity, float decelerationRate) {
    // Guards the division below. With zero travel, SnapIndex picks the panel that is nearest the
    // centre at release.
    if (decelerationRate <= 0)
        return {};
    return velocity * (Length(velocity) / 10000.0f / decelerationRate);
}

// A centre offset is the move that would centre a panel, so it compares directly with the travel.
// With offsets of 0, -1000 and -2000 and a travel of -1400, the distances are 1400, 400 and 600,
// and index 1 wins. An empty list also gives 0, so the caller must check for that before indexing.
size_t Carousel::SnapIndex(const std::vector<engine::Vec2>& centerOffsets, engine::Vec2 velocity,
                           float decelerationRate) {
    engine::Vec2 travel = PredictedTravel(velocity, decelerationRate);
    size_t best = 0;
    float bestDistance = 0;
    for (size_t i = 0; i < centerOffsets.size(); ++i) {
        float distance = Length(centerOffsets[i] - travel);
        // Strictly nearer only: a tie keeps the earlier panel.
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

engine::GameObject* Carousel::ContentObject() const {
    if (content)
        return content.Get();
    // The scroll view's first child's first child is the content row.
    auto& self = gameObject();
    if (self.ChildCount() == 0 || self.Child(0).ChildCount() == 0)
        return nullptr;
    return &self.Child(0).Child(0);
}

// The start-up is skipped once initialized_ is set, so later activations go straight to the return
// home and keep the panels already built.
void Carousel::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> {
        if (!initialized_)
            co_await StartUp();
        co_await ReturnHome();
    });
}

engine::Task<void> Carousel::StartUp() {
    // The panels and levels come from the catalogue, so a configuration that exists is waited for
    // before the first panel is built.
    if (GameConfiguration::Instance())
        co_await GameConfiguration::WaitInitialization();
    auto* row = ContentObject();
    if (!row) {
        engine::Log::Error("Carousel: no content row (the scroll view's first child's first child)");
        co_return;
    }
    if (!content)
        content = row;
    LayoutGroup = row->GetComponent<engine::HorizontalLayoutGroup>();
    Stage* first = Stages.empty() ? AddSNextStage() : Stages.front().Get();
    if (first && LayoutGroup) {
        auto* canvas = engine::GameObject::FindWithTag("Canvas");
        float width = canvas ? canvas->transform().size.x : 1080.0f;
        // Leaves room at the ends of the row so that an end panel can sit in the middle. A canvas
        // 1080 wide and a panel 800 wide give 540 - 400 = 140; the inner cast drops any fraction.
        auto padding = static_cast<float>(static_cast<int>(width * 0.5f - first->transform().size.x * 0.5f));
        LayoutGroup->padding.left = padding;
        LayoutGroup->padding.right = padding;
    }
    // Set before the starter is called, so a starter that asks IsInitialized sees true. The
    // tutorial is not awaited, which lets the home carry on while the starter waits.
    initialized_ = true;
    (void)StartTutorial();
    // Releases ReturnHome, which waits on this task. It stays completed, so later returns home
    // pass without waiting.
    Initialized->TrySetResult(0);
}

engine::Task<bool> Carousel::StartTutorial() {
    auto& starter = TutorialStarter();
    if (!starter)
        return engine::FromResult(false);
    return StartRoutine([this, &starter]() -> engine::Task<bool> { co_return co_await starter(*this); });
}

// Unlocks are awaited one at a time so that their sounds and animations do not overlap.
// UnlockLevel selects the level it opens, so the closing jump lands on the stage of the last one
// unlocked, unless the selection changed meanwhile.
engine::Task<void> Carousel::ReturnHome() {
    co_await Initialized->Task();
    for (const auto& level : LevelCatalogue::Levels()) {
        if (level->CanUnlock())
            co_await UnlockLevel(*level);
    }
    if (auto* selected = GameManager::Level)
        co_await SelectStage(selected->Stage(), false, 0.0f);
}

Stage* Carousel::GetStage(const std::string& stageId) const {
    for (const auto& stage : Stages) {
        if (stage && stage->StageDescription && stage->StageDescription->Id == stageId)
            return stage.Get();
    }
    return nullptr;
}

// Panels are added in catalogue order until the wanted one appears, so asking for the fourth stage
// when one panel exists builds three. An unknown id builds the remaining panels and then gives
// null.
Stage* Carousel::GetStageOrCreate(const std::string& stageId) {
    if (auto* stage = GetStage(stageId))
        return stage;
    while (auto* added = AddSNextStage()) {
        if (added->StageDescription->Id == stageId)
            return added;
    }
    return nullptr;
}

// Keeps the rule that Stages[i] shows catalogue stage i: the current size is the index of the next
// stage to build. Null means that the catalogue is used up, there is no row, or the template could
// not be used.
Stage* Carousel::AddSNextStage() {
    const auto& stages = LevelCatalogue::Stages();
    auto* row = ContentObject();
    if (Stages.size() >= stages.size() || !row)
        return nullptr;
    auto made = engine::SceneManager::Current().Instantiate(StageTemplate, row);
    if (!made) {
        engine::Log::Errorf("Carousel: {}", made.Error());
        return nullptr;
    }
    auto* stage = made.Value()->GetComponent<Stage>();
    if (!stage) {
        engine::Log::Errorf("Carousel: template {} has no Stage", StageTemplate.name);
        // The instance is already a child of the row, so it is removed rather than left there as a
        // panel that Stages does not know.
        engine::GameObject::Destroy(*made.Value());
        return nullptr;
    }
    // Init must come before emplace_back, since the size is still the new stage's index here.
    stage->Init(stages[Stages.size()]);
    Stages.emplace_back(stage);
    // Update reads this to ignore panel distances until the layout has placed the new panel.
    builtFrame_ = engine::Clock::Current().FrameCount();
    return stage;
}

// Looking up a cell can build panels as a side effect, which FocusOnLevel relies on. Cells are
// matched by descriptor id.
LevelCell* Carousel::GetLevelCell(const GameLevel& level) {
    auto* stage = GetStageOrCreate(level.Stage().Id);
    if (!stage)
        return nullptr;
    for (const auto& cell : stage->LevelCells) {
        if (cell && cell->Level && cell->Level->LevelDescriptor().Id == level.LevelDescriptor().Id)
            return cell.Get();
    }
    return nullptr;
}

void Carousel::FocusOnLevel(int levelIndex) {
    // Stored before the lookup, so Update does not repeat it each frame even when no cell is
    // found.
    LevelFocusIndex = levelIndex;
    if (auto* level = LevelCatalogue::GetLevel(levelIndex))
        (void)GetLevelCell(*level);
}

Stage* Carousel::GetLastLoadedStage() const {
    return Stages.empty() ? nullptr : Stages.back().Get();
}

void Carousel::SelectStage(Stage& stage, bool selectFirstLevel, float animDuration) {
    auto* row = ContentObject();
    if (!row)
        return;
    // An earlier slide would go on moving the row, and the target below is worked out from where
    // the row stands now.
    engine::TweenManager::Current().KillAll(*row);
    // The row moves along the axes the view scrolls; the panels' vertical offset is the layout's.
    engine::Vec2 offset = stage.CenterOffset();
    if (!horizontal)
        offset.x = 0;
    if (!vertical)
        offset.y = 0;
    engine::Vec2 to = row->transform().localPosition + offset;
    if (animDuration <= 0) {
        row->transform().localPosition = to;
    } else {
        engine::Tweens::Move(*row, to, animDuration).SetEase(engine::Ease::OutCubic).SetTarget(*row);
    }
    if (selectFirstLevel && stage.StageDescription && !stage.StageDescription->Levels.empty()) {
        // The stage's level to play: its last open one (so a finished first level is not
        // offered as a replay), else its first.
        GameLevel* chosen = nullptr;
        // The first level found is taken whatever its state, then each later unlocked one replaces
        // it. With two open levels followed by a locked one, the second is chosen; with none open,
        // the first stays.
        for (const auto& descriptor : stage.StageDescription->Levels) {
            auto* level = LevelCatalogue::GetLevel(descriptor.Index);
            if (level && (!chosen || level->Unlocked))
                chosen = level;
        }
        if (chosen)
            GameManager::SetSelectedLevel(chosen);
    }
}

engine::Task<void> Carousel::SelectStage(const StageLevels& stage, bool selectFirstLevel,
                                         float animDuration) {
    // The id is copied because the routine goes on after this call returns and must not depend on
    // the caller's record.
    std::string id = stage.Id;
    return StartRoutine([this, id, selectFirstLevel, animDuration]() -> engine::Task<void> {
        engine::Ref<Stage> panel(GetStageOrCreate(id));
        // Gives a newly built panel time to be laid out before its centre offset is read. The
        // panel and the screen are tested afterwards, as either may have changed.
        co_await engine::Delay(200ms);
        if (panel && SoloHomeShows())
            SelectStage(*panel, selectFirstLevel, animDuration);
    });
}

engine::Task<void> Carousel::UnlockLevel(GameLevel& level) {
    GameManager::SetSelectedLevel(&level);
    // Level 0 opens a stage but has none before it to celebrate, so it takes the plain branch.
    // UnlockStage plays the same sound itself.
    if (level.IsFirstInStage() && level.LevelIndex() != 0) {
        if (auto* previous = LevelCatalogue::GetLevel(level.LevelIndex() - 1))
            co_await UnlockStage(previous->Stage(), level.Stage());
    } else {
        AudioPlayer::PlaySound(Clip::HOME_DE_DEBLOCAGE_NIVEAU_SUIVANT);
    }
    co_await engine::Delay(1000ms);
    level.Unlock();
    engine::Ref<LevelCell> cell(GetLevelCell(level));
    if (auto* focus = RectangleFocus.Get(); focus && cell) {
        // A panel built just now is laid out at the end of this frame.
        co_await engine::NextFrame();
        // Tested again because the cell or the frame may have gone during the wait for the next
        // frame.
        if (cell && RectangleFocus) {
            // The tween moves the frame within its parent, so the cell's world position is first
            // converted to the parent's space. Without a parent the world position serves as it
            // is.
            engine::Vec2 target =
                focus->Parent()
                    ? focus->Parent()->transform().InverseTransformPoint(cell->transform().WorldPosition())
                    : cell->transform().WorldPosition();
            co_await TweenExtensions::Task(engine::Tweens::Move(*focus, target, 0.4f).SetTarget(*focus));
        }
    }
    if (LevelToAccessTournament() && *LevelToAccessTournament() == level.LevelIndex())
        Navigator::ResetStates({GameState::HOME});
}

// Runs before UnlockLevel calls Unlock, so the new stage's first level is normally still locked
// when SelectStage picks it as the fallback.
engine::Task<void> Carousel::UnlockStage(const StageLevels& previousStage, const StageLevels& stageToUnlock) {
    co_await engine::Delay(1000ms);
    AudioPlayer::PlaySound(Clip::HOME_DE_DEBLOCAGE_NIVEAU_SUIVANT);
    ConfettiSpawn::ConfettiShower();
    co_await engine::Delay(1500ms);
    engine::Ref<Stage> panel(GetStageOrCreate(previousStage.Id));
    if (!StageReward::IsPaid(previousStage.Id)) {
        // Marked before the coins are collected, so a second run that starts during the collection
        // finds the stage paid and does not pay again.
        StageReward::MarkPaid(previousStage.Id);
        engine::Vec2 from = panel && panel->CoinImage ? panel->CoinImage->transform().WorldPosition()
                                                      : transform().WorldPosition();
        co_await Wallet::Collect(previousStage.FreeCoinCount, from);
    }
    co_await engine::Delay(200ms);
    (void)SelectStage(stageToUnlock, true, 0.3f);
    // Covers the slide started above, which is not awaited: 200 ms of waiting plus a 0.3 s tween.
    // Listeners therefore hear of the unlock about when the panel arrives.
    co_await engine::Delay(500ms);
    StageUnlockEvent.Invoke(stageToUnlock.Id);
}

bool Carousel::OnBeginDrag(const engine::PointerEvent& e) {
    // A snap still in progress would pull the row against the finger.
    if (auto* row = ContentObject())
        engine::TweenManager::Current().KillAll(*row);
    return ScrollRect::OnBeginDrag(e);
}

void Carousel::OnEndDrag(const engine::PointerEvent& e) {
    std::vector<engine::Vec2> offsets;
    // A lost panel gets a huge offset instead of being skipped, so the indices still match Stages
    // and a living panel is nearer.
    for (const auto& stage : Stages)
        offsets.push_back(stage ? stage->CenterOffset() : engine::Vec2{1e9f, 1e9f});
    // Read before the velocity is cleared below. The clearing keeps leftover scrolling from
    // competing with the snap tween.
    engine::Vec2 velocity = Velocity();
    ScrollRect::OnEndDrag(e);
    SetVelocity({});
    if (!offsets.empty()) {
        if (auto* stage = Stages[SnapIndex(offsets, velocity, decelerationRate)].Get())
            SelectStage(*stage, true, 0.3f);
    }
    AudioPlayer::PlaySound(Clip::HOME_SCROLL);
}

void Carousel::Update() {
    ScrollRect::Update();
    if (LevelCatalogue::Stages().empty() || Stages.empty())
        return;
    if (auto* selected = GameManager::Level; selected && LevelFocusIndex != selected->LevelIndex())
        FocusOnLevel(selected->LevelIndex());
    // A panel built this frame is placed by the layout at its end: its distance means nothing yet.
    auto* last = GetLastLoadedStage();
    if (builtFrame_ == engine::Clock::Current().FrameCount())
        return;
    // At most one panel is added here per frame, since AddSNextStage records the frame and the
    // test above then stops until the next one. A last panel 900 from the centre triggers a build;
    // one at exactly 1000 does not.
    if (Stages.size() < LevelCatalogue::Stages().size() && last &&
        last->DistanceFromCenter() < kBuildDistance)
        AddSNextStage();
}

}  // namespace quillrun
