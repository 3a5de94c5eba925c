// The lobby and the results of a tournament in the main scene, against an HTTPS server of the
// test's own that serves the tournament list and answers the score posts.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/navigation/Navigator.hpp"
#include "app/popups/PopupController.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/GameComponents.hpp"
#include "platform/clock/SystemClock.hpp"
#include "play/GameManager.hpp"
#include "player/PlayerData.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tests/player/BackendFixture.hpp"
#include "tests/player/FakeBackend.hpp"
#include "tests/support/https/HttpsTestServer.hpp"
#include "tournament/screens/CarouselTournament.hpp"
#include "tournament/screens/RankerLine.hpp"
#include "tournament/screens/TournamentButtons.hpp"
#include "tournament/screens/TournamentCard.hpp"
#include "tournament/screens/TournamentResults.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

using Json = nlohmann::json;
using Clock = platform::SystemClock;

// Unix seconds the game's wall clock reads in these tests.
constexpr std::int64_t kNow = 1900000000;

// Rank r scores 5000 - 10r, so the first places hold 4990, 4980 and 4970. A playerRank of 0 leaves
// "me" out of the ranking. Each tournament costs 50 coins after 2 free tries, the numbers the
// entry cases below count with.
Json TournamentJson(int id, std::int64_t end, int players, int playerRank) {
    // Starting from an explicit array keeps the ranking a list when there are no players; a
    // default Json would be sent as null.
    Json ranking = Json::array();
    for (int r = 1; r <= players; ++r)
        ranking.push_back({{"R", r},
                           {"U", r == playerRank ? "me" : "p" + std::to_string(r)},
                           {"S", 5000 - r * 10},
                           {"A", 1}});
    return {{"Name", {{"en", "Cup " + std::to_string(id)}, {"en_GB", "Cup " + std::to_string(id)}}},
            {"Tournament_id", id},
            {"End_date", end},
            {"Closed", 0},
            {"Coin_cost", 50},
            {"Free_try_count", 2},
            {"Ranking", ranking}};
}

// Brings up the game host and a local HTTPS server for each test, and gives the tests their lobby
// steps: Serve sets the list, OpenLobby starts the scene and waits for the cards, and Tap and Drag
// feed the pointer input.
class LobbyScreensTest : public testsupport::BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // The clock is set by hand, so countdown texts can be compared exactly; a test that needs
        // time to pass sets it again.
        Clock::SetNow(Clock::TimePoint(std::chrono::seconds(kNow)));
        Navigator::Reset();
        GameConfiguration::ResetStatics();
        LevelCatalogue::Reset();
        TournamentResults::ResetStatics();
        CarouselTournament::Selected().reset();
        GameManager::Reset();
        RegisterGameComponents(host.GetEngine().GetRegistry());
        host.GetScreen().SetBackend(engine::Renderer::Backend::Software);
        backend.Install(*server);
        server->Server().Get("/quillrun/tournaments.json",
                             [this](const httplib::Request&, httplib::Response& res) {
                                 // Requests are answered on the server's own threads while the
                                 // test thread may be replacing the list, hence the lock here and
                                 // in Serve.
                                 std::lock_guard lock(mutex_);
                                 res.set_content(list_.dump(), "application/json");
                             });
        // The pattern matches any user id and answers with no rewards and no scores, so nothing
        // from an earlier tournament comes into play.
        server->Server().Get(R"(/quillrun/user/.*/info)",
                             [](const httplib::Request&, httplib::Response& res) {
                                 res.set_content(R"({"rewards":[],"scores":[]})", "application/json");
                             });
        // The routes are registered before the server starts to listen, so the first request
        // already finds them.
        StartServer();
        // The same name that TournamentJson gives the player's line; with another one no own line
        // would be found.
        PlayerData::SetPlayerName("me");
        PlayerData::SetUuid("uuid-me");
        PlayerData::SetAvatarID(1);
    }
    // These are static and outlive the fixture, so what one test leaves in them would reach the
    // next one in the same process.
    void TearDown() override {
        Navigator::Reset();
        GameManager::Reset();
        CarouselTournament::Selected().reset();
        GameConfiguration::ResetStatics();
        LevelCatalogue::Reset();
        LocalizationManager::SetLanguageOverride("");
        // An empty value takes the hand-set time away again.
        Clock::SetNow(std::nullopt);
        engine::Font::Reset();
        BackendFixture::TearDown();
    }

    // Takes effect from the next request on; a lobby that has already downloaded its list keeps
    // the cards it built.
    void Serve(Json list) {
        std::lock_guard lock(mutex_);
        list_ = std::move(list);
    }

    // The main scene with the services the start-up scene leaves behind.
    void Start() {
        LocalizationManager::SetLanguageOverride("en-GB");
        auto& services = engine::GameObject::Create("Services");
        // The services are created before the scene is loaded, and loading would otherwise remove
        // them along with the old scene.
        engine::GameObject::DontDestroyOnLoad(services);
        services.AddComponent<LocalizationManager>();
        services.AddComponent<Player>();
        services.AddComponent<GameConfiguration>();
        (void)host.GetEngine().GetScenes().LoadSceneAsync("Game");
        // Part of the load needs real time and part needs frames, so each turn sleeps a
        // millisecond and then steps the host.
        while (host.GetEngine().GetScenes().IsLoading()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host.Step();
        }
        // The navigator opens its first screens before the test picks its own.
        host.RunFor(600ms);
    }

    // Gives null while the scene has no carousel, which lets the wait in OpenLobby ask on every
    // frame.
    CarouselTournament* Carousel() {
        auto found = engine::World::Current().FindObjectsOfType<CarouselTournament>();
        return found.empty() ? nullptr : found.front();
    }

    // Opens the lobby and waits for its cards.
    CarouselTournament& OpenLobby(size_t cards) {
        Start();
        Navigator::ResetStates({GameState::HOMETOURNOIS});
        auto run = testsupport::RunUntilWall(
            host,
            [&] {
                // The right number of cards is not enough: one must also be centred and the
                // content switched on, or the taps and drags that follow could meet a lobby still
                // showing its loader.
                auto* carousel = Carousel();
                return carousel && carousel->Cards().size() == cards && carousel->Current() &&
                       carousel->gameObject().FindChild("Viewport/Content")->ActiveSelf();
            },
            20000);
        // A fatal assertion returns without a value, so it cannot be used in a function that
        // returns a reference.
        EXPECT_TRUE(run.done) << "the lobby never listed its cards";
        host.RunFor(500ms);
        return *Carousel();
    }

    // The argument makes the search take in inactive objects too, so a test can find the hidden
    // button and check that it is hidden.
    engine::GameObject* PreviewButton() {
        auto found = engine::World::Current().FindObjectsOfType<GoToTournamentPreviewButtonTag>(true);
        return found.empty() ? nullptr : &found.front()->gameObject();
    }

    // Taps are aimed at the middle of the object's world rectangle: a left edge at 100 and a width
    // of 40 give x = 120.
    static engine::Vec2 Centre(const engine::GameObject& object) {
        auto rect = object.transform().WorldRect();
        return {rect.x + rect.w / 2, rect.y + rect.h / 2};
    }

    // The frame between press and release lets the interface see the two as separate events.
    void Tap(engine::Vec2 at) {
        engine::Input::PointerDown(0, at);
        host.Step();
        engine::Input::PointerUp(0, at);
        host.Step();
    }

    // A slow drag, held still before the release so nothing is flung.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        engine::Input::PointerDown(0, from);
        host.Step();
        // The way is cut into 20 equal moves of one frame each, so a drag of 300 units advances 15
        // per frame and the last move lands exactly on the target.
        for (int i = 1; i <= 20; ++i) {
            engine::Input::PointerMove(0, from + (to - from) * (static_cast<float>(i) / 20));
            host.Step();
        }
        host.RunFrames(4);
        engine::Input::PointerUp(0, to);
        host.Step();
    }

    testsupport::FakeBackend backend;
    std::mutex mutex_;
    // An empty array rather than null, so a request made before Serve still gets a valid list.
    Json list_ = Json::array();
};

// An absent object or one without a label reads as an empty text, so a comparison fails with a
// message instead of crashing.
std::string Text(const engine::GameObject* object) {
    auto* label = object ? object->GetComponent<engine::Label>() : nullptr;
    return label ? label->Text() : std::string();
}

TEST_F(LobbyScreensTest, ATournamentEndingWhileItsCardIsShownStopsOfferingThePlay) {
    Serve(Json::array({TournamentJson(3, kNow + 3, 2, 0)}));
    auto& carousel = OpenLobby(1);
    TournamentCard* card = carousel.Card(3);
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->TimerText().find("0d 0h 0m 3s"), std::string::npos) << card->TimerText();
    // Held through a Ref so that the check after the end can tell whether the button still exists
    // before looking at it.
    engine::Ref<engine::GameObject> preview(PreviewButton());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->ActiveInHierarchy());

    // One second of the three is gone. Nothing but the frames that follow prompts the card to
    // redraw its text.
    Clock::SetNow(Clock::TimePoint(std::chrono::seconds(kNow + 1)));
    host.RunFrames(2);
    EXPECT_NE(card->TimerText().find("0d 0h 0m 2s"), std::string::npos) << "counts down on its own";
    // One second past the end date, since a tournament is not yet over in its last second.
    Clock::SetNow(Clock::TimePoint(std::chrono::seconds(kNow + 4)));
    host.RunFrames(2);
    EXPECT_TRUE(card->TournamentEnd());
    EXPECT_EQ(card->TimerText(), LocalizationManager::GetString("tournament.finished"));
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->ActiveInHierarchy()) << "an ended tournament is not played";
    // The same address means the existing card was updated in place.
    EXPECT_EQ(carousel.Card(3), card) << "the card changed without being rebuilt";
    EXPECT_EQ(card->State(), CardState::Open) << "its layout waits for the next list";
}

TEST_F(LobbyScreensTest, ATournamentClosedEarlyShowsItIsOverAndAnEmptyRankingSaysSo) {
    Json closed = TournamentJson(4, kNow + 2 * 86400, 3, 0);
    // The end date is still two days away, so only this flag can mark the tournament as over.
    closed["Closed"] = 1;
    Serve(Json::array({TournamentJson(5, kNow + 86400, 0, 0), closed}));
    auto& carousel = OpenLobby(2);
    TournamentCard* open = carousel.Card(5);
    TournamentCard* early = carousel.Card(4);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(early->TournamentEnd());
    EXPECT_EQ(early->TimerText(), LocalizationManager::GetString("tournament.finished"))
        << "no countdown for a closed tournament";
    EXPECT_FALSE(open->TournamentEnd());
    auto* empty = open->gameObject().FindChild("Ranks/Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->ActiveInHierarchy());
    EXPECT_EQ(Text(empty), LocalizationManager::GetString("tournament.no-ranking"));
    // Asks for the object's own switch, so the answer does not depend on whether the card around
    // it is shown.
    EXPECT_FALSE(early->gameObject().FindChild("Ranks/Empty")->ActiveSelf()) << "three lines ranked";
}

TEST_F(LobbyScreensTest, OfflineTheLobbySaysSoAndItsRetryListsTheTournaments) {
    Serve(Json::array({TournamentJson(6, kNow + 86400, 2, 0)}));
    // The static host points at a port nobody listens on any more.
    testsupport::HttpsTestServer gone(certificates);
    // Started only to be given a port, then stopped, so connections to that address are refused.
    gone.Start();
    const std::string goneHost = gone.Host();
    gone.Stop();
    // Set before the scene starts, so the very first download of the list already fails.
    quillrun::Deployment::Set(SettingsFor(goneHost));
    Start();
    Navigator::ResetStates({GameState::HOMETOURNOIS});
    auto* carousel = Carousel();
    ASSERT_NE(carousel, nullptr);
    auto* notice = carousel->gameObject().FindChild("Offline");
    ASSERT_NE(notice, nullptr);
    auto run = testsupport::RunUntilWall(
        host, [&] { return notice->ActiveInHierarchy(); }, 8000);
    ASSERT_TRUE(run.done) << "the lobby never said it is offline";
    EXPECT_FALSE(carousel->gameObject().FindChild("Loader")->ActiveSelf());
    ASSERT_NE(PreviewButton(), nullptr);
    EXPECT_FALSE(PreviewButton()->ActiveInHierarchy()) << "no PLAY without a tournament";

    // The address has to be right again before the tap, because the retry sends its request at
    // once.
    quillrun::Deployment::Set(SettingsFor(server->Host()));
    auto* retry = notice->FindChild("Retry");
    ASSERT_NE(retry, nullptr);
    Tap(Centre(*retry));
    // Checked straight after the two frames of the tap, while the answer is still on its way.
    EXPECT_FALSE(notice->ActiveSelf()) << "the retry shows the loader while it asks";
    EXPECT_TRUE(carousel->gameObject().FindChild("Loader")->ActiveSelf());
    run = testsupport::RunUntilWall(
        host, [&] { return carousel->Cards().size() == 1 && PreviewButton()->ActiveInHierarchy(); }, 8000);
    EXPECT_TRUE(run.done) << "the retry never listed the tournament";
    EXPECT_FALSE(notice->ActiveSelf());
}

TEST_F(LobbyScreensTest, VerticalDragsScrollTheCentredRankingAndHorizontalOnesTheCarousel) {
    // Twenty lines make the first ranking longer than its window, so it can scroll, and place 12
    // is far enough down for the separate own line. The second card has no line for the player and
    // serves as the contrast.
    Serve(Json::array({TournamentJson(1, kNow + 86400, 20, 12), TournamentJson(2, kNow + 2 * 86400, 5, 0)}));
    auto& carousel = OpenLobby(2);
    TournamentCard* first = carousel.Card(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(carousel.Current(), first);
    auto* content = first->gameObject().FindChild("Ranks/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->ChildCount(), 20u);
    EXPECT_TRUE(first->gameObject().FindChild("CurrentLine")->ActiveSelf()) << "ranked 12th: own line below";
    EXPECT_FALSE(carousel.Card(2)->gameObject().FindChild("CurrentLine")->ActiveSelf()) << "not ranked";
    // Medal colours for the first three without a theme, none further down, the tournament's
    // colour on the player's own line.
    auto background = [&](size_t i) {
        return content->Child(i).FindChild("Background")->GetComponent<engine::Image>();
    };
    auto* line = content->Child(0).GetComponent<RankerLine>();
    ASSERT_NE(line, nullptr);
    // Children follow the ranking from 0, so index 0 is the first place and index 11 the twelfth.
    EXPECT_EQ(background(0)->color, line->First);
    EXPECT_EQ(background(1)->color, line->Second);
    EXPECT_EQ(background(2)->color, line->Third);
    EXPECT_FALSE(background(3)->Enabled());
    EXPECT_TRUE(background(11)->Enabled()) << "ranked 12th: the player's line";
    EXPECT_EQ(background(11)->color, *engine::Color::FromHtml(first->GetTournament()->Game_color));
    // Both positions are noted before the first drag; afterwards one must have changed and the
    // other must not.
    const float listTop = content->transform().AnchoredPosition().y;
    const float cardX = first->transform().AnchoredPosition().x;

    // Both drags start from this same point over the list, so only their direction decides which
    // of the two scrolls.
    const engine::Vec2 onList = Centre(*first->gameObject().FindChild("Ranks"));
    engine::Ref<TournamentCard> kept(first);
    Drag(onList, onList + engine::Vec2{0, 300});
    // Long enough for the list to come to rest, which the check on its scroll component below
    // depends on.
    host.RunFor(5000ms);
    ASSERT_TRUE(kept) << "the card is the same";
    EXPECT_GT(content->transform().AnchoredPosition().y, listTop + 100) << "the ranking scrolled";
    EXPECT_EQ(carousel.Current(), first);
    EXPECT_FLOAT_EQ(first->transform().AnchoredPosition().x, cardX) << "the carousel stayed";
    EXPECT_FALSE(first->ScrollRect()->Enabled()) << "at rest, the list takes no drag of its own";

    const float scrolled = content->transform().AnchoredPosition().y;
    Drag(onList, onList - engine::Vec2{700, 0});
    host.RunFor(1000ms);
    EXPECT_EQ(carousel.Current(), carousel.Card(2)) << "a drag across the list moves the carousel";
    // Centring a card also makes its tournament the one that the preview and the play button work
    // with.
    EXPECT_EQ(GameManager::TournamentLevel, carousel.Card(2)->GetTournament().get());
    EXPECT_FLOAT_EQ(content->transform().AnchoredPosition().y, scrolled);
}

// One press of the play button: the free tries and coins before it, the screen it leads to, and
// what is left after it.
struct EntryCase {
    const char* name;
    int freeTries;
    int balance;
    GameState opens;
    int freeTriesAfter;
    int balanceAfter;
    int tryNumber;  // of the game started
};

class PlayButtonEntry : public LobbyScreensTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PlayButtonEntry, SpendsAFreeTryBeforeCoinsAndOpensTheStoreWhenNeitherIsLeft) {
    const auto& c = GetParam();
    Serve(Json::array({TournamentJson(5, kNow + 86400, 3, 0)}));
    // The remaining free tries are stored under the tournament's id, 5 here, and must be in place
    // before the lobby builds its tournaments from the list.
    engine::PrefsStore::SetInt("TOURNAMENT_TRY_5", c.freeTries);
    Player::SetBalance(c.balance);
    OpenLobby(1);
    EXPECT_EQ(Text(engine::World::Current().FindPath("Canvas/HomeTournament/Wallet/Balance")),
              std::to_string(c.balance))
        << "the lobby shows what can be paid";
    ASSERT_NE(PreviewButton(), nullptr);
    Tap(Centre(*PreviewButton()));
    host.RunFor(600ms);
    ASSERT_TRUE(Navigator::HasState({GameState::TOURNOIS_PREVIEW}));
    auto buttons = engine::World::Current().FindObjectsOfType<PlayTournamentButton>();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons.front()->TryLeft(), c.freeTries);
    // The free mark shows only while a try is left, so the player can see whether coins will be
    // taken.
    EXPECT_EQ(buttons.front()->gameObject().FindChild("Free")->ActiveSelf(), c.freeTries > 0);
    Tap(Centre(buttons.front()->gameObject()));
    host.RunFor(300ms);
    EXPECT_TRUE(Navigator::HasState({c.opens}));
    auto* tournament = GameManager::TournamentLevel;
    ASSERT_NE(tournament, nullptr);
    // A try is used up or coins are paid, not both: with 2 tries and 500 coins the tries drop to 1
    // and the balance stays. When the store opens, neither changes.
    EXPECT_EQ(tournament->FreeTry(), c.freeTriesAfter);
    EXPECT_EQ(Player::GetBalance(), c.balanceAfter);
    // Counts free tries used plus games paid for. The first free try gives 1; with both used, a
    // paid game is number 3; when the store opens instead, the count stays at 2.
    EXPECT_EQ(tournament->TryNumber(), c.tryNumber);
    // The rest looks at the header of a running game, and the store case has not started one.
    if (c.opens != GameState::IN_GAME)
        return;
    // A tournament has neither a target nor a stage: its header names the tournament alone,
    // and the next solo game shows them again.
    auto shown = [](const char* path) {
        // An absent object counts as not shown, the same as a hidden one.
        auto* object = engine::World::Current().FindPath(path);
        return object && object->ActiveInHierarchy();
    };
    host.RunFor(300ms);
    EXPECT_FALSE(shown("Canvas/InGame/LevelProgress"));
    EXPECT_FALSE(shown("Canvas/InGame/TopBar/LevelCaption/StageName"));
    EXPECT_EQ(Text(engine::World::Current().FindPath("Canvas/InGame/TopBar/LevelCaption/LevelIndex")),
              "TOURNAMENT");
    // The mode is changed before the game screen opens again, because the header decides by it
    // what to show.
    GameManager::CurrentGameMode = GameMode::NORMAL;
    Navigator::ResetStates({GameState::HOMESOLO});
    host.RunFor(600ms);
    Navigator::ResetStates({GameState::IN_GAME});
    host.RunFor(600ms);
    EXPECT_TRUE(shown("Canvas/InGame/LevelProgress"));
    EXPECT_TRUE(shown("Canvas/InGame/TopBar/LevelCaption/StageName"));
}

// The price is 50, so a balance of 50 is just enough and ends at 0, while 49 leads to the store
// untouched.
INSTANTIATE_TEST_SUITE_P(Cases, PlayButtonEntry,
                         ::testing::Values(EntryCase{"FreeTryFirst", 2, 500, GameState::IN_GAME, 1, 500, 1},
                                           EntryCase{"ExactlyTheCost", 0, 50, GameState::IN_GAME, 0, 0, 3},
                                           EntryCase{"NotEnoughCoins", 0, 49, GameState::STORE, 0, 49, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RetryCase {
    const char* name;
    bool reachable;  // the first post meets the server (which refuses it) or no server at all
};

class ScorePostRetry : public LobbyScreensTest, public ::testing::WithParamInterface<RetryCase> {};

// Both kinds of failure must end in the same popup and the same retry, whether the server answers
// with an error or cannot be reached.
TEST_P(ScorePostRetry, AFailedPostOffersARetryThatPostsAgainAfterTwoSeconds) {
    Serve(Json::array({TournamentJson(4, kNow + 86400, 3, 0)}));
    OpenLobby(1);
    // Only now is the failure arranged: the lobby has to download its list from the working server
    // first, as the card it centres sets the tournament and supplies the ranking used for the
    // place.
    if (GetParam().reachable)
        backend.SetScoreAnswer(4, {500, R"({"error":"busy"})"});
    else
        Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));

    // A game of the tournament won.
    GameManager::CurrentGameMode = GameMode::TOURNAMENT;
    // 4985 lies between the first place with 4990 and the second with 4980, so the place worked
    // out from the downloaded ranking is 2.
    GameManager::CurrentScore = 4985;
    GameManager::FoundWords = {"CATS", "DOGS"};
    Navigator::ResetStates({GameState::WIN});
    auto failed = testsupport::RunUntilWall(
        host, [] { return TournamentResults::LastPost() == TournamentResults::Post::Failed; }, 15000);
    ASSERT_TRUE(failed.done);
    host.RunFor(300ms);
    auto* popup = PopupController::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->_obj && popup->_obj->ActiveInHierarchy()) << "the failure is told";
    EXPECT_EQ(Text(popup->_text ? &popup->_text->gameObject() : nullptr),
              LocalizationManager::GetString("tournament.post-score.error"));
    auto* lines = engine::World::Current().FindPath("Canvas/Win/Panel/Lines");
    ASSERT_NE(lines, nullptr);
    // Three lines must exist before the third, which holds the place, is read by its index.
    ASSERT_EQ(lines->ChildCount(), 3u) << "score, words and place";
    EXPECT_EQ(Text(lines->Child(2).FindChild("Line/Rank")), "2") << "placed from the downloaded ranking";

    // The server is back and takes the score.
    backend.SetScoreAnswer(4, {});
    Deployment::Set(SettingsFor(server->Host()));
    // The refused post has reached this server and the other one has not, so the count is noted
    // here and compared later instead of being a fixed number.
    const size_t posts = server->Requests("/quillrun/tournament/score").size();
    ASSERT_TRUE(popup->_buttons.size() >= 1 && popup->_buttons[0]);
    // The first button of the popup is the retry; pressing it closes the popup at once, though the
    // post itself comes later.
    Tap(Centre(popup->_buttons[0]->gameObject()));
    EXPECT_FALSE(popup->_obj->ActiveInHierarchy());
    // Stops 200 ms short of the two seconds, so the count of posts must not have moved yet.
    host.RunFor(1800ms);
    EXPECT_EQ(server->Requests("/quillrun/tournament/score").size(), posts) << "the retry waits 2 seconds";
    auto posted = testsupport::RunUntilWall(
        host, [] { return TournamentResults::LastPost() == TournamentResults::Post::Posted; }, 15000);
    ASSERT_TRUE(posted.done);
    // The backend's answer is 3 where the local estimate was 2, so the line can show 3 only if the
    // answer replaced the estimate.
    EXPECT_EQ(TournamentResults::LastRank(), 3);
    host.RunFor(300ms);
    EXPECT_EQ(Text(lines->Child(2).FindChild("Line/Rank")), "3") << "the backend's place is shown";
    EXPECT_FALSE(popup->_obj->ActiveInHierarchy());
    // The pending mark may be cleared some frames after the post is reported as done, so this
    // waits for it rather than checking once.
    auto settled = testsupport::RunUntilWall(
        host, [] { return !Tournament::HasIDToSend(); }, 8000);
    EXPECT_TRUE(settled.done) << "nothing is left to send";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScorePostRetry,
                         ::testing::Values(RetryCase{"RefusedByTheServer", true},
                                           RetryCase{"ServerNotReached", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun
