/*
 * Lets an automatic player go through the first three levels as a new player, once per language,
 * and checks the guidance shown on the way. PlayLevels does the work: on each frame it looks for
 * bubbles and arrows that hide what they explain, and moves the logged steps and result lines into
 * the fixture's lists. The test then compares those steps with what the game's own events say was
 * due, because the deal decides whether two of the banners appear. The game must be launched
 * first, and the event handlers connected before play starts.
 */
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/core/Clock.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Rect.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSpawn.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/score/LevelProgressBar.hpp"
#include "tests/tutorial/TutorialFixture.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tournament/results/ScoreItem.hpp"
#include "tutorial/TutoBubble.hpp"
#include "tutorial/TutorialArrow.hpp"

namespace quillrun::testing {
namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with x 0 and
// width 10 against x 10, the test 10 < 0 + 10 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Climbs from the object's parent, so a T on the object itself is not considered. The nearest one
// wins, and null means the root was passed without finding any.
template <typename T>
T* Ancestor(const engine::GameObject& object) {
    for (auto* t = object.transform().Parent(); t; t = t->Parent()) {
        if (auto* found = t->gameObject().template GetComponent<T>())
            return found;
    }
    return nullptr;
}

// What a shown bubble must leave visible: the element its step is about.
std::vector<std::string> CoveredElements(const TutoBubble& bubble) {
    std::vector<std::string> covered;
    auto rect = bubble.transform().WorldRect();
    // A null or inactive object counts as not covered, since there is nothing on the screen to
    // hide.
    auto check = [&](const engine::GameObject* object, const std::string& what) {
        if (object && object->ActiveInHierarchy() && Overlap(rect, object->transform().WorldRect()))
            covered.push_back(what);
    };
    // A bubble inside a results line explains that line, so the elements of the board are not
    // looked at for it.
    if (auto* line = Ancestor<ScoreItem>(bubble.gameObject())) {
        check(&line->gameObject(), "its results line");
        return covered;
    }
    if (auto* card = LetterSpawn::CurrentLetter.Get())
        check(&card->gameObject(), "the card on offer");
    // Banners hanging from the progress bar have more to keep clear of: the bar's bullet and the
    // word rows, besides the card on offer.
    if (Ancestor<LevelProgressBar>(bubble.gameObject())) {
        check(LevelProgressBar::GetRightBullet(), "the progress bar's bullet");
        for (auto* row : WordList::Rows())
            check(&row->gameObject(), "a word row");
    }
    return covered;
}

// The letters the shown arrow hides: it points at its target and must leave the words readable.
int LettersUnderTheArrow() {
    auto* arrow = TutorialArrow::Instance();
    if (!arrow || !TutorialArrow::IsShown())
        return 0;
    const auto rect = arrow->transform().WorldRect();
    int hidden = 0;
    for (auto* card : engine::World::Current().FindObjectsOfType<LetterCell>()) {
        // A card without a slot is not part of a word yet, so the arrow may cross the card on
        // offer. Any overlap with a placed card counts as one hidden letter, however small it is.
        if (card->GetSlot() && card->gameObject().ActiveInHierarchy() &&
            Overlap(rect, card->transform().WorldRect()))
            ++hidden;
    }
    return hidden;
}

class TutorialSession : public TutorialFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Plays levels first to last through the screens, checking every frame that no bubble
    // hides what it explains; with QUILLRUN_TUTORIAL_SHOTS set, saves a picture of each step.
    void PlayLevels(int first, int last) {
        // RunLevels sets the task; the levels are played while RunUntil below advances the host.
        // The player therefore has to live until that loop ends.
        autoplay::AutoPlayer player(host_->GetEngine());
        player.RunLevels(first, last);
        const char* shots = std::getenv("QUILLRUN_TUTORIAL_SHOTS");
        // Pictures still to be taken, as the frame each is due and its step name. They are taken
        // later than the step is logged: a hand logged on frame 100 is pictured on frame 160, any
        // other step on frame 130.
        std::vector<std::pair<uint64_t, std::string>> pending;
        uint64_t frame = 0;
        ASSERT_TRUE(host_->RunUntil(
            [&] {
                ++frame;
                for (auto* bubble : engine::World::Current().FindObjectsOfType<TutoBubble>()) {
                    // A dismissed bubble may remain in the world while it closes, and what it
                    // covers then no longer matters.
                    if (bubble->IsDismissed())
                        continue;
                    // ADD_FAILURE does not end the run, so one game can report several covered
                    // elements along with the level; -1 stands for no current level.
                    for (const auto& what : CoveredElements(*bubble))
                        ADD_FAILURE() << "a bubble covers " << what << " on level "
                                      << (GameManager::Level ? GameManager::Level->LevelIndex() : -1);
                }
                if (int hidden = LettersUnderTheArrow())
                    ADD_FAILURE() << "the arrow hides " << hidden << " letter(s) on level "
                                  << (GameManager::Level ? GameManager::Level->LevelIndex() : -1);
                // TakeSteps hands out a step once, so this loop is its one reader during play and
                // keeps the steps for the test.
                for (auto& step : TakeSteps()) {
                    steps_.push_back(step);
                    if (shots)
                        pending.push_back({frame + (step == "hand" ? 60 : 30), step});
                }
                // erase returns the iterator after the removed entry, so the loop advances by
                // itself only when it keeps an entry.
                for (auto it = pending.begin(); it != pending.end();) {
                    // Equality is enough because the frame grows by one per call and a due frame
                    // lies ahead of the one that queued it.
                    if (it->first != frame) {
                        ++it;
                        continue;
                    }
                    host_->GetScreen().SaveScreenshot(std::string(shots) + "/" + GetParam() + "-" +
                                                      std::to_string(++shot_) + "-" + it->second + ".png");
                    it = pending.erase(it);
                }
                for (auto& line : player.TakeLines())
                    results_.push_back(line);
                return player.Finished();
            },
            200000));
        EXPECT_EQ(player.GetOutcome(), autoplay::AutoPlayer::Outcome::Win)
            << ::testing::PrintToString(results_);
    }

    std::vector<std::string> steps_;
    std::vector<std::string> results_;
    int shot_ = 0;
};

TEST_P(TutorialSession, ANewPlayerIsGuidedThroughTheFirstLevelsInTheSameStepsInEveryLanguage) {
    Launch(GetParam());
    // The cash-out banner waits for a word that can still grow; not every deal makes one.
    bool wobbled = false;
    // Restricted to level index 0, as words becoming valid on the two later levels say nothing
    // about the first level's banner.
    auto valid = WordRow::WordValidEvent.Connect([&](WordRow*) {
        wobbled = wobbled || (GameManager::Level && GameManager::Level->LevelIndex() == 0);
    });
    // The fatal-error warning comes 2 s after a card dealt once the score goal was seen,
    // unless the level is won by then.
    std::vector<engine::TimePoint> readyAfterGoal;
    std::optional<engine::TimePoint> wonAt;
    // Keeps the times of first-level cards that became ready after the score goal was seen;
    // earlier cards do not lead to the warning.
    auto ready = LetterSpawn::LetterReadyForPickEvent.Connect([&](LetterCell*) {
        if (GameManager::Level && GameManager::Level->LevelIndex() == 0 &&
            TutorialService::Instance()->HasSeenScoreTuto)
            readyAfterGoal.push_back(engine::Clock::Current().Now());
    });
    // Three levels are won in this run, so the first win's time must not be overwritten by the
    // later ones.
    auto won = GameManager::OnGameWon.Connect([&] {
        if (!wonAt)
            wonAt = engine::Clock::Current().Now();
    });
    PlayLevels(0, 2);
    // One such card is enough if its delay ran out before the win. Ready at 10 s with a win at 13
    // s, the warning is due at 12 s and expected; with a win at 11 s it is not.
    const bool warned = std::any_of(readyAfterGoal.begin(), readyAfterGoal.end(), [&](engine::TimePoint at) {
        return wonAt && at + TutorialService::kCardDelay < *wonAt;
    });
    ASSERT_EQ(results_.size(), 3u);
    // The first level's banners come in their order, each once in the launch.
    std::vector<std::string> firstLevel = {"min-word-length", "score-goal"};
    if (warned)
        firstLevel.push_back("fatal-error");
    else
        EXPECT_EQ(Count(steps_, "fatal-error"), 0u) << "no warning once the level is won";
    // Inserted at index 1, which gives min-word-length, cash-in-or-continue, score-goal and, if
    // due, fatal-error last.
    if (wobbled)
        firstLevel.insert(firstLevel.begin() + 1, "cash-in-or-continue");
    else
        EXPECT_EQ(Count(steps_, "cash-in-or-continue"), 0u);
    // Walks the steps once, moving on when the next expected banner turns up. Other steps such as
    // "hand" may lie between, but a banner out of order leaves `at` short of the end.
    size_t at = 0;
    for (const auto& step : steps_) {
        if (at < firstLevel.size() && step == firstLevel[at])
            ++at;
    }
    EXPECT_EQ(at, firstLevel.size()) << ::testing::PrintToString(steps_);
    for (const auto& step : firstLevel)
        EXPECT_EQ(Count(steps_, step), 1u) << step;
    EXPECT_GE(Count(steps_, "hand"), 1u);
    // The results of the first level: three bubbles, in line order, after the banners.
    auto reward = std::find(steps_.begin(), steps_.end(), "level-reward");
    ASSERT_NE(reward, steps_.end());
    // Guarantees that the two steps read after the reward exist. They must follow it directly,
    // with no other step between.
    ASSERT_GE(std::distance(reward, steps_.end()), 3);
    EXPECT_EQ(*(reward + 1), "remaining-cards-bonus");
    EXPECT_EQ(*(reward + 2), "score-bonus");
    EXPECT_EQ(Count(steps_, "level-reward"), 1u) << "later levels explain no results";
    // The hint tutorial opens from the third level (index 2), once in that game.
    EXPECT_EQ(Count(steps_, "hint-joker"), 1u) << ::testing::PrintToString(steps_);
    EXPECT_TRUE(engine::Log::Lines(engine::Log::Level::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialSession, ::testing::Values("en-GB", "fr-FR"));

}  // namespace
}  // namespace quillrun::testing
