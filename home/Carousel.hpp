#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Task.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace engine {
class HorizontalLayoutGroup;
}

namespace quillrun {

class GameLevel;
class LevelCell;
class Stage;
struct StageLevels;

// The solo home's horizontal carousel of stage panels: panels are built from the catalogue
// as they come near the centre, a released drag snaps to the panel its fling would reach,
// and each return home plays the unlock sequence of the levels (and stages) just earned.
// Scene fields: those of ScrollRect, StageTemplate ("LevelGroup"), RectangleFocus.
class Carousel : public engine::ScrollRect {
public:
    // A panel this close to the centre makes the next one be built.
    static constexpr float kBuildDistance = 1000.0f;

    engine::TemplateRef StageTemplate{"LevelGroup"};
    engine::Ref<engine::HorizontalLayoutGroup> LayoutGroup;
    std::vector<engine::Ref<Stage>> Stages;
    engine::Ref<engine::GameObject> RectangleFocus;
    int LevelFocusIndex = -1;
    std::shared_ptr<engine::TaskCompletionSource<int>> Initialized =
        std::make_shared<engine::TaskCompletionSource<int>>();

    // Raised with a stage's Id at the end of its unlock (the tutorial listens).
    static engine::Event<const std::string&> StageUnlockEvent;
    // The level whose unlock opens the tournaments; none until tournaments exist.
    static std::optional<int>& LevelToAccessTournament();
    // The first-level start; the tutorial replaces the plain one (send a new player into
    // level 0). Completes with true when it navigated.
    static std::function<engine::Task<bool>(Carousel&)>& TutorialStarter();
    // The plain first-level start: a second after the carousel is up, a player whose level 0
    // is not completed goes into it, if nothing but the home is shown then.
    static engine::Task<bool> PlainTutorialStart(Carousel&);

    // The panel whose centre offset is nearest the travel a release at `velocity` predicts.
    static size_t SnapIndex(const std::vector<engine::Vec2>& centerOffsets, engine::Vec2 velocity,
                            float decelerationRate);
    static engine::Vec2 PredictedTravel(engine::Vec2 velocity, float decelerationRate);

    // Centres the panel; with selectFirstLevel also selects the stage's level to play (its last
    // open level, else its first).
    void SelectStage(Stage& stage, bool selectFirstLevel, float animDuration);
    // By record: builds the panel, waits 200 ms and moves only while the solo home shows.
    engine::Task<void> SelectStage(const StageLevels& stage, bool selectFirstLevel, float animDuration);
    engine::Task<void> UnlockLevel(GameLevel& level);
    engine::Task<void> UnlockStage(const StageLevels& previousStage, const StageLevels& stageToUnlock);
    engine::Task<bool> StartTutorial();
    Stage* GetStage(const std::string& stageId) const;
    Stage* GetStageOrCreate(const std::string& stageId);
    Stage* AddSNextStage();
    LevelCell* GetLevelCell(const GameLevel& level);
    void FocusOnLevel(int levelIndex);
    Stage* GetLastLoadedStage() const;
    // Whether the start-up (first panel) is done.
    bool IsInitialized() const { return initialized_; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "Carousel"; }

    bool OnBeginDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    static void ResetEvents();

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Task<void> StartUp();
    engine::Task<void> ReturnHome();
    engine::GameObject* ContentObject() const;

    bool initialized_ = false;
    std::uint64_t builtFrame_ = 0;
};

}  // namespace quillrun
