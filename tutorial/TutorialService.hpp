#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "base/types/GameTypes.hpp"
#include "engine/core/Duration.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Object.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Task.hpp"

namespace engine {
class Button;
}

namespace quillrun {

class LetterCell;
class LetterSlot;
class ScoreItem;
class TutoBubble;
class WordRow;

// One special card kind and the bubble that explains it.
struct JokerBubble {
    CardType Type = CardType::REGULAR;
    engine::TemplateRef BubbleTemplate;
};

// The tutorial: guides a new player through the first level and introduces each special
// card and joker the first time it matters, driven by the game's events and an idle timer.
// It never stops the game and stays out of tournament games. Each step it shows writes one
// "Tutorial: <step> shown" line to the log. The first-level flags live with the scene
// (once per launch); only the special-card flags are stored.
// Scene fields: HandTemplate, BubbleTemplate, SmallBubbleTemplate, CarouselTutoBubble,
// JokerBubbles, TrashJokerButton, TrashArrow, WinOverlayBottomBanner, WinOverlayWordsRecap,
// WinOverlayTapToContinue, DelayBeforeNextJokerHintTuto.
class TutorialService : public AInGameSingleton<TutorialService> {
public:
    static constexpr std::chrono::milliseconds kCardDelay{2000};
    static constexpr std::chrono::milliseconds kHandRepeat{8000};
    static constexpr std::chrono::milliseconds kScoreTutoDelay{1500};
    static constexpr float kHandMoveSeconds = 1.5f;
    static constexpr float kHandFadeSeconds = 0.4f;
    static constexpr float kHintDelayFirstLevel = 0.7f;
    static constexpr float kHintDelay = 8.0f;
    static constexpr float kHintDelayBound = 16.0f;
    static constexpr float kHintShownPenalty = 10000.0f;
    static constexpr float kCashOutAngle = 200.0f;
    static constexpr float kScoreGoalAngle = 45.0f;
    static constexpr float kHintAngle = 270.0f;
    static constexpr float kTrashTurn = 48.0f;

    engine::TemplateRef HandTemplate;
    engine::TemplateRef BubbleTemplate;
    engine::TemplateRef SmallBubbleTemplate;
    engine::TemplateRef CarouselTutoBubble;
    std::vector<JokerBubble> JokerBubbles;
    engine::Ref<engine::GameObject> TrashJokerButton;
    // The trash screen's connector (an ArrowBuilder), pointed at the bin when it opens.
    engine::Ref<engine::GameObject> TrashArrow;
    engine::Ref<engine::GameObject> WinOverlayBottomBanner;
    engine::Ref<engine::GameObject> WinOverlayWordsRecap;
    engine::Ref<engine::GameObject> WinOverlayTapToContinue;

    float ElaspedSinceLastLetter = 0;
    float DelayBeforeNextJokerHintTuto = kHintDelay;
    bool HasSeenTutoCashOut = false;
    bool HasSeenScoreTuto = false;
    bool HasSeenGameOverTuto = false;
    bool HasSeenMinWordLengthTuto = false;
    std::int64_t livesLeft = 2;
    engine::Ref<TutoBubble> ActiveBubble;

    // The log line of a step, the same in every language.
    static void LogShown(const std::string& step);

    // A top banner with the translation of textId; null when one is shown already or the
    // progress bar is absent or hidden.
    TutoBubble* DisplayTopTutoBanner(const std::string& textId);
    // The bubble of results step 0, 1 or 2 on its line; null from step 3 on.
    TutoBubble* ShowWinScoreTuto(int step, const std::vector<engine::Ref<ScoreItem>>& scoreItems);
    // One hand demonstration on the card; runs on its own.
    void DoHandTuto(engine::Ref<LetterCell> letterToDrag);
    // The next free slot of the first row holding more than two cards.
    static LetterSlot* getWordSlotWith4Letters();
    bool DisplayHintJokerTuto();
    void DisplayTrashJokerTuto();
    engine::Task<void> DisplayStageUnlockBubble(std::string stageId);
    engine::Task<void> DisplayScoreTuto();
    engine::Task<void> DisplayCashOutTuto(engine::Ref<WordRow> wordRow);
    engine::Task<void> DisplayWarningGameOverTuto();

    // The time until guidance due for the card on offer shows (0 while a hand is
    // demonstrating), or none when none is due: lets a scripted player give the tutorial
    // the moment a new player would.
    static std::optional<engine::Duration> PendingGuidance();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "TutorialService"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool Solo();
    static int LevelIndex();
    void OnCardReady(LetterCell* card);
    void OnGameStarted();
    void OnGameWon();
    void OnWinRewarded(const std::vector<engine::Ref<ScoreItem>>& lines);
    void OnTapToContinue();
    void RevealResults();
    engine::Task<void> CardFlow(engine::Ref<LetterCell> card);
    engine::Task<void> HandDemonstration(engine::Ref<LetterCell> card);
    engine::Task<void> WinTap();

    std::vector<engine::ScopedConnection> connections_;
    engine::ScopedConnection winRewarded_;
    engine::ScopedConnection tap_;
    std::vector<engine::Ref<ScoreItem>> winLines_;
    int winStep_ = 0;
    engine::Ref<TutoBubble> winBubble_;
    bool winTapBusy_ = false;
    // The card whose first demonstration is still to come, and when it is due.
    engine::Ref<LetterCell> handPendingCard_;
    engine::TimePoint handDue_{};
    int demonstrations_ = 0;
    // The card the player took during a demonstration: it is not demonstrated again.
    engine::Ref<LetterCell> takenCard_;
    bool hintCounting_ = false;
};

}  // namespace quillrun

namespace engine {
template <>
struct FieldCodec<quillrun::JokerBubble> {
    static std::string Read(const nlohmann::json& j, quillrun::JokerBubble& out, FieldContext& ctx);
};
}  // namespace engine
