/*
 * Checks how the player's settings, balance, tutorial flags and account are kept in the preference
 * store and read back. The class-wide values of Player cache what they read, so the fixture resets
 * them around each test, and Restart drops them to imitate a new run over the same store. The
 * tests therefore look at both sides: what the getters return and which key and value were
 * written. The last two tests need no store and cover the JSON form of PlayerData.
 */
#include <gtest/gtest.h>

#include "engine/json/JsonBinder.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Player.hpp"
#include "tests/catalogue/PrefsFixture.hpp"

namespace {

using engine::PrefsStore;
using quillrun::CardType;
using quillrun::Player;
using quillrun::PlayerData;

class PlayerTest : public testsupport::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // Drops values cached by an earlier test, which would otherwise hide the contents of this
        // test's store.
        Player::ResetStatics();
    }
    void TearDown() override {
        // Resets before the base tear-down, so no class-wide value outlives the store it was read
        // from.
        Player::ResetStatics();
        PrefsFixture::TearDown();
    }
    // A later run: the class-wide values are made again and read the store afresh.
    void Restart() { Player::ResetStatics(); }
};

struct FlagCase {
    const char* key;
    bool freshValue;
    // Plain function pointers suffice because the accessors are static members of Player.
    bool (*get)();
    void (*set)(bool);
    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.key; }
};

class PlayerFlags : public PlayerTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PlayerFlags, DefaultsAndStoredForm) {
    const auto& c = GetParam();
    EXPECT_EQ(c.get(), c.freshValue);
    // Reading a default must not store it, so the key is still absent after the getter ran.
    EXPECT_FALSE(PrefsStore::HasKey(c.key));

    c.set(!c.freshValue);
    // The fallback of -1 tells a missing key from a stored 0. For IS_NEW_PLAYER, fresh value true,
    // the first set stores 0 and the later one stores 1.
    EXPECT_EQ(PrefsStore::GetInt(c.key, -1), c.freshValue ? 0 : 1);
    Restart();
    EXPECT_EQ(c.get(), !c.freshValue) << "kept in later runs";
    c.set(c.freshValue);
    EXPECT_EQ(PrefsStore::GetInt(c.key, -1), c.freshValue ? 1 : 0);
}

// IS_PREMIUM_USER appears twice, once for each getter, so the index goes into the test name:
// GoogleTest requires unique names within a suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerFlags,
    ::testing::Values(FlagCase{"IS_NEW_PLAYER", true, Player::GetIsNewPlayer, Player::SetIsNew},
                      FlagCase{"IS_PREMIUM_USER", false, Player::GetIsPremium, Player::SetIsPremium},
                      FlagCase{"IS_PREMIUM_USER", false, Player::isPremiumUser, Player::SetIsPremium},
                      FlagCase{"IS_USING_SOUND", true, Player::GetIsUsingSound, Player::SetIsIsUsingSound},
                      FlagCase{"IS_USING_NOTIFICATIONS", true, Player::GetIsReceivingNotification,
                               Player::SetIsReceivingNotifications},
                      FlagCase{"IS_USING_VIBRATE", true, Player::GetIsUsingVibrate,
                               Player::SetIsUsingVibrate}),
    [](const auto& info) { return std::to_string(info.index) + "_" + info.param.key; });

// Any stored number but 0 counts as true here, while the tutorial flags accept only 1.
TEST_F(PlayerTest, AnyNonZeroStoredValueReadsAsTrue) {
    PrefsStore::SetInt("IS_PREMIUM_USER", 7);
    EXPECT_TRUE(Player::GetIsPremium());
}

TEST_F(PlayerTest, BalanceStartsFromTheConfiguredCoins) {
    // The 100 has to match the starting coins of the configuration in use; no balance is stored at
    // this point.
    EXPECT_EQ(Player::GetBalance(), 100);
    EXPECT_FALSE(PrefsStore::HasKey("BALANCE"));
    EXPECT_EQ(Player::SetBalance(250), 250);
    PrefsStore::SetInt("BALANCE", 1);  // a second identical set must not write
    Player::SetBalance(250);
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 1);
    Restart();
    // The restart dropped the cached 250, so the 1 written directly to the store is what gets
    // read.
    EXPECT_EQ(Player::GetBalance(), 1);
}

TEST_F(PlayerTest, HintJokerPaymentIsRemembered) {
    EXPECT_FALSE(Player::DidPayForHintJoker());
    Player::SetDidPayForHintJoker();
    EXPECT_EQ(PrefsStore::GetInt("PAID_FOR_HINT_JOKER"), 1);
    Restart();
    EXPECT_TRUE(Player::DidPayForHintJoker());
}

struct TutoCase {
    CardType type;
    const char* key;
    friend void PrintTo(const TutoCase& c, std::ostream* os) { *os << c.key; }
};

class TutorialFlags : public PlayerTest, public ::testing::WithParamInterface<TutoCase> {};

TEST_P(TutorialFlags, UseThePrefixAndTheEnumeratorName) {
    const auto& c = GetParam();
    // The key is a fixed prefix plus the enumerator's name, so renaming an enumerator would lose
    // the flags players have already stored.
    EXPECT_EQ(Player::TutoKey(c.type), c.key);
    EXPECT_FALSE(Player::HasSeenTuto(c.type));
    PrefsStore::SetInt(c.key, 2);
    EXPECT_FALSE(Player::HasSeenTuto(c.type)) << "only 1 means seen";
    Player::SetHasSeenTuto(c.type);
    // The set replaces the 2 stored above rather than leaving a value that is merely not 0.
    EXPECT_EQ(PrefsStore::GetInt(c.key), 1);
    EXPECT_TRUE(Player::HasSeenTuto(c.type));
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialFlags,
                         ::testing::Values(TutoCase{CardType::DOUBLE, "DISPLAYED_MODIFIER_DOUBLE"},
                                           TutoCase{CardType::TRIPLE, "DISPLAYED_MODIFIER_TRIPLE"},
                                           TutoCase{CardType::MORE_CARDS, "DISPLAYED_MODIFIER_MORE_CARDS"},
                                           TutoCase{CardType::MYSTERY, "DISPLAYED_MODIFIER_MYSTERY"},
                                           TutoCase{CardType::BOMB, "DISPLAYED_MODIFIER_BOMB"},
                                           TutoCase{CardType::TRASH, "DISPLAYED_MODIFIER_TRASH"}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(PlayerTest, TutorialFlagsAreIndependent) {
    Player::SetHasSeenTuto(CardType::BOMB);
    EXPECT_TRUE(Player::HasSeenTuto(CardType::BOMB));
    EXPECT_FALSE(Player::HasSeenTuto(CardType::DOUBLE));
}

// The stored account reads as empty texts and avatar 0, whereas the class-wide answer in Player
// has no value at all until a request sets one.
TEST_F(PlayerTest, AccountIsEmptyNotNoneWithoutAnAccount) {
    EXPECT_EQ(PlayerData::PlayerName(), "");
    EXPECT_EQ(PlayerData::Uuid(), "");
    EXPECT_EQ(PlayerData::Signature(), "");
    EXPECT_EQ(PlayerData::AvatarID(), 0);
    EXPECT_FALSE(PlayerData::HasAccount());
    EXPECT_FALSE(Player::PlayerData().has_value());
}

TEST_F(PlayerTest, SaveStoresTheFourAccountValues) {
    PlayerData data;
    data.username = "quill";
    data.avatar_id = 7;
    data.signature = "ab12";
    data.uuid = "u-1";
    data.error = "ignored";
    PlayerData::Save(data);
    EXPECT_EQ(PrefsStore::GetString("USERNAME"), "quill");
    EXPECT_EQ(PrefsStore::GetString("SIGNATURE"), "ab12");
    EXPECT_EQ(PrefsStore::GetString("UUID"), "u-1");
    EXPECT_EQ(PrefsStore::GetInt("AVATAR_ID"), 7);
    EXPECT_TRUE(PlayerData::HasAccount());

    // An error answer carries no uuid: none is stored as the empty text.
    PlayerData answer;
    answer.error = "unavailable_username";
    // Saving over a stored account replaces u-1 with the empty text, and HasAccount turns false.
    PlayerData::Save(answer);
    EXPECT_EQ(PlayerData::Uuid(), "");
    EXPECT_FALSE(PlayerData::HasAccount());
}

TEST(PlayerDataRecord, FieldSerializerWritesExactNamesInOrder) {
    PlayerData data;
    data.username = "quill";
    data.avatar_id = 3;
    // Members that were never set are written as empty texts instead of being left out.
    EXPECT_EQ(engine::JsonBinder::Write(data),
              R"({"username":"quill","avatar_id":3,"signature":"","uuid":"","error":""})");
    auto answer = engine::JsonBinder::Read<PlayerData>(R"({"Username":"x","uuid":"u","error":""})",
                                                       engine::JsonNames::Exact);
    ASSERT_TRUE(answer.Ok()) << answer.Error();
    // Username with a capital letter matches no member, so the name stays unset. An error sent as
    // an empty text is present, which differs from the signature that was not sent.
    EXPECT_FALSE(answer.Value().username.has_value()) << "backend answers match names exactly";
    EXPECT_EQ(answer.Value().uuid, "u");
    EXPECT_EQ(answer.Value().error, "");
    EXPECT_FALSE(answer.Value().signature.has_value());
}

TEST(PlayerDataRecord, BadAnswersAreErrors) {
    // The bodies fail in different ways: nothing at all, a page that is not JSON, a text cut
    // short, a text for a number, a number for a text, a list instead of an object, and bytes that
    // are not valid UTF-8.
    for (const char* body : {"", "<html>502 Bad Gateway</html>", R"({"username":)", R"({"avatar_id":"3"})",
                             R"({"uuid":12})", "[]", "\xff\xfe"}) {
        auto answer = engine::JsonBinder::Read<PlayerData>(body, engine::JsonNames::Exact);
        EXPECT_FALSE(answer.Ok()) << body;
        EXPECT_FALSE(answer.Error().empty());
    }
}

}  // namespace
