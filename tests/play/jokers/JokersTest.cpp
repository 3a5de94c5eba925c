/*
 * Checks the helpers around the board: the bin for unwanted cards, the rescue after a failed card,
 * the hint list and the preview of a level's special cards. The fixtures load the board with the
 * widget under test, start a scripted game where one is needed and then press buttons or run the
 * widget's flow. Free uses, coins and navigator states are compared afterwards, because each offer
 * has a free way, a paid way and a refusal that must change nothing. The list and preview tests
 * look at the child objects that were built. Timed behaviour is driven by stepping the host's
 * clock.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/RemoteConfigService.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "platform/ads/HouseAdNetwork.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/jokers/JokerPreview.hpp"
#include "play/jokers/JokerPreviewItem.hpp"
#include "play/jokers/JokerRow.hpp"
#include "play/jokers/KeepPlayingButton.hpp"
#include "play/jokers/MagnifierJokerBanner.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "tests/play/score/WidgetFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using Strings = std::vector<std::string>;

// --- Trash bin ----------------------------------------------------------------------

struct TrashCase {
    // Free bins the level grants; 0 also hides the button.
    int freeTrashes;
    int balance;
    // How many cards are binned in a row, the refused one included.
    int trashes;
    bool binShown;
    int freeLeft;
    int balanceAfter;
    // True when the last attempt could not be paid, which sends the player to the store.
    bool storeOpened;
};
void PrintTo(const TrashCase& c, std::ostream* os) {
    *os << c.freeTrashes << "free_" << c.balance << "coins";
}

class TrashJokerTest : public WidgetFixture, public ::testing::WithParamInterface<TrashCase> {
protected:
    // A game on a level with one free bin, rows C, D and H and A on offer; its bin.
    TrashJokerButton* StartWithOneFreeBin() {
        LevelModifiers modifiers;
        modifiers.Trash = 1;
        MakeLevel(4, 3, 30, 5000, modifiers);
        LoadBoard();
        StartGame("CDHA");
        return Find<TrashJokerButton>();
    }
};

TEST_P(TrashJokerTest, FreeTrashesFirstThenTwentyFiveCoins) {
    const auto& c = GetParam();
    LevelModifiers modifiers;
    modifiers.Trash = c.freeTrashes;
    MakeLevel(4, 3, 30, 5000, modifiers);
    // The balance is set before the board is loaded, so the widgets start with it.
    Player::SetBalance(c.balance);
    LoadBoard();
    // C, D and H go to the rows, and A, B, A, B are offered one after another. Three trashes use
    // up three of them and still leave a card on offer.
    StartGame("CDHABAB");
    auto* bin = Find<TrashJokerButton>();
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->gameObject().ActiveSelf(), c.binShown);
    for (int i = 0; i < c.trashes; ++i) {
        // Looked up again in each round, because a binned card is gone and the next one has taken
        // its place.
        auto* card = LetterSpawn::CurrentLetter.Get();
        ASSERT_NE(card, nullptr);
        (void)GameManager::RunFlow([bin, card] { return bin->TrashIt(card); });
        host_.RunFor(2000ms);
    }
    EXPECT_EQ(bin->FreeJokerCount, c.freeLeft);
    EXPECT_EQ(Player::GetBalance(), c.balanceAfter);
    EXPECT_EQ(Navigator::HasState({GameState::STORE}), c.storeOpened);
    if (c.storeOpened)
        EXPECT_TRUE(LetterSpawn::CanUseLetter()) << "an unpaid trash leaves the card where it is";
}

// Two free bins and one paid take 100 coins to 75. In the second case the free one is used first,
// then 10 coins do not cover 25: the store opens and the 10 coins stay.
INSTANTIATE_TEST_SUITE_P(Trashes, TrashJokerTest,
                         ::testing::Values(TrashCase{2, 100, 3, true, 0, 75, false},
                                           TrashCase{1, 10, 2, true, 0, 10, true},
                                           TrashCase{0, 100, 0, false, 0, 100, false}));

TEST_F(TrashJokerTest, TapWithoutACardOnOfferTakesNothing) {
    auto* bin = StartWithOneFreeBin();
    LetterSpawn::UnsetCurrentLetter();
    // Pressed through the button and not through TrashIt, since the check for a card on offer
    // belongs to the tap.
    bin->gameObject().GetComponent<engine::Button>()->Press();
    host_.RunFor(1000ms);
    EXPECT_EQ(bin->FreeJokerCount, 1);
    EXPECT_TRUE(AnalyticsService::TrackedEvents().empty());
}

// A card already dropped on a row is the row's: binning it then cost a free trash (or coins)
// for a card that stayed in play.
TEST_F(TrashJokerTest, ACardAlreadyPlayedCannotBeBinned) {
    auto* bin = StartWithOneFreeBin();
    // Taken before the drop, because afterwards the card is no longer the one on offer.
    engine::Ref<LetterCell> card = LetterSpawn::CurrentLetter;
    Drop(0);
    (void)GameManager::RunFlow([bin, card] { return bin->TrashIt(card.Get()); });
    ASSERT_TRUE(WaitForOffer());
    EXPECT_EQ(bin->FreeJokerCount, 1);
    // The button's counter and the session's own number must agree; a bin counted in just one of
    // them would show here.
    EXPECT_EQ(GameManager::Session().Data().freeTrashes, 1);
    EXPECT_EQ(Row(0)->GetWord(), "CA");
}

// --- Rescue offer ---------------------------------------------------------------------

class KeepPlayingTest : public WidgetFixture {
protected:
    void Load(int balance) {
        MakeLevel(4, 3, 30, 5000);
        Player::SetBalance(balance);
        LoadBoardWith(R"({"name": "Oops", "active": false, "children": [
                            {"template": "jokers/RescueOffer", "name": "RescueOffer"}]})");
        StartGame("CDHA");
        Navigator::AddStates({GameState::IN_GAME, GameState::OOPS});
        oops_ = engine::GameObject::FindWithTag("Canvas")->FindChild("Oops");
        // The offer is shown after the deal is done, because its countdown starts when it becomes
        // active and would otherwise run down during StartGame.
        oops_->SetActive(true);
        host_.Step();
        button_ = Find<KeepPlayingButton>();
    }
    // Owned by the scene, like the button below; both are valid after Load.
    engine::GameObject* oops_ = nullptr;
    KeepPlayingButton* button_ = nullptr;
};

TEST_F(KeepPlayingTest, CountsDownFourToZeroThenTurnsToCoins) {
    Load(500);
    engine::TimePoint start = engine::Clock::Current().Now();
    Strings shown;
    // The limit of 360 frames ends the loop if the countdown never finishes; the check of the
    // state after it then fails.
    for (int i = 0; i < 6 * 60 && button_->State == KeepPlayingButton::ButtonState::AD_COUNTDOWN; ++i) {
        const auto& text = button_->CountdownLabel->Text();
        // A text is kept when it differs from the last one, so many frames with "4" give a single
        // entry.
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
        host_.Step();
    }
    EXPECT_EQ(shown, (Strings{"4", "3", "2", "1", "0"}));
    EXPECT_EQ(button_->State, KeepPlayingButton::ButtonState::MUST_PAY);
    // Five labels of one second each, the "0" included, make five seconds and not four.
    EXPECT_NEAR((engine::Clock::Current().Now() - start).count(), 5000, 100) << "about five seconds";
    // The countdown fades out while the coin offer fades in; the alphas are read after that.
    host_.RunFor(300ms);
    EXPECT_FLOAT_EQ(button_->CountDownUI->alpha, 0.0f);
    EXPECT_FLOAT_EQ(button_->WithCoinUI->alpha, 1.0f);
    EXPECT_FALSE(button_->VideoIcon->ActiveSelf());
}

struct RescueCase {
    // Waits until the countdown is over, so that the tap pays with coins.
    bool waitForCoins;
    bool videoAvailable;
    int balance;
    StateSet states;  // the navigator's states afterwards
    int balanceAfter;
};
void PrintTo(const RescueCase& c, std::ostream* os) {
    *os << (c.waitForCoins ? "coins_" : "video_") << c.videoAvailable << "_" << c.balance;
}

class RescueTest : public KeepPlayingTest, public ::testing::WithParamInterface<RescueCase> {};

TEST_P(RescueTest, ATapRescuesByVideoDuringTheCountdownAndByCoinsAfter) {
    const auto& c = GetParam();
    Load(c.balance);
    // The balances in the cases are built on this price, so a changed configuration stops the test
    // here with a clear reason.
    ASSERT_EQ(RemoteConfigService::RemoteConfig::UndoJokerCost(), 100);
    ads_->videoAvailable = c.videoAvailable;
    // Half a second more than the countdown takes.
    if (c.waitForCoins)
        host_.RunFor(5500ms);
    button_->Button->Press();
    host_.RunFor(300ms);
    EXPECT_EQ(ads_->showing, c.videoAvailable && !c.waitForCoins)
        << "the video plays only before the countdown ends";
    EXPECT_TRUE(ads_->calls.end() == std::find(ads_->calls.begin(), ads_->calls.end(), "ShowInterstitial"))
        << "no interstitial in the middle of a game";
    // True reports a video watched to its end, which is what earns the rescue.
    if (ads_->showing)
        ads_->FinishVideo(true);
    host_.RunFor(1200ms);
    EXPECT_EQ(Navigator::ActiveSteps(), c.states);
    EXPECT_EQ(Player::GetBalance(), c.balanceAfter);
}

// A video rescues for free. Without one the player gets a warning and the failed screen stays
// open, so nothing is lost. After the countdown 150 coins pay the 100 and leave 50, even though a
// video is ready, while 99 coins are one too few and lead to the store.
INSTANTIATE_TEST_SUITE_P(
    Taps, RescueTest,
    ::testing::Values(
        RescueCase{false, true, 500, {GameState::IN_GAME}, 500},
        RescueCase{false, false, 500, {GameState::IN_GAME, GameState::OOPS, GameState::WARN_ALERT}, 500},
        RescueCase{true, true, 150, {GameState::IN_GAME}, 50},
        RescueCase{true, false, 99, {GameState::IN_GAME, GameState::OOPS, GameState::STORE}, 99}));

TEST_F(KeepPlayingTest, TheFreeRescueWithTheDesktopsVideoContinuesTheGameWhenWatchedToItsEnd) {
    Load(500);
    // Shared ownership keeps the network within the test's reach, so it can be asked whether the
    // video is still showing.
    auto house = std::make_shared<platform::HouseAdNetwork>();
    platform::AdNetwork::Set(house);
    // The video must be loaded before the tap; without one the tap ends in a warning.
    house->LoadRewardedVideo();
    button_->Button->Press();
    host_.RunFor(2000ms);
    ASSERT_TRUE(house->Showing()) << "the video plays over the failed game";
    // While the video plays the game still counts as failed; the rescue comes with its end.
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{GameState::IN_GAME, GameState::OOPS}));
    host_.RunFor(5500ms);
    EXPECT_FALSE(house->Showing());
    EXPECT_EQ(Navigator::ActiveSteps(), StateSet{GameState::IN_GAME})
        << "watched to its end: the game goes on";
    // About 7.5 s have passed since the tap, longer than the countdown, and still no coins were
    // taken.
    EXPECT_EQ(Player::GetBalance(), 500);
}

TEST_F(KeepPlayingTest, ShownAgainItStartsAFreshCountdown) {
    Load(500);
    host_.RunFor(5500ms);
    ASSERT_EQ(button_->State, KeepPlayingButton::ButtonState::MUST_PAY);
    // Hiding and showing in one go, without a frame between, must be enough to start over.
    oops_->SetActive(false);
    oops_->SetActive(true);
    host_.Step();
    EXPECT_EQ(button_->State, KeepPlayingButton::ButtonState::AD_COUNTDOWN);
    EXPECT_TRUE(button_->VideoIcon->ActiveSelf());
}

// --- Hint list ------------------------------------------------------------------------

class HintTest : public WidgetFixture {
protected:
    void Load() {
        MakeLevel(5, 3, 30, 5000);
        Words::LoadWords(5);
        LoadBoardWith(
            R"({"name": "Hint", "transform": {"size": [940, 1200]}, "children": [{"template": "jokers/HintList", "name": "HintList"}]})");
        banner_ = MagnifierJokerBanner::Instance();
        ASSERT_NE(banner_, nullptr);
    }
    // The list as "#" for a section, "-" for a separator and the words themselves.
    Strings Entries() const {
        Strings entries;
        auto* content = banner_->ScrollViewContent.Get();
        for (size_t i = 0; i < content->ChildCount(); ++i) {
            auto& entry = content->Child(i);
            // A destroyed entry remains a child until the end of the frame and must not be counted
            // as part of the list.
            if (entry.IsDestroyPending())
                continue;
            if (entry.Name() == "HintSection")
                entries.push_back("#");
            if (entry.Name() == "HintSeparator")
                entries.push_back("-");
            if (entry.Name() == "HintWord")
                entries.push_back(entry.GetComponentInChildren<engine::Label>(true)->Text());
        }
        return entries;
    }
    MagnifierJokerBanner* banner_ = nullptr;
};

TEST_F(HintTest, ContinuationsAreGroupedByLengthShortestFirstInDictionaryOrder) {
    Load();
    std::vector<size_t> lengths;
    for (const auto& group : MagnifierJokerBanner::GroupByLength("CA"))
        lengths.push_back(group.front().size());
    EXPECT_EQ(lengths, (std::vector<size_t>{3, 4, 5}));
    EXPECT_EQ(MagnifierJokerBanner::GroupByLength("CA")[1], (Strings{"CABS", "CAST", "CATS"}));
    EXPECT_TRUE(MagnifierJokerBanner::GroupByLength("XQ").empty());
}

TEST_F(HintTest, ListGrowsByOneLinePerFrameAndEmptiesWhenHidden) {
    Load();
    // Runs as a task over many frames; the loop below steps it and notes how far the list grows
    // each time.
    auto task = banner_->Populate("CA");
    size_t previous = 0;
    size_t mostInOneFrame = 0;
    for (int frame = 0; frame < 200 && !task.IsCompleted(); ++frame) {
        host_.Step();
        size_t now = Entries().size();
        // Both sizes are unsigned, so a list that shrank while filling would give a huge
        // difference and fail the limit below.
        mostInOneFrame = std::max(mostInOneFrame, now - previous);
        previous = now;
    }
    ASSERT_TRUE(task.IsCompleted());
    // Every group ends with a separator, the last one too: three headers, seven words and three
    // separators make 13 entries.
    EXPECT_EQ(Entries(), (Strings{"#", "CAB", "CAT", "-", "#", "CABS", "CAST", "CATS", "-", "#", "CASTE",
                                  "CASTS", "-"}));
    EXPECT_LE(mostInOneFrame, 2u) << "one word line per frame (a separator and the next header share one)";
    EXPECT_EQ(AnalyticsService::TrackedEvents(), Strings{"Joker Search"});
    EXPECT_NE(banner_->Title->Text().find("CA"), std::string::npos);
    banner_->gameObject().SetActive(false);
    host_.Step();
    EXPECT_TRUE(Entries().empty());
}

TEST_F(HintTest, BeginningWithoutContinuationsShowsAnEmptyList) {
    Load();
    auto task = banner_->Populate("XQ");
    // The task has to finish even though there is no line to add.
    ASSERT_TRUE(host_.RunUntil([&] { return task.IsCompleted(); }, 100));
    EXPECT_TRUE(Entries().empty());
}

// --- Level preview of special cards ---------------------------------------------------

struct PreviewCase {
    LevelModifiers modifiers;
    // The level has dangers and no boosters.
    bool dangerOnly;
    // The level has both dangers and boosters.
    bool withDanger;
    Strings dangers;
    Strings boosters;
};
void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.dangerOnly << c.withDanger << c.dangers.size();
}

// The six numbers follow the order of the parameters and are easy to swap, since all are plain
// ints.
LevelModifiers Modifiers(int bomb, int trash, int doubleCount, int moreCards, int mystery, int triple) {
    LevelModifiers m;
    m.Bomb = bomb;
    m.Trash = trash;
    m.Double = doubleCount;
    m.MoreCards = moreCards;
    m.Mystery = mystery;
    m.Triple = triple;
    return m;
}

class JokerPreviewTest : public WidgetFixture, public ::testing::WithParamInterface<PreviewCase> {
protected:
    // Drops the counts, so the cases list just which cards appear and in what order.
    static Strings Names(const std::vector<std::pair<std::string, int>>& items) {
        Strings names;
        for (const auto& item : items)
            names.push_back(item.first);
        return names;
    }
};

TEST_P(JokerPreviewTest, LayoutFollowsTheLevelsDangersAndBoosters) {
    const auto& c = GetParam();
    MakeLevel(5, 3, 30, 5000, c.modifiers);
    LoadBoardWith(
        R"({"name": "Preview", "components": [{"type": "JokerPreview", "DangerOnlyLayout": {"ref": "./DangerOnly"},
                                                          "WithDangerLayout": {"ref": "./WithDanger"},
                                                          "Caption": {"ref": "./Caption"}}],
                      "children": [
                        {"name": "Caption"},
                        {"name": "DangerOnly", "children": [{"name": "Dangers", "components": [
                          {"type": "JokerRow", "JokerType": 1, "ItemTemplate": "jokers/JokerPreviewItem",
                           "BombSprite": "pictures/play/bomb", "WildcardSprite": "pictures/play/bin"}]}]},
                        {"name": "WithDanger"}]})");
    auto* preview = Find<JokerPreview>();
    // The two layouts never show together, and a level with boosters alone shows neither of them.
    EXPECT_EQ(preview->DangerOnlyLayout->ActiveSelf(), c.dangerOnly);
    EXPECT_EQ(preview->WithDangerLayout->ActiveSelf(), c.withDanger);
    EXPECT_EQ(preview->Caption->ActiveSelf(), !c.dangers.empty() || !c.boosters.empty())
        << "a caption over no special card says nothing";
    // A row outside any scene is enough here, since Items works from the row's type and the
    // modifiers passed in.
    JokerRow dangers;
    dangers.JokerType = JokerRow::JokerTypes::DANGER;
    EXPECT_EQ(Names(dangers.Items(c.modifiers)), c.dangers);
    // No type is set: boosters are the default.
    JokerRow boosters;
    EXPECT_EQ(Names(boosters.Items(c.modifiers)), c.boosters);
    // The scene has a row with pictures in the danger-only layout alone, so the built items can be
    // checked just for that case.
    if (c.dangerOnly) {
        auto* row = Find<JokerRow>();
        auto items = row->gameObject().GetComponentsInChildren<JokerPreviewItem>();
        ASSERT_EQ(items.size(), c.dangers.size());
        EXPECT_EQ(items.front()->CountLabel->Text(), std::to_string(c.modifiers.Bomb));
        EXPECT_EQ(items.front()->Illustration->Sprite(), "pictures/play/bomb");
    }
}

// Each special card of the preview is named, and a multiplier shows in its board colour rather
// than as a bare corner mark on a white card.
TEST_F(JokerPreviewTest, EachItemIsNamedAndAMultiplierShowsItsColour) {
    // One double, one mystery and two triples. MoreCards is 0 and makes no item, which leaves
    // three.
    MakeLevel(5, 3, 30, 5000, Modifiers(0, 0, 1, 0, 1, 2));
    LoadBoardWith(R"({"name": "Boosters", "components": [
        {"type": "JokerRow", "JokerType": 0, "ItemTemplate": "jokers/JokerPreviewItem",
         "DoubleWordSprite": "pictures/play/double", "MysterySprite": "pictures/play/mystery",
         "TripleSprite": "pictures/play/triple"}]})");
    auto items = Find<JokerRow>()->gameObject().GetComponentsInChildren<JokerPreviewItem>();
    ASSERT_EQ(items.size(), 3u);
    Strings names;
    for (auto* item : items) {
        ASSERT_NE(item->NameLabel.Get(), nullptr);
        names.push_back(item->NameLabel->Text());
    }
    EXPECT_EQ(names, (Strings{"Double", "Mystery", "Triple"}));
    const engine::Color white{1, 1, 1, 1};
    EXPECT_NE(items[0]->Face->color, white) << "the double card";
    EXPECT_NE(items[2]->Face->color, white) << "the triple card";
    // The two multipliers must also differ from each other, or their colour would not tell them
    // apart.
    EXPECT_NE(items[0]->Face->color, items[2]->Face->color);
    EXPECT_EQ(items[2]->CountLabel->Text(), "2");
}

// One case for each mix: dangers alone, both, boosters alone and nothing, where even the caption
// disappears.
INSTANTIATE_TEST_SUITE_P(
    Levels, JokerPreviewTest,
    ::testing::Values(
        PreviewCase{Modifiers(2, 0, 0, 0, 0, 0), true, false, {"Bomb"}, {}},
        PreviewCase{Modifiers(1, 1, 1, 0, 0, 0), false, true, {"Bomb", "Trash"}, {"Double"}},
        PreviewCase{
            Modifiers(0, 0, 1, 2, 1, 1), false, false, {}, {"Double", "MoreCards", "Mystery", "Triple"}},
        PreviewCase{Modifiers(0, 0, 0, 0, 0, 0), false, false, {}, {}}));

}  // namespace
}  // namespace quillrun::testing

namespace quillrun::testing {
namespace {

TEST_F(HintTest, OnlyLinesInSightHaveRowsAndScrollingReusesThem) {
    Load();
    // An empty beginning matches the whole dictionary and gives a list much taller than its
    // window.
    auto task = banner_->Populate("");
    ASSERT_TRUE(host_.RunUntil([&] { return task.IsCompleted(); }, 500));
    auto& content = *banner_->ScrollViewContent;
    host_.Step();  // the measuring copies are gone at the end of a frame
    // Counts a child as a row when it is active and not about to be destroyed; rows set aside for
    // reuse do not count.
    auto activeRows = [&] {
        std::vector<engine::GameObject*> rows;
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            if (content.Child(i).ActiveSelf() && !content.Child(i).IsDestroyPending())
                rows.push_back(&content.Child(i));
        }
        return rows;
    };
    float viewport = content.Parent()->transform().size.y;
    EXPECT_GT(content.transform().size.y, viewport) << "the content is as tall as all its lines";
    const size_t rows = content.ChildCount();
    // The banner knows all its lines, while the content holds objects for those in sight and a few
    // to spare.
    EXPECT_GT(banner_->LineCount(), rows) << "lines out of sight have no object";
    ASSERT_FALSE(activeRows().empty());
    EXPECT_EQ(activeRows().front()->Name(), "HintSection");

    // Moving the content up by its height less the window's brings its end into view: with 3000
    // and 1200, for example, by 1800.
    content.transform().SetAnchoredPosition({0, content.transform().size.y - viewport});
    host_.Step();
    // Two rows more are allowed, since the lines at the end can need another mix of headers, words
    // and separators than those at the start.
    EXPECT_LE(content.ChildCount(), rows + 2) << "rows that left the sight serve the lines that came in";
    auto shown = activeRows();
    // Makes sure that there is a row before the last; the subtraction below would wrap around
    // otherwise.
    ASSERT_GE(shown.size(), 2u);
    // The last child must also be the lowest line, so reused rows have to be put in line order
    // among the children as well as moved.
    EXPECT_EQ(shown.back()->Name(), "HintSeparator");
    auto& lastWord = *shown[shown.size() - 2];
    EXPECT_EQ(lastWord.Name(), "HintWord");
    EXPECT_EQ(lastWord.GetComponentInChildren<engine::Label>(true)->Text(),
              MagnifierJokerBanner::GroupByLength("").back().back());
    // Rows stand where their lines are: the last one ends at the content's bottom.
    const auto& t = shown.back()->transform();
    // Positions run downwards as negative y, so this sum is the row's lower edge measured from the
    // content's top. With a height of 3000 and a padding of 20, for example, it would be 2980.
    EXPECT_NEAR(-t.AnchoredPosition().y + t.size.y, content.transform().size.y - banner_->Padding, 0.5f);
}

}  // namespace
}  // namespace quillrun::testing
