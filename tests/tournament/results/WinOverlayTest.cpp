/*
 * Checks what a won solo level lists, pays and counts, from the bare computation up to the screen
 * on the headless host. SoloLinesTest calls the line computation with a descriptor built by hand
 * and needs no scene. The other two suites load a small scene whose Win object starts inactive,
 * fill the class-wide game state and then activate the object, so score, words and cards must be
 * set before that point. Coins are followed in two places, the player's balance and the number the
 * wallet shows, which part while the lines are coming and must agree at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalogue/LevelDescriptor.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/object/World.hpp"
#include "engine/ui/Label.hpp"
#include "play/LetterSpawn.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tests/play/PlayFixture.hpp"
#include "tournament/results/WinOverlay.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// One won level and the coin lines it must give. In the cases below the coin reward comes on two
// lines, then one coin per card left, then one coin per whole hundred over the target: 1290
// against 1000 is 290 over, so "+2".
struct LinesCase {
    const char* name;
    int index, target, coins, score, cardsLeft;
    std::vector<std::pair<std::string, int>>
        expected;  // score text and coins of each line after the target line
};

// Needs no play fixture, as the lines depend on nothing but the arguments.
class SoloLinesTest : public ::testing::TestWithParam<LinesCase> {};

// The target line is checked by hand and the rest against the case, so entry i of the expected
// list is compared with line i + 1.
TEST_P(SoloLinesTest, TheWinListsItsLinesAndWhatEachPays) {
    const auto& c = GetParam();
    LevelDescriptor level;
    level.Index = c.index;
    level.TargetScore = c.target;
    level.CoinReward = c.coins;
    auto lines = WinOverlay::SoloLines(level, c.score, c.cardsLeft);
    // Stops the test on a wrong count, since the loop below would otherwise index past the end of
    // a shorter list.
    ASSERT_EQ(lines.size(), c.expected.size() + 1);
    EXPECT_EQ(lines[0].type, ScoreItem::IconType::TARGET);
    EXPECT_EQ(lines[0].score, std::to_string(c.score));
    EXPECT_EQ(lines[0].description, "\u2265" + std::to_string(c.target));
    EXPECT_EQ(lines[0].reward, 0);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(lines[i + 1].type, ScoreItem::IconType::COIN);
        EXPECT_EQ(lines[i + 1].score, c.expected[i].first) << i;
        EXPECT_EQ(lines[i + 1].reward, c.expected[i].second) << i;
        // The first coin line shows the reward paid with the win; the others pay here.
        EXPECT_EQ(lines[i + 1].paidAtWin, i == 0) << i;
    }
}

// The middle case is one point short of its first hundred (1099 - 1000 = 99) and has no fourth
// coin line. At level index 0, 750 against 700 earns no hundred either, yet its "+0" line is
// listed.
INSTANTIATE_TEST_SUITE_P(
    WinOverlay, SoloLinesTest,
    ::testing::Values(
        LinesCase{
            "BonusByTheHundred", 4, 1000, 20, 1290, 7, {{"+20", 20}, {"+20", 20}, {"+7", 7}, {"+2", 2}}},
        LinesCase{"NoBonusBelowAHundredOver", 4, 1000, 20, 1099, 3, {{"+20", 20}, {"+20", 20}, {"+3", 3}}},
        LinesCase{"FirstLevelShowsItsZeroBonus",
                  0,
                  700,
                  10,
                  750,
                  0,
                  {{"+10", 10}, {"+10", 10}, {"+0", 0}, {"+0", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

class WinOverlayTest : public PlayFixture {};

// Follows the payment in time: nothing for the first moment, then the lines, then one event for
// the whole list.
TEST_F(WinOverlayTest, TheResultsScreenShowsTheLinesAndPaysThemOneAfterTheOther) {
    auto loaded = engine::SceneManager::Current().LoadSceneFromText("Results", R"({"objects": [
      {"name": "Services", "components": [{"type": "GameManager"}]},
      {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
       "children": [{"name": "Win", "template": "Win", "active": false}]}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    ASSERT_TRUE(loaded.Result()) << ::testing::PrintToString(engine::Log::Lines(engine::Log::Level::Error));
    MakeLevel(4, 3, 20, 1000, {}, 4, 20);
    // Score 1290 with seven cards left repeats the first case above, so the screen must come to
    // the same five lines.
    GameManager::CurrentScore = 1290;
    GameManager::FoundWords = {"CATS", "DOGS"};
    LetterSpawn::Cards.assign(7, CardType::REGULAR);
    const int before = Player::GetBalance();
    // The win paid its reward already; the wallet shows it only with its line.
    Wallet::CollectShownLater(20);
    // Read after the 20 coins of the win went in, while `before` was read ahead of them. The lines
    // therefore add 29 to this number but 49 to `before`.
    const int balance = Player::GetBalance();
    std::vector<size_t> rewarded;
    std::vector<int> shown;
    auto listen = WinOverlay::OnWinRewarded().Connect(
        [&](const std::vector<engine::Ref<ScoreItem>>& lines) { rewarded.push_back(lines.size()); });

    // The state is set while the Win object is still inactive, so that the overlay already finds
    // the game won when it wakes.
    Navigator::ResetStates({GameState::WIN});
    engine::World::Current().FindPath("Canvas/Win")->SetActive(true);
    host_.Step();
    EXPECT_EQ(Wallet::ShownNumber(), before) << "the wallet shows no coin before its line";
    host_.RunFor(1300ms);
    EXPECT_EQ(Player::GetBalance(), balance) << "the lines come after a moment";
    EXPECT_EQ(Wallet::ShownNumber(), before);
    ASSERT_TRUE(host_.RunUntil(
        [&] {
            // Notes the shown number when it differs from the last one noted, which leaves the
            // sequence of values the player saw up to the reward event.
            if (shown.empty() || shown.back() != Wallet::ShownNumber())
                shown.push_back(Wallet::ShownNumber());
            return !rewarded.empty();
        },
        1500));
    // A single event carrying five lines: the target and four coin lines. A second event or a
    // missing line would change this vector.
    EXPECT_EQ(rewarded, std::vector<size_t>{5});
    // The first coin line is left out of the sum because its 20 coins are in the balance already;
    // the second 20, the 7 and the 2 are paid here.
    EXPECT_EQ(Player::GetBalance(), balance + 20 + 7 + 2);
    auto items = engine::World::Current().FindObjectsOfType<ScoreItem>();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->ScoreText(), "1290");
    EXPECT_EQ(items[1]->ScoreText(), "+20");
    EXPECT_EQ(items[1]->DescriptionText(), LocalizationManager::GetString("level-completed.level-reward"));
    EXPECT_EQ(items[2]->ScoreText(), "+20");
    EXPECT_EQ(items[2]->DescriptionText(), LocalizationManager::GetString("level-completed.level-completed"));
    EXPECT_EQ(items[4]->ScoreText(), "+2");
    // What the coin lines add up to is what the wallet shows gained, and it only grew.
    host_.RunFor(2000ms);
    int lines = 0;
    // Starts at 1 because item 0 holds the score, not coins. std::stoi accepts the leading plus
    // sign, so the sum is 20 + 20 + 7 + 2 = 49.
    for (size_t i = 1; i < items.size(); ++i)
        lines += std::stoi(items[i]->ScoreText());
    EXPECT_EQ(Wallet::ShownNumber() - before, lines);
    EXPECT_EQ(Wallet::ShownNumber(), Player::GetBalance());
    // One drop in the noted sequence, such as the wallet jumping back before a line, would break
    // the sort order.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

struct WordCountCase {
    const char* culture;
    size_t words;
    const char* shown;
};

// Adds the parameter through WithParamInterface, as TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class WordCountTest : public WinOverlayTest, public ::testing::WithParamInterface<WordCountCase> {};

TEST_P(WordCountTest, TheRecapCountsTheWordsFoundInTheLanguagesForms) {
    const auto& c = GetParam();
    // Set before the scene loads, so that its texts are built in the language under test.
    LocalizationManager::SetLanguageOverride(c.culture);
    auto loaded = engine::SceneManager::Current().LoadSceneFromText("Results", R"({"objects": [
      {"name": "Services", "components": [{"type": "GameManager"}]},
      {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
       "children": [{"name": "Win", "template": "Win", "active": false}]}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    MakeLevel(4, 3, 20, 1000, {}, 4, 20);
    GameManager::CurrentScore = 1000;
    // The same word is repeated because the count alone matters here; a count of 0 leaves the list
    // empty.
    GameManager::FoundWords.assign(c.words, "CATS");
    Navigator::ResetStates({GameState::WIN});
    auto* win = engine::World::Current().FindPath("Canvas/Win");
    win->SetActive(true);
    host_.RunFor(4000ms);
    auto* overlay = win->GetComponent<WinOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->WordCountLabel->GetComponent<engine::Label>()->Text(), c.shown);
    LocalizationManager::SetLanguageOverride("");
}

// Zero is the telling case: French takes the singular for it, while English and European
// Portuguese take the plural.
INSTANTIATE_TEST_SUITE_P(
    Cultures, WordCountTest,
    ::testing::Values(WordCountCase{"en-GB", 1, "1 word"}, WordCountCase{"en-GB", 2, "2 words"},
                      WordCountCase{"en-GB", 0, "0 words"}, WordCountCase{"fr-FR", 0, "0 mot"},
                      WordCountCase{"fr-FR", 2, "2 mots"}, WordCountCase{"de-DE", 1, "1 Wort"},
                      WordCountCase{"pt-PT", 0, "0 palavras"}, WordCountCase{"pt-BR", 1, "1 palavra"}),
    [](const auto& info) {
        // Test names may not contain a hyphen, so "en-GB" with 2 words becomes "en_GB_2". The
        // count keeps the three English cases apart, as parameter names must be unique.
        std::string name = std::string(info.param.culture) + "_" + std::to_string(info.param.words);
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
}  // namespace quillrun::testing
