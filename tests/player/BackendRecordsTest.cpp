/*
 * Pins down the records exchanged with the backend: the text each one signs, the JSON it sends,
 * and the copy of a score kept in the store. Most tests run on a fixture that supplies a store and
 * deployment settings, since the signed texts contain salts from those settings. No server is
 * involved; the records are built, signed, serialised, saved and read back directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.hpp"
#include "player/ClaimRewardBO.hpp"
#include "player/Crypto.hpp"
#include "player/Deployment.hpp"
#include "player/PlayerData.hpp"
#include "player/ScoreBO.hpp"
#include "tests/catalogue/PrefsFixture.hpp"
#include "tests/player/BackendFixture.hpp"

namespace {

using engine::PrefsStore;
using quillrun::ClaimRewardBO;
using quillrun::Crypto;
using quillrun::PlayerData;
using quillrun::ScoreBO;

class BackendRecords : public testsupport::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // The host is never contacted here; the settings are needed for their salts and the
        // placeholder used without a uuid.
        quillrun::Deployment::Set(testsupport::BackendFixture::SettingsFor("api.test"));
    }
    void TearDown() override {
        quillrun::Deployment::Reset();
        PrefsFixture::TearDown();
    }
};

std::vector<std::string> MemberNames(const std::string& body) {
    std::vector<std::string> names;
    // ordered_json keeps the members as they stand in the text; plain json would sort them by name
    // and hide a change of order.
    auto document = nlohmann::ordered_json::parse(body);
    for (auto& [name, value] : document.items())
        names.push_back(name);
    return names;
}

TEST(Crypto, DigestsAreUpperHexAndSignaturesLower) {
    EXPECT_EQ(Crypto::ComputeSHA256Hash("abc"),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(Crypto::Signature(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// Expected digests computed by hand with sha256sum over the signed texts.
TEST_F(BackendRecords, SignaturesFollowEachRecipe) {
    PlayerData account;
    account.username = "ann";
    account.avatar_id = 3;
    EXPECT_EQ(account.SignatureBeforeComputation(), "NA-acct-dev-key-ann-3")
        << "no uuid signs the placeholder";
    ASSERT_TRUE(account.CalculateSingature());
    EXPECT_EQ(account.signature, "dd26726290e10ee1e25c5cb98f73183c1ad615a6d0ef3fa06a37e1ce581dbf6c");
    // Setting a field leaves the old signature in place, so the record has to be signed again
    // after the uuid changes.
    account.uuid = "uu-9";
    account.CalculateSingature();
    EXPECT_EQ(account.signature, "6cfa66ed50a7b2bda51561be95fcc9ad0a41cb962c914a83b072900069dad322");

    // The constructor signs the record itself, so the signature is checked without a call to sign.
    // The score comes before the tournament id in the signed text: 900, then 7.
    ScoreBO score("u-1", 7, 900, 1700000000);
    EXPECT_EQ(score.SignatureBeforeComputation(), "u-1-900-7-score-dev-secret-1700000000");
    EXPECT_EQ(score.signature, "765d553e370244b7c696b8ec6dc9565e37482c7c123978bbfdfffd1fb752753f");

    // The claim's order differs from the score's: the tournament id comes before the salt and the
    // score comes last. The score is passed in because the claim's JSON has no member for it.
    ClaimRewardBO claim("u-1", 7);
    EXPECT_EQ(claim.SignatureBeforeComputation(900), "u-1-7-claim-devkey-900");
    claim.CalculateSignature(900);
    EXPECT_EQ(claim.signature, "f8c5db417314e00df5cb3a08f10aa42dcccc9b4bce756c5230916af69b6842b5");
}

TEST_F(BackendRecords, BodiesKeepTheirMembersInOrder) {
    PlayerData create;
    create.username = "ann";
    create.avatar_id = 3;
    create.CalculateSingature();
    // The uuid and error members are left out while unset, so a new account sends only three
    // members.
    EXPECT_EQ(MemberNames(create.ToJson()), (std::vector<std::string>{"username", "avatar_id", "signature"}));

    PlayerData unnamed;
    unnamed.username = "";
    // An empty username cannot be signed: the call returns false and the signature stays empty.
    EXPECT_FALSE(unnamed.CalculateSingature());
    EXPECT_EQ(unnamed.ToJson(), R"({"username":"","avatar_id":0,"signature":""})");

    PlayerData failed;
    failed.error = "unknown";
    EXPECT_EQ(failed.ToJson(), R"({"username":"","avatar_id":0,"signature":"","error":"unknown"})")
        << "a non-empty error stays";

    ScoreBO score("u-1", 7, 900, 1700000000);
    EXPECT_EQ(score.ToJson(),
              R"({"user_uuid":"u-1","uuid":"","tournament_id":7,"score":900,"ts":1700000000,)"
              R"("signature":"765d553e370244b7c696b8ec6dc9565e37482c7c123978bbfdfffd1fb752753f",)"
              R"("rank":0,"updated_at":0,"error":""})");
    // The move log is held as JSON text but sent as a real array, not as a quoted string. It
    // follows the nine members checked above, which makes ten.
    score.moves = R"([{"row":0}])";
    auto names = MemberNames(score.ToJson());
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "user_uuid");
    EXPECT_EQ(names.back(), "moves");
    EXPECT_EQ(nlohmann::json::parse(score.ToJson())["moves"], nlohmann::json::parse(R"([{"row":0}])"));

    ClaimRewardBO claim("u-1", 7);
    EXPECT_EQ(claim.ToJson(), R"({"user_uuid":"u-1","tournament_id":7,"error":"","signature":""})");
    claim.CalculateSignature(900);
    EXPECT_EQ(MemberNames(claim.ToJson()),
              (std::vector<std::string>{"user_uuid", "tournament_id", "error", "signature"}))
        << "signing changes no member";
}

TEST_F(BackendRecords, StoredCopiesAreKeyedByTournament) {
    ScoreBO posted("u-1", 12, 900, 1700000000);
    posted.moves = "[1,2]";
    posted.SaveFromLocal();
    EXPECT_EQ(PrefsStore::GetString("SCOREBO_12_UUID"), "u-1");
    EXPECT_EQ(PrefsStore::GetInt("SCOREBO_12_SCORE"), 900);
    EXPECT_EQ(PrefsStore::GetInt("SCOREBO_12_TIMESTAMP"), 1700000000);
    // Saving the local score writes no rank, since only the backend's answer brings one.
    EXPECT_FALSE(PrefsStore::HasKey("SCOREBO_12_RANK"));

    ScoreBO answer;
    answer.tournament_id = 12;
    // The answer names the player in uuid and user_uuid is not set here, yet the stored copy below
    // has "u-1" in both.
    answer.uuid = "u-1";
    answer.score = 950;
    answer.updated_at = 1700000100;
    answer.rank = 4;
    answer.SaveFromBack();
    ScoreBO stored(12);
    EXPECT_EQ(stored.user_uuid, "u-1");
    EXPECT_EQ(stored.uuid, "u-1");
    EXPECT_EQ(stored.score, 950);
    // The answer's updated_at becomes the stored ts, so 1700000100 replaces the posted 1700000000.
    EXPECT_EQ(stored.ts, 1700000100);
    EXPECT_EQ(stored.updated_at, 1700000100);
    EXPECT_EQ(stored.rank, 4);
    EXPECT_EQ(stored.moves, "[1,2]") << "a re-send carries the move log";
    // The signature matches the stored values, score 950 and the new time, so it is not the one
    // made for the posted 900.
    EXPECT_EQ(stored.signature, Crypto::Signature("u-1-950-12-score-dev-secret-1700000100"));

    // Reading a tournament that was never saved gives an empty user and a score of 0, unlike a
    // fresh record, whose score is 32000 in the next test.
    ScoreBO absent(40);
    EXPECT_EQ(absent.user_uuid, "");
    EXPECT_EQ(absent.score, 0);
}

TEST(BackendAnswers, AbsentMembersKeepNewRecordValues) {
    ScoreBO answer;
    std::string error;
    // Parsing succeeds although most members are missing; they keep the defaults of a new record.
    ASSERT_TRUE(ScoreBO::FromJson(R"({"tournament_id":5,"rank":2,"Error":""})", answer, error)) << error;
    EXPECT_FALSE(answer.error.has_value()) << "names match exactly: Error is not error";
    EXPECT_EQ(answer.score, 32000);
    EXPECT_EQ(answer.user_uuid, ScoreBO::kPlaceholderUuid);
    EXPECT_FALSE(ScoreBO::FromJson("<html>502</html>", answer, error));
}

}  // namespace
