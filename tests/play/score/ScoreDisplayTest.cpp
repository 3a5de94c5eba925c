/*
 * Tests for the widgets around the word board: the score counter with its rolling digit wheels,
 * the level progress bar with its step reward, the points badge of a row and the failed-word
 * popup. A test sets the level first, then loads the board with the widget under test, since the
 * widgets are built from that state. It then writes the shared static GameManager::CurrentScore or
 * plays letters, and runs the headless host so that the widgets catch up. Checks are made on the
 * live components after a chosen stretch of host time, so the durations passed to the host are
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include "app/navigation/Navigator.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Label.hpp"
#include "play/LetterSlot.hpp"
#include "play/score/CharacterFlipper2.hpp"
#include "play/score/InvalidWordPopup.hpp"
#include "play/score/LevelProgressBar.hpp"
#include "play/score/RowCurrentScore.hpp"
#include "play/score/ScoreFlipper.hpp"
#include "tests/play/score/WidgetFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// --- Score counter -------------------------------------------------------------------

struct CounterCase {
    std::vector<int> scores;   // shown one after the other
    std::string shown;         // what the used wheels show at the end
    // Together with the length of `shown` this makes up the six wheels: 5 + 1 for "0", 2 + 4 for
    // "1234", 3 + 3 for "105".
    size_t dimmed;             // wheels left of the number
    // Targets are not reduced to 0..9. In these cases the n-th used wheel from the left aims at 10
    // * n plus its digit, so 105 gives 11, 20 and 35, and wheels further right travel further.
    std::vector<int> targets;  // strip positions the used wheels were last sent to
};
// GoogleTest finds this overload through the argument's namespace and uses it to name the case in
// its output instead of dumping the raw bytes of the struct.
void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.shown;
}

class ScoreFlipperTest : public WidgetFixture, public ::testing::WithParamInterface<CounterCase> {
protected:
    // Borrowed pointers in the order of Flippers, leftmost wheel first, so back() is the units
    // digit. They must not be used after the board is gone.
    std::vector<CharacterFlipper2*> Wheels() {
        std::vector<CharacterFlipper2*> wheels;
        for (auto& w : Find<ScoreFlipper>()->Flippers)
            wheels.push_back(w.Get());
        return wheels;
    }
};

TEST_P(ScoreFlipperTest, RightmostWheelsShowTheScoreAndTheOthersAreDimmed) {
    const auto& c = GetParam();
    MakeLevel(5, 3, 30, 3000);
    // Set before the widget is loaded, so the counter meets the first score at activation and does
    // not roll to it from an older value.
    GameManager::CurrentScore = c.scores[0];
    LoadBoardWith(R"({"template": "score/ScoreCounter", "name": "ScoreFlipper"})");
    auto wheels = Wheels();
    ASSERT_EQ(wheels.size(), 6u);
    for (size_t i = 0; i < c.scores.size(); ++i) {
        GameManager::CurrentScore = c.scores[i];
        host_.Step();
        host_.Step();
        if (i == 0) {
            // The first display after activation jumps.
            EXPECT_EQ(wheels.back()->ShownCharacter(), std::to_string(c.scores[0]).back());
        } else {
            // Both 95 and 105 end in 5, so this check passes only if the units wheel really turns:
            // it heads for 35 and must be showing another digit 100 ms into the roll.
            host_.RunFor(100ms);
            EXPECT_NE(wheels.back()->ShownCharacter(), std::to_string(c.scores[i]).back())
                << "later scores roll";
        }
        // Lets the roll end before the next score is set or the final positions are read; a wheel
        // still moving would show a digit in between.
        host_.RunFor(1200ms);
    }
    std::string shown;
    std::vector<int> targets;
    for (size_t w = 0; w < wheels.size(); ++w) {
        // A score of 0 still uses one wheel, so the case {0} dims five and not six.
        if (w < c.dimmed) {
            EXPECT_FALSE(wheels[w]->IsWheelEnabled()) << "wheel " << w;
            EXPECT_FLOAT_EQ(wheels[w]->CanvasGrp->alpha, CharacterFlipper2::kDisabledOpacity);
            EXPECT_FLOAT_EQ(wheels[w]->Text->color.a, 0.0f);
            continue;
        }
        EXPECT_TRUE(wheels[w]->IsWheelEnabled()) << "wheel " << w;
        EXPECT_FLOAT_EQ(wheels[w]->CanvasGrp->alpha, 1.0f);
        shown += wheels[w]->ShownCharacter();
        // The target is compared as well as the character, because the digit alone cannot tell a
        // full extra turn from none: 5 and 35 show the same.
        targets.push_back(wheels[w]->TargetIndex);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(targets, c.targets);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreFlipperTest,
                         ::testing::Values(CounterCase{{0}, "0", 5, {10}},
                                           CounterCase{{1234}, "1234", 2, {11, 22, 33, 44}},
                                           CounterCase{{95, 105}, "105", 3, {11, 20, 35}}));

TEST(CharacterFlipper2Test, PositionsWrapOnTheStripPeriod) {
    engine::HeadlessHost host;
    auto& object = engine::GameObject::Create("Wheel");
    auto& wheel = object.AddComponent<CharacterFlipper2>();
    wheel.Init(100);
    // The strip repeats after 10 positions, so 35 becomes 5. The case -1 must become 9, which a
    // plain fmod would not give, as it keeps the sign and returns -1.
    for (auto [index, reduced] :
         std::vector<std::pair<float, float>>{{0, 0}, {9.5f, 9.5f}, {10, 0}, {35, 5}, {-1, 9}}) {
        wheel.SetPosition(index);
        EXPECT_FLOAT_EQ(wheel.CharacterIndex, reduced) << index;
    }
    // With the line height of 100 from Init, position 3 lies at 100 / 2 + 3 * 100 = 350.
    EXPECT_FLOAT_EQ(wheel.GetYPosition(3), 350.0f) << "half a line plus three lines";
}

// --- Progress bar and step reward ------------------------------------------------------

struct StepCase {
    int levelIndex;
    std::vector<int> scores;
    // Openings expected over the whole list of scores, not for the last one alone.
    int openings;
    bool coins;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "level" << c.levelIndex << "_" << c.scores.back();
}

class LevelProgressBarTest : public WidgetFixture, public ::testing::WithParamInterface<StepCase> {
protected:
    // The target is 300 points, and levelIndex decides whether the level has step rewards.
    // Openings are counted as changes into STEP_REWARD, so a state that merely stays set is not
    // counted twice.
    void Load(int levelIndex) {
        MakeLevel(5, 3, 30, 300, {}, levelIndex);
        LoadBoardWith(R"({"template": "score/LevelProgress", "name": "LevelProgress"})");
        unsubscribe_ = Navigator::OnNavigation([this](const StateSet& previous, const StateSet& next) {
            if (Navigator::HasNewState(GameState::STEP_REWARD, previous, next))
                ++openings_;
        });
    }
    // The navigation callback holds `this`, so it has to go before the fixture does. The check
    // covers a test that ends before Load has subscribed.
    void TearDown() override {
        if (unsubscribe_)
            unsubscribe_();
        WidgetFixture::TearDown();
    }
    int openings_ = 0;
    std::function<void()> unsubscribe_;
};

TEST_P(LevelProgressBarTest, StepRewardOpensOncePerPassedStepFromTheConfiguredLevel) {
    const auto& c = GetParam();
    Load(c.levelIndex);
    auto* bar = LevelProgressBar::Instance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->MaxScore, 300);
    EXPECT_EQ(bar->FirstCoin->ActiveSelf(), c.coins);
    EXPECT_EQ(bar->SecondCoin->ActiveSelf(), c.coins);
    for (int score : c.scores) {
        GameManager::CurrentScore = score;
        // 1500 ms covers the 0.5 s of fill and the 600 ms wait after it, so an opening caused by
        // this score has happened before the next score is set.
        host_.RunFor(1500ms);
        // Closes the offer. If the state stayed set, the next step would bring no new state and
        // its opening would go uncounted.
        Navigator::RemoveStates({GameState::STEP_REWARD});
    }
    EXPECT_EQ(openings_, c.openings);
    // The bar stops at full: 400 of 300 points reads 1.0, while 150 of 300 reads 0.5.
    EXPECT_FLOAT_EQ(bar->Progress(), std::min(1.0f, static_cast<float>(c.scores.back()) / 300.0f));
}

// The scores pin the steps down: 99 opens nothing and 100 does, and the second step lies above 150
// and no higher than 200. Going from 90 to 210 passes both in one rise and still opens a single
// offer. Level 9 has neither coins nor offers, level 10 has both.
INSTANTIATE_TEST_SUITE_P(
    Steps, LevelProgressBarTest,
    ::testing::Values(StepCase{10, {100}, 1, true}, StepCase{10, {100, 200}, 2, true},
                      StepCase{10, {90, 210}, 1, true}, StepCase{10, {50, 99}, 0, true},
                      StepCase{10, {100, 150}, 1, true}, StepCase{9, {100, 200}, 0, false},
                      // The cash that reaches the target opens the results, not the offer.
                      StepCase{12, {400}, 0, true}, StepCase{10, {100, 300}, 1, true}));

TEST_F(LevelProgressBarTest, NoStepRewardOverTheResults) {
    Load(10);
    GameManager::CurrentScore = 150;
    // WIN is set before any frame sees the 150 points. That score passes the first step and would
    // open the offer if the results were not up.
    Navigator::AddStates({GameState::WIN});
    host_.RunFor(1500ms);
    EXPECT_EQ(openings_, 0);
}

TEST_F(LevelProgressBarTest, StepRewardWaitsForTheFillAndThen600Ms) {
    Load(10);
    GameManager::CurrentScore = 100;
    // The offer is due after about 500 + 600 = 1100 ms, so 1000 ms falls just short of it and the
    // further 200 ms just beyond.
    host_.RunFor(1000ms);
    EXPECT_EQ(openings_, 0) << "0.5 s of fill then 600 ms";
    host_.RunFor(200ms);
    EXPECT_EQ(openings_, 1);
}

// --- Row points ---------------------------------------------------------------------

TEST_F(WidgetFixture, RowPointsFollowTheRightEdgeOnlyWhileTheRowHoldsAWord) {
    MakeLevel(5, 3, 30, 3000);
    LoadBoard();
    StartGame("CDHA");
    auto pointsOf = [](int row) {
        return Row(row)->gameObject().GetComponentInChildren<RowCurrentScore>(true);
    };
    ASSERT_NE(pointsOf(0), nullptr);
    EXPECT_FALSE(pointsOf(0)->IsShown()) << "C is no word";
    struct Step {
        int row;
        char letter;
        bool shown;
        std::string points;
    };
    // Row 0 grows from C to CA, CAS and CAST, row 1 from D to DO and DOG. The badge must stay
    // hidden at each prefix that is no word, and a play in one row is checked against that row's
    // badge.
    for (const Step& step : {Step{0, 'A', false, ""}, Step{1, 'O', false, ""}, Step{1, 'G', true, "250"},
                             Step{0, 'S', false, ""}, Step{0, 'T', true, "500"}}) {
        Play(step.row, step.letter);
        auto* points = pointsOf(step.row);
        EXPECT_EQ(points->IsShown(), step.shown) << Row(step.row)->GetWord();
        if (!step.shown)
            continue;
        // Slots fill from the left, so the last card sits at word length - 1: slot 2 for DOG, slot
        // 3 for CAST. Half the slot's width added to its position gives the right edge the badge
        // has to follow.
        auto& last = Row(step.row)->GetSlots()[Row(step.row)->GetWord().size() - 1]->transform();
        EXPECT_FLOAT_EQ(points->transform().localPosition.x, last.localPosition.x + last.size.x / 2);
        EXPECT_NE(points->ScoreLabel->Text().find(step.points), std::string::npos)
            << points->ScoreLabel->Text();
    }
    auto* points = pointsOf(0);
    // Row 0 holds CAST by now, and pressing its first card cashes the row. One frame later the
    // badge must be gone.
    auto* card = Row(0)->GetLetters().front();
    card->gameObject().GetComponent<LetterDragNDrop>()->PointerPressed();
    host_.Step();
    EXPECT_FALSE(points->IsShown()) << "hidden as the row cashes";
}

// Every board shape of the catalogue, each row holding a word: a badge stays above its
// cards, clear of every card and slot of the board.
struct BoardShape {
    int letters;
    int lines;
    std::string word;  // played on every row; it can still grow, so it stays
};
void PrintTo(const BoardShape& b, std::ostream* os) {
    *os << b.letters << "x" << b.lines << " " << b.word;
}

class RowPointsPlaceTest : public WidgetFixture, public ::testing::WithParamInterface<BoardShape> {};

// Smallest upright rectangle round the four world corners, whatever their order. World space is
// needed because badges and cards hang under different parents, so their local positions cannot be
// compared.
engine::Rect WorldRectOf(const engine::GameObject& object) {
    auto corners = object.transform().WorldCorners();
    engine::Vec2 lo = corners[0], hi = corners[0];
    for (const auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return engine::Rect::FromMinMax(lo, hi);
}

TEST_P(RowPointsPlaceTest, BadgesStayClearOfEveryCard) {
    const auto& shape = GetParam();
    auto words = kBoardWords;
    // Lets CASTLE grow by one more letter on the board seven slots wide; a word that could not
    // grow would not stay on its row. kBoardWords itself is left as it is, since `words` is a
    // copy.
    words.push_back("castles");
    UseWords(words);
    MakeLevel(shape.letters, shape.lines, 60, 100000);
    LoadBoard();
    // Deals the first letter once per row, "CCC" for three rows of CAT. The loop below therefore
    // starts at index 1.
    StartGame(std::string(static_cast<size_t>(shape.lines), shape.word[0]));
    for (int row = 0; row < shape.lines; ++row) {
        for (size_t i = 1; i < shape.word.size(); ++i)
            Play(row, shape.word[i]);
    }
    host_.RunFor(300ms);
    // Gathered from every row before any badge is checked, since a badge may reach into the row
    // above as well as its own: 4x3 gives 12 rectangles, 10x6 gives 60.
    std::vector<engine::Rect> cards;
    for (int row = 0; row < shape.lines; ++row) {
        for (auto* slot : Row(row)->GetSlots()) {
            // Empty slots by their background, filled ones by the card's face.
            auto* card = slot->HasLetter() ? slot->gameObject().FindChild("LetterCard/Face") : nullptr;
            auto* part = card ? card : slot->gameObject().FindChild("Background");
            ASSERT_NE(part, nullptr);
            cards.push_back(WorldRectOf(*part));
        }
    }
    for (int row = 0; row < shape.lines; ++row) {
        auto* points = Row(row)->gameObject().GetComponentInChildren<RowCurrentScore>(true);
        ASSERT_TRUE(points && points->IsShown()) << "row " << row << " holds " << Row(row)->GetWord();
        engine::Rect badge = WorldRectOf(*points->Badge.Get());
        // Its text inside it, whatever the number.
        EXPECT_LE(points->ScoreLabel->PreferredSize(0).x, points->Badge->transform().size.x)
            << points->ScoreLabel->Text();
        for (const auto& card : cards) {
            engine::Rect common = badge.Intersect(card);
            // An overlap counts only when it exceeds 0.5 in both directions, so edges that touch
            // or differ by rounding pass: a strip 40 wide and 0.3 high is no collision.
            EXPECT_FALSE(common.w > 0.5f && common.h > 0.5f)
                << "row " << row << " badge [" << badge.x << "," << badge.y << " " << badge.w << "x"
                << badge.h << "] over a card at [" << card.x << "," << card.y << " " << card.w << "x"
                << card.h << "]";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CatalogueShapes, RowPointsPlaceTest,
                         ::testing::Values(BoardShape{4, 3, "CAT"}, BoardShape{5, 3, "CAT"},
                                           BoardShape{5, 4, "CAT"}, BoardShape{6, 4, "CASTE"},
                                           BoardShape{7, 5, "CASTLE"}, BoardShape{8, 5, "CAT"},
                                           BoardShape{8, 6, "CASTE"}, BoardShape{9, 6, "CASTE"},
                                           BoardShape{10, 6, "CAT"}));

// --- Failed word --------------------------------------------------------------------

TEST_F(WidgetFixture, FailedWordShowsItsLettersThenTheSlotsLeft) {
    MakeLevel(5, 3, 30, 3000);
    InvalidWordPopup::Init("CAX", 1);
    LoadBoardWith(R"({"template": "jokers/FailedWord", "name": "FailedWord"})");
    // A second word while the popup is already loaded: its boxes have to replace those of CAX, not
    // join them.
    InvalidWordPopup::Init("DOGX", 1);
    host_.Step();
    auto* container = InvalidWordPopup::Instance()->WrongWordContainer.Get();
    std::string letters;
    size_t gaps = 0;
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        auto& box = container->Child(i);
        // Boxes of the earlier word can remain children of the container until their destruction
        // is carried out. Counting them would add the letters of CAX to the result.
        if (box.IsDestroyPending())
            continue;
        if (auto* label = box.GetComponentInChildren<engine::Label>(true)) {
            letters += label->Text();
        } else {
            ++gaps;
        }
    }
    EXPECT_EQ(letters, "DOGX");
    // Five slots less the four letters of DOGX leave one box without a label.
    EXPECT_EQ(gaps, 1u);
}

}  // namespace
}  // namespace quillrun::testing
