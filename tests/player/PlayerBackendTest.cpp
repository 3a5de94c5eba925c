/*
 * Checks account creation, score posts and reward claims against a fake backend in the same
 * process, from the bytes the server received to what is left in the preferences. Each test starts
 * with a stored account and a running server, makes a Player and sends through it or ScoreClient.
 * The state that ties the tests together is the list of unacknowledged scores: a post enters it
 * when sent, leaves it when the server accepts or finally refuses it, and is sent again after a
 * later post gets through.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.hpp"
#include "player/Crypto.hpp"
#include "tests/player/BackendFixture.hpp"
#include "tests/player/FakeBackend.hpp"
#include "tournament/Tournament.hpp"

namespace {

using engine::PrefsStore;
using quillrun::Player;
using quillrun::PlayerData;
using quillrun::Tournament;

class PlayerBackendTest : public testsupport::BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // The routes go in before the server starts. The account set below is what most tests sign
        // with; the account tests clear it again.
        backend.Install(*server);
        StartServer();
        PlayerData::SetUuid("uuid-ann");
        PlayerData::SetPlayerName("ann");
    }
    // Points the game at a port where nobody listens. The real server keeps running with its
    // recorded requests, so GoOnline only has to point back.
    void GoOffline() {
        quillrun::Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
    }
    void GoOnline() { quillrun::Deployment::Set(SettingsFor(server->Host())); }
    // Tournament ids in the order the posts arrived; -1 marks a body without the member.
    std::vector<int> ScorePostIds() const {
        std::vector<int> ids;
        for (const auto& seen : server->Requests("/quillrun/tournament/score"))
            ids.push_back(nlohmann::json::parse(seen.body).value("tournament_id", -1));
        return ids;
    }

    testsupport::FakeBackend backend;
};

struct AccountCase {
    const char* name;
    const char* username;
    bool stored;
    const char* error;  // of Player::PlayerData; "" for an account
    friend void PrintTo(const AccountCase& c, std::ostream* os) { *os << c.name; }
};

class AccountCreation : public PlayerBackendTest, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(AccountCreation, StoresOnlyAnAccount) {
    // SetUp left an account behind, which would make the HasAccount check pass or fail for the
    // wrong reason.
    PlayerData::SetUuid("");
    PlayerData::SetPlayerName("");
    auto& player = MakePlayer();
    Await(player.LaunchCreateUser(GetParam().username, 4));
    ASSERT_TRUE(Player::PlayerData().has_value());
    // A missing error and an empty one both read as "" here, so one table column covers success
    // and refusal.
    EXPECT_EQ(Player::PlayerData()->error.value_or(""), GetParam().error);
    EXPECT_EQ(PlayerData::HasAccount(), GetParam().stored);
    if (GetParam().stored) {
        EXPECT_EQ(PlayerData::Uuid(), std::string("uuid-") + GetParam().username);
        EXPECT_EQ(PlayerData::AvatarID(), 4);
    } else {
        EXPECT_EQ(PlayerData::Uuid(), "") << "an error answer leaves no account behind";
    }
    auto sent = server->Requests("/quillrun/user");
    // One request in each case: the empty name is sent as well, and it is the server that refuses
    // it.
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body.size(), 3u);
    // With a name the signature has 64 characters; the empty name goes out with an empty one.
    EXPECT_EQ(body["signature"].get<std::string>().size(),
              std::string(GetParam().username).empty() ? 0u : 64u);
    EXPECT_TRUE(NoErrorLines());
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountCreation,
                         ::testing::Values(AccountCase{"Created", "bob", true, ""},
                                           AccountCase{"EmptyName", "", false, "invalid_username"},
                                           AccountCase{"NameTaken", "taken", false, "unavailable_username"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerBackendTest, AccountCreationOfflineStoresNothing) {
    PlayerData::SetPlayerName("");
    GoOffline();
    auto& player = MakePlayer();
    // Filled in advance, so the check below shows that the failed call cleared it and not merely
    // that nothing was ever set.
    Player::PlayerData() = PlayerData{};
    Await(player.LaunchCreateUser("bob", 1));
    EXPECT_FALSE(Player::PlayerData().has_value());
    EXPECT_FALSE(PlayerData::HasAccount());
    EXPECT_TRUE(Warned("Player: account not created, server not reached"));
    EXPECT_TRUE(NoErrorLines());
}

TEST_F(PlayerBackendTest, ScorePostReadsTheRankBack) {
    MakePlayer();
    auto result = PostScore(7, 900, R"([{"row":1}])");
    EXPECT_TRUE(result.Posted());
    ASSERT_TRUE(result.answer.has_value());
    EXPECT_EQ(result.answer->rank, 3);
    EXPECT_FALSE(Player::IsOffline());
    // The stored keys carry the tournament id: tournament 7 has its rank under SCOREBO_7_RANK and
    // its score under SCOREBO_7_SCORE.
    EXPECT_EQ(PrefsStore::GetInt("SCOREBO_7_RANK"), 3);
    EXPECT_EQ(Tournament::ListStringIdTournamentWithScore(), "7");
    EXPECT_FALSE(Tournament::HasIDToSend());
    auto body = nlohmann::ordered_json::parse(server->Requests("/quillrun/tournament/score").at(0).body);
    // ordered_json keeps the order of the text. The plain json type sorts its keys and would hide
    // which member was sent first.
    EXPECT_EQ(body.begin().key(), "user_uuid");
    // The moves travel as nested JSON. Sent as a string, the dump would come back in quotes with
    // its inner quotes escaped.
    EXPECT_EQ(body["moves"].dump(), R"([{"row":1}])");
    // The time stamp cannot be known in advance, so it is read from the body and put into the
    // expected text, next to the uuid, the score 900 and the tournament 7.
    EXPECT_EQ(body["signature"], quillrun::Crypto::Signature(fmt::format("uuid-ann-900-7-score-dev-secret-{}",
                                                                         body["ts"].get<int>())));
}

// The posts for 12 and 15 never reach the server. The one for 20 does, and its success sets off
// the re-sends, which are finished by the time PostScore returns.
TEST_F(PlayerBackendTest, OfflineScoresWaitAndFollowTheNextPostInOrder) {
    MakePlayer();
    GoOffline();
    PostScore(12, 500);
    auto offline = PostScore(15, 700);
    EXPECT_TRUE(Player::IsOffline());
    EXPECT_TRUE(offline.offline);
    EXPECT_FALSE(offline.answer.has_value());
    EXPECT_EQ(Tournament::ListStringIdTournamentToSend(), "12,15");
    EXPECT_EQ(PrefsStore::GetInt("SCOREBO_12_SCORE"), 500);
    EXPECT_TRUE(Warned("Player: score of tournament 12 kept to send later"));

    GoOnline();
    auto online = PostScore(20, 900);
    EXPECT_EQ(ScorePostIds(), (std::vector<int>{20, 12, 15}))
        << "the new score, then the pending ones in order";
    EXPECT_EQ(backend.MaxScorePostsAtOnce(), 1) << "each re-send waits for the one before";
    EXPECT_FALSE(Tournament::HasIDToSend());
    ASSERT_TRUE(online.answer.has_value());
    EXPECT_EQ(online.answer->tournament_id, 20) << "the screen gets the answer of the game just won";
    // A re-sent score stores its rank too, although the caller only gets the answer for tournament
    // 20.
    EXPECT_EQ(PrefsStore::GetInt("SCOREBO_15_RANK"), 3);
    EXPECT_TRUE(NoErrorLines());
}

// The answer is what the server gives to the re-sent score of tournament 12; staysPending tells
// whether that score is still queued afterwards.
struct RefusalCase {
    const char* name;
    testsupport::FakeBackend::Answer answer;
    bool staysPending;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class PendingRefusal : public PlayerBackendTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PendingRefusal, LeavesThePendingListOnlyWhenFinal) {
    MakePlayer();
    GoOffline();
    PostScore(12, 500);
    GoOnline();
    backend.SetScoreAnswer(12, GetParam().answer);
    PostScore(20, 900);
    EXPECT_EQ(Tournament::HasIDToSend(), GetParam().staysPending);
    // Tournament 12 is missing in all four cases: even an answer that carries a rank does not
    // count as accepted without its error member.
    EXPECT_EQ(Tournament::ListStringIdTournamentWithScore(), "20");
    if (!GetParam().staysPending)
        EXPECT_TRUE(Warned("Player: pending score of tournament 12 refused"));
    EXPECT_TRUE(NoErrorLines());

    // Sending again later repeats only what may still pass.
    PostScore(21, 900);
    // The offline post never arrived, so the server saw 20, 12 and 21. A score that stayed pending
    // follows 21 once more, which makes four.
    EXPECT_EQ(ScorePostIds().size(), GetParam().staysPending ? 4u : 3u);
}

// A refusal is final when a readable answer names an error, whether the status is 200 or 409. An
// error page or an answer without the error member leaves the question open, so the score is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, PendingRefusal,
    ::testing::Values(RefusalCase{"Forged", {200, R"({"tournament_id":12,"error":"bad_signature"})"}, false},
                      RefusalCase{"ClosedTournament", {409, R"({"error":"tournament_closed"})"}, false},
                      RefusalCase{"ServerFailing", {503, "<html>busy</html>"}, true},
                      RefusalCase{"NoErrorMember", {200, R"({"tournament_id":12,"rank":1})"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerBackendTest, AnAnswerWithoutErrorIsNoSuccess) {
    backend.SetScoreAnswer(7, {200, R"({"tournament_id":7,"rank":1,"score":900})"});
    MakePlayer();
    auto result = PostScore(7, 900);
    EXPECT_FALSE(result.Posted());
    ASSERT_TRUE(result.answer.has_value());
    // The error is optional, so an absent member can be told from an empty one. Status 200 with a
    // fitting id and score is not enough for Posted().
    EXPECT_FALSE(result.answer->error.has_value());
    EXPECT_FALSE(Tournament::HasIDWithScore());
    EXPECT_TRUE(Tournament::HasIDToSend()) << "not acknowledged: kept to send again";
    EXPECT_EQ(PrefsStore::GetInt("SCOREBO_7_SCORE"), 900) << "kept on the device";
    // The answer did carry a rank of 1; it must not be stored while the post is unacknowledged.
    EXPECT_FALSE(PrefsStore::HasKey("SCOREBO_7_RANK"));
}

// The score of each body in the given order, -1 where the member is missing.
std::vector<int> Scores(const std::vector<std::string>& bodies) {
    std::vector<int> scores;
    for (const auto& body : bodies)
        scores.push_back(nlohmann::json::parse(body).value("score", -1));
    return scores;
}

TEST_F(PlayerBackendTest, AnUnreadableAnswerKeepsTheScoreAndTheRetrySendsTheSamePost) {
    MakePlayer();
    // One page is no JSON at all, the other is JSON cut inside a member name. Both passes use
    // tournament 7, so the second also relies on the first having emptied the queue.
    for (const char* page :
         {"<html><body>503 Service Unavailable</body></html>", R"({"tournament_id":7,"ra)"}) {
        SCOPED_TRACE(page);
        backend.SetScoreAnswer(7, {503, page});
        auto failed = PostScore(7, 900, R"({"actions":[]})");
        EXPECT_FALSE(failed.Posted()) << "the screen offers its retry";
        EXPECT_FALSE(failed.offline);
        EXPECT_TRUE(Tournament::HasIDToSend()) << "kept until acknowledged";
        ASSERT_EQ(quillrun::ScoreClient::Pending().size(), 1u);

        backend.SetScoreAnswer(7, {200, ""});
        // Sends the very post that failed and does not build a new one. A new one could carry
        // another time stamp, and with it another signature.
        auto retry = quillrun::ScoreClient::Send(failed.sent);
        Await(retry);
        ASSERT_TRUE(retry.IsCompletedSuccessfully());
        EXPECT_TRUE(retry.Result().Posted());
        EXPECT_TRUE(quillrun::ScoreClient::Pending().empty());
        EXPECT_FALSE(Tournament::HasIDToSend());
        auto sent = server->Requests("/quillrun/tournament/score");
        ASSERT_GE(sent.size(), 2u);
        // The server keeps the requests of both passes, so the last two are the failed post and
        // the retry of the current pass.
        EXPECT_EQ(sent[sent.size() - 1].body, sent[sent.size() - 2].body) << "one try, one signature";
    }
    EXPECT_TRUE(NoErrorLines());
}

// The queue holds posts, not one score per tournament. When 14000 is accepted for tournament 12,
// the waiting 15750 of the same tournament must neither be dropped nor replaced.
TEST_F(PlayerBackendTest, EveryUnacknowledgedPostOfATournamentIsDelivered) {
    MakePlayer();
    GoOffline();
    PostScore(12, 15750);
    GoOnline();
    auto online = PostScore(12, 14000);
    EXPECT_TRUE(online.Posted());
    std::vector<std::string> bodies;
    for (const auto& seen : server->Requests("/quillrun/tournament/score"))
        bodies.push_back(seen.body);
    EXPECT_EQ(Scores(bodies), (std::vector<int>{14000, 15750}))
        << "the offline win is not overwritten by the later post";
    EXPECT_TRUE(quillrun::ScoreClient::Pending().empty());
    EXPECT_FALSE(Tournament::HasIDToSend());
}

TEST_F(PlayerBackendTest, APostInFlightIsKeptAcrossAKill) {
    backend.SetScoreAnswer(7, {200, ""});
    MakePlayer();
    (void)quillrun::ScoreClient::SendScore(7, 900, R"({"actions":[]})");
    // The process dies before any answer: the store as the disk holds it, opened again.
    engine::PrefsStore::Close();
    // No frame has run since the send, so the post must have been queued before SendScore
    // returned. Pending() has to find it, moves included, with the reopened file.
    ASSERT_TRUE(engine::PrefsStore::Open(dir.File("prefs.db")));
    auto pending = quillrun::ScoreClient::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].score, 900);
    EXPECT_EQ(pending[0].moves.value_or(""), R"({"actions":[]})");
    EXPECT_EQ(Tournament::ListStringIdTournamentToSend(), "7");
}

TEST_F(PlayerBackendTest, ARewardIsClaimedOnceAndSigned) {
    auto& player = MakePlayer();
    Await(player.ClaimReward(7, 900));
    EXPECT_TRUE(Player::CurrentClaimSucceeded());
    auto body = nlohmann::ordered_json::parse(server->Requests("/quillrun/tournament/reward").at(0).body);
    // Comparing the dumps fixes both the members and their order. The 900 coins are covered by the
    // signature but are not a member of the body.
    EXPECT_EQ(body.dump(), nlohmann::ordered_json(
                               {{"user_uuid", "uuid-ann"},
                                {"tournament_id", 7},
                                {"error", ""},
                                {"signature", quillrun::Crypto::Signature("uuid-ann-7-claim-devkey-900")}})
                               .dump());
    Await(player.ClaimReward(7, 900));
    // Done only says that the claim has ended; whether it paid is told by CurrentClaimSucceeded.
    EXPECT_TRUE(Player::CurrentClaimDone());
    EXPECT_FALSE(Player::CurrentClaimSucceeded()) << "a second claim pays nothing";
    EXPECT_EQ(Player::CurrentClaim()->error, "already_claimed");
}

TEST_F(PlayerBackendTest, AnErrorPageIsNoClaim) {
    // The body parses and names no error, so the status alone has to turn the claim into a
    // refusal.
    backend.SetClaimAnswer({503, "{}"});
    auto& player = MakePlayer();
    Await(player.ClaimReward(7, 900));
    EXPECT_TRUE(Player::CurrentClaimDone());
    ASSERT_TRUE(Player::CurrentClaim().has_value());
    EXPECT_EQ(Player::CurrentClaim()->error, "HTTP status 503") << "a body without error is no success";
    EXPECT_FALSE(Player::CurrentClaimSucceeded());
    EXPECT_TRUE(Warned("Player: reward of tournament 7 refused: HTTP status 503"));

    // The second claim gets no answer at all and must not count as a success either.
    GoOffline();
    Await(player.ClaimReward(7, 900));
    EXPECT_TRUE(Player::IsOffline());
    EXPECT_FALSE(Player::CurrentClaimSucceeded());
    EXPECT_TRUE(NoErrorLines());
}

}  // namespace
