/*
 * Announces session events on a loaded board and checks what the listeners make of them: a sound,
 * a screen, analytics events, coins and a high score. The parameterised test sends one event by
 * itself, without a game behind it, and compares all effects with its case. A short scripted game
 * then checks that the same events arrive in the right order when real moves cause them. The last
 * test ties the listeners' lifetime to the scene. Sounds gather in a shared history, so a test
 * resets it just before the part it wants to hear.
 */
#include <gtest/gtest.h>

#include <optional>

#include "play/score/InvalidWordPopup.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using Strings = std::vector<std::string>;

// One event of the session on the board's stream, and what its listeners make of it.
struct ListenerCase {
    // Also the name of the generated test, so it must be unique and made of letters and digits.
    std::string name;
    rules::GameEvent event;
    bool tournament;
    // Empty means that the event must stay silent.
    std::optional<Clip> sound;
    // Empty means that none of the four screens checked by the test may open.
    std::optional<GameState> screen;
    // The full list in order; an extra event fails the case as much as an absent one.
    Strings tracked;
    // Change of the balance. Above zero it also tells the test to expect a new high score.
    int coins;
};

// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes.
void PrintTo(const ListenerCase& c, std::ostream* os) {
    *os << c.name;
}

// A row of -1 stands for an event that belongs to no row, such as a won level.
rules::GameEvent Make(rules::EventKind kind, int row = -1, std::string word = {}, int points = 0) {
    rules::GameEvent e;
    e.kind = kind;
    e.row = row;
    e.word = std::move(word);
    e.points = points;
    return e;
}

class SessionListenersTest : public PlayFixture, public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(SessionListenersTest, EachEventPlaysItsSoundOpensItsScreenAndTracksItsEvents) {
    const auto& c = GetParam();
    // Level index 9 is tracked as "Level 10", and 15 is the coin reward for winning it. The level
    // is kept by reference, so its high score can be read after the event.
    auto& level = MakeLevel(4, 3, 30, 1000, {}, 9, 15);
    if (c.tournament)
        GameManager::CurrentGameMode = GameMode::TOURNAMENT;
    LoadBoard();
    WordList::CreateRows(3, 4);
    // Read once the board is loaded, so the difference at the end is the event's alone.
    const int balance = Player::GetBalance();
    AudioPlayer::Reset();

    GameManager::Announce(c.event);
    host_.RunFor(100ms);

    const auto& sounds = AudioPlayer::History();
    if (c.sound) {
        // The whole history is compared, so a clip played twice fails as well.
        EXPECT_EQ(sounds, std::vector<Clip>{*c.sound});
    } else {
        EXPECT_TRUE(sounds.empty());
    }
    // An empty optional equals no state, so a case without a screen expects all four to be closed.
    for (auto state : {GameState::OOPS, GameState::WIN, GameState::GAME_OVER, GameState::MAGNIFIER_JOKER})
        EXPECT_EQ(Navigator::HasState({state}), c.screen == state) << static_cast<int>(state);
    EXPECT_EQ(AnalyticsService::TrackedEvents(), c.tracked);
    EXPECT_EQ(Player::GetBalance(), balance + c.coins);
    // The win with a reward stores its 1250 points. The tournament win has the same points but
    // pays nothing and leaves the score at 0, and so does a lost game with 250 points.
    EXPECT_EQ(level.HighScore, c.coins > 0 ? c.event.points : 0);
    if (c.event.kind == rules::EventKind::CardMisfit) {
        EXPECT_EQ(InvalidWordPopup::Letters(), c.event.word);
        // The rows have four slots, so the misfit "DA" leaves two.
        EXPECT_EQ(InvalidWordPopup::SlotsLeft(), 4 - static_cast<int>(c.event.word.size()));
    }
}

// The two wins announce the same event and differ in the game mode alone: a tournament keeps the
// sound and the screen but gives no coins and tracks nothing.
INSTANTIATE_TEST_SUITE_P(
    Events, SessionListenersTest,
    ::testing::Values(
        ListenerCase{"Dealt", Make(rules::EventKind::CardDealt), false, std::nullopt, std::nullopt, {}, 0},
        ListenerCase{
            "Placed", Make(rules::EventKind::CardPlaced, 0, "CA"), false, std::nullopt, std::nullopt, {}, 0},
        ListenerCase{"Misfit",
                     Make(rules::EventKind::CardMisfit, 1, "DA"),
                     false,
                     Clip::SOUND_OOPS,
                     GameState::OOPS,
                     {},
                     0},
        ListenerCase{
            "Cleared", Make(rules::EventKind::RowCleared, 0), false, Clip::LETTRE_BOMBE, std::nullopt, {}, 0},
        ListenerCase{"Ready",
                     Make(rules::EventKind::WordReady, 0, "CAT"),
                     false,
                     Clip::ALERTE_MOT_ENCAISSABLE,
                     std::nullopt,
                     {},
                     0},
        ListenerCase{"Cashed",
                     Make(rules::EventKind::WordCashed, 0, "CATS", 500),
                     false,
                     Clip::ENCAISSEMENT_COMPTEUR_CHIFFRES,
                     std::nullopt,
                     {},
                     0},
        ListenerCase{"Binned",
                     Make(rules::EventKind::CardBinned),
                     false,
                     Clip::JOKER_POUBELLE,
                     std::nullopt,
                     {"Joker Bin"},
                     0},
        ListenerCase{"Hint",
                     Make(rules::EventKind::HintShown, 0, "CA"),
                     false,
                     Clip::JOKER_SEARCH,
                     GameState::MAGNIFIER_JOKER,
                     {"Joker Search"},
                     0},
        ListenerCase{
            "Rescue", Make(rules::EventKind::RescueTaken), false, Clip::LETTER_OUT, std::nullopt, {}, 0},
        ListenerCase{"Won",
                     Make(rules::EventKind::LevelWon, -1, {}, 1250),
                     false,
                     Clip::LEVEL_COMPLETED,
                     GameState::WIN,
                     {"Level completed", "Level 10"},
                     15},
        ListenerCase{"TournamentWon",
                     Make(rules::EventKind::LevelWon, -1, {}, 1250),
                     true,
                     Clip::LEVEL_COMPLETED,
                     GameState::WIN,
                     {},
                     0},
        ListenerCase{"GameOver",
                     Make(rules::EventKind::GameOver, -1, {}, 250),
                     false,
                     Clip::GAME_OVER,
                     GameState::GAME_OVER,
                     {},
                     0}),
    [](const auto& info) { return info.param.name; });

// A small game through the board: the listeners hear its events in the order they happen.
TEST_F(SessionListenersTest, ASmallGameIsHeardInOrder) {
    // A plain test on the parameterised fixture: it has no case, so GetParam must not be called
    // here.
    MakeLevel(4, 3, 30, 1000, {}, 0, 15);
    LoadBoard();
    std::vector<rules::EventKind> heard;
    auto listen = GameManager::OnSessionEvent.Connect([&heard](const rules::GameEvent& e) {
        // Cards are dealt and placed all through the game; without them the list shows just the
        // turning points.
        if (e.kind != rules::EventKind::CardDealt && e.kind != rules::EventKind::CardPlaced)
            heard.push_back(e.kind);
    });
    // C, D and H open the three rows and A is the first card on offer.
    StartGame("CDHA");
    // Forgets the sounds of the deal, so the history starts with the first move.
    AudioPlayer::Reset();
    Play(0, 'A');
    Play(0, 'T');
    Script("C");
    Play(0, 'S');
    Play(1, 'O');
    Play(1, 'G');
    Play(1, 'S');
    host_.RunFor(1500ms);
    ASSERT_TRUE(Navigator::HasState({GameState::WIN}));

    using K = rules::EventKind;
    // CAT is ready at three letters and the S fills the row, which cashes CATS for 500. DOG and
    // DOGS repeat this in the second row, and the second 500 reaches the level's 1000 points.
    EXPECT_EQ(heard, (std::vector<K>{K::WordReady, K::WordCashed, K::WordReady, K::WordCashed, K::LevelWon}));
    std::vector<Clip> sounds;
    for (Clip clip : AudioPlayer::History()) {
        if (clip != Clip::CARTE_IN)  // the card's own drop
            sounds.push_back(clip);
    }
    EXPECT_EQ(sounds, (std::vector<Clip>{Clip::ALERTE_MOT_ENCAISSABLE, Clip::ENCAISSEMENT_COMPTEUR_CHIFFRES,
                                         Clip::ALERTE_MOT_ENCAISSABLE, Clip::ENCAISSEMENT_COMPTEUR_CHIFFRES,
                                         Clip::LEVEL_COMPLETED}));
    // Cashing a word tracks nothing; both entries come from the win, and level index 0 is counted
    // as 1.
    EXPECT_EQ(AnalyticsService::TrackedEvents(), (Strings{"Level completed", "Level 1"}));
}

// The listeners belong to the game's scene: once it is gone, an event reaches nobody.
TEST_F(SessionListenersTest, ListenersEndWithTheBoardsScene) {
    MakeLevel(4, 3, 30, 1000);
    LoadBoard();
    // An exact number: a listener left connected by an earlier test in the same process would show
    // here, and a new listener on the board has to be added to it.
    EXPECT_EQ(GameManager::OnSessionEvent.ListenerCount(), 4u);
    auto* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine::GameObject::Destroy(manager->gameObject());
    // Destroying takes effect with the next frame, so the listeners are not gone before this step.
    host_.Step();
    EXPECT_EQ(GameManager::OnSessionEvent.ListenerCount(), 0u);
    AudioPlayer::Reset();
    // The event source is static and outlives the manager, so announcing without a board is
    // allowed and does nothing.
    GameManager::Announce(Make(rules::EventKind::GameOver));
    EXPECT_TRUE(AudioPlayer::History().empty());
}

}  // namespace
}  // namespace quillrun::testing
