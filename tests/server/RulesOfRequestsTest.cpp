// The server's pure rules: signed texts and their digests, player names, request bodies, prizes and
// the command line.
#include <gtest/gtest.h>

#include "server/JsonBody.hpp"
#include "server/NameRules.hpp"
#include "server/ServerOptions.hpp"
#include "server/Signatures.hpp"
#include "server/TournamentRecord.hpp"
#include "settings/DeploymentSettings.hpp"

using namespace quillrun;
using namespace quillrun::server;

namespace {

// Checks the server's rules by calling them in-process, with no server or database running. Most
// groups are tables: a case struct holds an input and its expected result, a parameterized test
// applies one function to it, and the case name becomes part of the test name. The settings built
// here feed the signed texts, so the expected digests depend on these values. For request bodies
// and command lines, a refusal must also carry an explanation.
DeploymentSettings Dev() {
    DeploymentSettings s;
    s.account_salt = "-acct-dev-key-";
    s.score_salt = "-score-dev-secret-";
    s.claim_salt = "-claim-devkey-";
    s.no_uuid_placeholder = "NA";
    return s;
}

struct DigestCase {
    const char* name;
    std::string signedText;
    const char* expected;  // computed with sha256sum
};

class SignatureDigest : public testing::TestWithParam<DigestCase> {};

// The expected digest is a fixed literal, not the result of a second call, so a changed field
// order, separator or salt in the signed text shows up as a mismatch.
TEST_P(SignatureDigest, MatchesTheHandComputedDigest) {
    EXPECT_EQ(Sha256Hex(GetParam().signedText), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, SignatureDigest,
    testing::Values(DigestCase{"account_without_uuid", AccountSignedText(Dev(), "", "Alice", 7),
                               "52e8318a68bbf98c566d7de7c2936ef3fc596e41261d2089be21c97a407fde76"},
                    DigestCase{"account_empty_name", AccountSignedText(Dev(), "", "", 0),
                               "f221f39281bc8695bdaab88dbbc53e6dfc34501418791a5cd5b0ff149e6ef7dc"},
                    DigestCase{"score", ScoreSignedText(Dev(), "abc-123", 500, 3, 1700000000),
                               "6200fbfff8a89c4120a8c471513a708799c7f7642db851fd038a073d11abe979"},
                    DigestCase{"score_negative_numbers", ScoreSignedText(Dev(), "abc-123", -5, 3, -1),
                               "fbfc99d09db7321c344b315591b345d331907a06edefc249b3fa3998db47e43f"},
                    DigestCase{"claim", ClaimSignedText(Dev(), "abc-123", 3, 500),
                               "5f394c4a3374bb6b2493477f74e1ed851f9d0f5b6517d7989f42f1c41903fbf3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignatureMatches, RefusesAnyDifferenceIncludingCaseAndLength) {
    std::string good = Sha256Hex("x");
    EXPECT_TRUE(SignatureMatches(good, good));
    std::string upper = good;
    for (char& c : upper) {
        // toupper is undefined for a negative char, hence the detour through unsigned char. The
        // digest of x contains letters, so the uppercase copy really differs.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_FALSE(SignatureMatches(upper, good));
    // A SHA-256 digest is 64 hex digits, so this is a correct prefix one digit short; a comparison
    // that stopped at the shorter length would accept it.
    EXPECT_FALSE(SignatureMatches(good.substr(0, 63), good));
    EXPECT_FALSE(SignatureMatches("", good));
    std::string lastDigit = good;
    // Picks a digit sure to differ: 0 becomes 1 and anything else becomes 0. Only the last
    // position is wrong, so a comparison must reach the end to notice.
    lastDigit.back() = lastDigit.back() == '0' ? '1' : '0';
    EXPECT_FALSE(SignatureMatches(lastDigit, good));
}

struct NameCase {
    const char* name;
    std::string username;
    std::optional<std::string> key;
};

class UsernameRules : public testing::TestWithParam<NameCase> {};

TEST_P(UsernameRules, KeyOrRefusal) {
    EXPECT_EQ(UsernameKey(GetParam().username), GetParam().key);
}

// Folding changes case but keeps accents: bytes C3 89 become C3 A9. Sixteen characters pass and
// seventeen do not. The control case states its length, 5, because a plain literal would end at
// the NUL and be refused as the two-character ab instead. The last three cases hold a cut-off
// sequence, an overlong encoding of a slash, and a valid four-byte character that the rules still
// refuse.
INSTANTIATE_TEST_SUITE_P(Names, UsernameRules,
                         testing::Values(NameCase{"plain", "Alice", "alice"},
                                         NameCase{"digits_and_marks", "bob_42-x.y", "bob_42-x.y"},
                                         NameCase{"accented_folds", "\xC3\x89lodie", "\xC3\xA9lodie"},
                                         NameCase{"inner_space", "Jo Ann", "jo ann"},
                                         NameCase{"empty", "", std::nullopt},
                                         NameCase{"two_chars", "ab", std::nullopt},
                                         NameCase{"sixteen_chars", "abcdefghijklmnop", "abcdefghijklmnop"},
                                         NameCase{"seventeen_chars", "abcdefghijklmnopq", std::nullopt},
                                         NameCase{"markup", "a<b>c", std::nullopt},
                                         NameCase{"leading_space", " abc", std::nullopt},
                                         NameCase{"double_space", "ab  cd", std::nullopt},
                                         NameCase{"control", std::string("ab\0cd", 5), std::nullopt},
                                         NameCase{"broken_utf8", "ab\xC3", std::nullopt},
                                         NameCase{"overlong_utf8", "ab\xC0\xAF", std::nullopt},
                                         NameCase{"emoji", "ab\xF0\x9F\x98\x80", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BodyCase {
    const char* name;
    std::string body;
    bool parses;
};

class RequestBodies : public testing::TestWithParam<BodyCase> {};

TEST_P(RequestBodies, OnlyShallowObjectsParse) {
    std::string reason;
    auto json = ParseBody(GetParam().body, &reason);
    EXPECT_EQ(json.has_value(), GetParam().parses) << reason;
    if (!GetParam().parses) {
        EXPECT_FALSE(reason.empty());
    }
}

// The outer object counts as level one: with 15 nested arrays the depth is 16 and parses, with 16
// it is 17 and fails. The depth_16 case has an array as its root, so it is refused at a depth an
// object may have. Brackets inside a string do not count, even after an escaped quote. The
// too_large body is the limit plus 8 bytes of JSON around the filler.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RequestBodies,
    testing::Values(
        BodyCase{"object", R"({"a":1})", true}, BodyCase{"array", "[1]", false},
        BodyCase{"number", "5", false}, BodyCase{"not_json", "hello", false}, BodyCase{"empty", "", false},
        BodyCase{"depth_16", std::string(15, '[') + "{}" + std::string(15, ']'), false},
        BodyCase{"object_depth_16", "{\"a\":" + std::string(15, '[') + std::string(15, ']') + "}", true},
        BodyCase{"object_depth_17", "{\"a\":" + std::string(16, '[') + std::string(16, ']') + "}", false},
        BodyCase{"brackets_inside_strings", "{\"a\":\"" + std::string(100, '[') + "\"}", true},
        BodyCase{"escaped_quote", R"({"a":"\"[[[[[[[[[[[[[[[[[[[[[[[[["})", true},
        BodyCase{"too_large", "{\"a\":\"" + std::string(kMaxBodyBytes, 'x') + "\"}", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestMembers, WrongTypesAndWideNumbersAreRefused) {
    auto body = nlohmann::ordered_json::parse(
        R"({"s":"x","i":5,"f":1.5,"big":4294967296,"neg":-2147483648,"str_num":"5","b":true})");
    std::string reason, s;
    // The variable is 64 bits wide, yet big, which is 2 to the 32nd, must be refused while neg,
    // the lowest 32-bit value, passes: the accepted range is narrower than the type that carries
    // it.
    std::int64_t i = 0;
    EXPECT_TRUE(ReadInt(body, "i", i, true, &reason));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(ReadInt(body, "neg", i, true, &reason));
    EXPECT_FALSE(ReadInt(body, "f", i, true, &reason));
    EXPECT_FALSE(ReadInt(body, "big", i, true, &reason));
    EXPECT_FALSE(ReadInt(body, "str_num", i, true, &reason));
    EXPECT_FALSE(ReadInt(body, "b", i, true, &reason));
    EXPECT_FALSE(ReadString(body, "i", s, true, &reason));
    EXPECT_FALSE(ReadString(body, "absent", s, true, &reason));
    // The flag after the output says whether the member must exist; an absent one is an error only
    // when it is true.
    EXPECT_TRUE(ReadString(body, "absent", s, false, &reason));
}

TEST(Prizes, BandsFollowTheEntryCost) {
    // Both edges of the wider bands are listed: 4 to 10, 11 to 25 and 26 to 50. With a cost of 50
    // the prizes are 10, 8, 5, 4, 3 and 2 times that cost, and the ranks 0 and 51 on either side
    // get nothing.
    const std::pair<std::int64_t, std::int64_t> table[] = {{1, 500},  {2, 400},  {3, 250},  {4, 200},
                                                           {10, 200}, {11, 150}, {25, 150}, {26, 100},
                                                           {50, 100}, {51, 0},   {0, 0}};
    for (auto [rank, prize] : table) {
        EXPECT_EQ(PrizeForRank(rank, 50), prize) << "rank " << rank;
    }
}

TEST(TournamentRecords, MembersMatchWithoutCaseAndServerMembersAreDropped) {
    std::string reason;
    auto t = ParseTournamentRecord(nlohmann::ordered_json::parse(
                                       R"({"tournament_id":12,"START_DATE":100,"End_date":200,"Closed":1,
                                           "Ranking":[{"U":"x"}],"Card_count":30})"),
                                   &reason);
    ASSERT_TRUE(t) << reason;
    EXPECT_EQ(t->id, 12);
    // The record names no cost, so 50 is the default.
    EXPECT_EQ(t->coinCost, 50);
    // Closed and Ranking were in the input; dropping them keeps a submitted record from setting
    // the tournament's state or standings.
    EXPECT_FALSE(t->record.contains("Closed"));
    EXPECT_FALSE(t->record.contains("Ranking"));
    EXPECT_EQ(t->record["Card_count"], 30);
    // A start equal to the end leaves an empty window and is refused; the next record has a valid
    // window but gives its id as a string.
    EXPECT_FALSE(ParseTournamentRecord(
        nlohmann::ordered_json::parse(R"({"Tournament_id":1,"Start_date":5,"End_date":5})"), &reason));
    EXPECT_FALSE(ParseTournamentRecord(
        nlohmann::ordered_json::parse(R"({"Tournament_id":"1","Start_date":1,"End_date":5})"), &reason));
    // Word values the game would read otherwise than the server.
    for (const char* values :
         {R"("250")", R"([0,0,"250"])", R"([0,0,250,500,1000,2000,3000,4000,5000,10000,1])"}) {
        // The three values are a bare string, a string among numbers, and an eleven-entry list
        // that falls from 10000 to 1.
        EXPECT_FALSE(ParseTournamentRecord(
            nlohmann::ordered_json::parse(
                std::string(R"({"Tournament_id":1,"Start_date":1,"End_date":5,"Word_values":)") + values +
                "}"),
            &reason))
            << values;
    }
    EXPECT_TRUE(ParseTournamentRecord(
        nlohmann::ordered_json::parse(
            R"({"Tournament_id":1,"Start_date":1,"End_date":5,"Word_values":[0,0,300]})"),
        &reason))
        << reason;
}

struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    bool ok;
};

class CommandLine : public testing::TestWithParam<OptionsCase> {};

TEST_P(CommandLine, AcceptsOnlyTheDocumentedForms) {
    ParsedOptions parsed = ParseServerOptions(GetParam().args);
    EXPECT_EQ(parsed.options.has_value(), GetParam().ok) << parsed.error;
    if (!GetParam().ok) {
        // The error holds no line break, not even a final one, so a caller can print it as one
        // line.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
        EXPECT_FALSE(parsed.error.empty());
    }
}

// The arguments start after the program name. A missing certificate is refused, while settings,
// listen, database and threads may be left out, and help stands alone. Port 70000 exceeds the
// 16-bit maximum of 65535. The admin form refuses listen, accepts database before its command, and
// needs both a code and a number for add-voucher.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLine,
    testing::Values(
        OptionsCase{"full",
                    {"--settings", "s.json", "--listen", "127.0.0.1:9", "--cert", "c", "--key", "k",
                     "--database", "postgresql://u@h/db", "--static", "d", "--threads", "3"},
                    true},
        OptionsCase{"defaults", {"--cert", "c", "--key", "k", "--static", "d"}, true},
        OptionsCase{"help", {"--help"}, true}, OptionsCase{"no_cert", {"--key", "k", "--static", "d"}, false},
        OptionsCase{
            "bad_listen", {"--listen", "nowhere", "--cert", "c", "--key", "k", "--static", "d"}, false},
        OptionsCase{"bad_port", {"--listen", "h:70000", "--cert", "c", "--key", "k", "--static", "d"}, false},
        OptionsCase{
            "bad_database", {"--database", "mysql://x", "--cert", "c", "--key", "k", "--static", "d"}, false},
        OptionsCase{"threads_zero", {"--threads", "0", "--cert", "c", "--key", "k", "--static", "d"}, false},
        OptionsCase{"missing_value", {"--cert"}, false}, OptionsCase{"unknown", {"--verbose"}, false},
        OptionsCase{"admin_list", {"admin", "--database", "sqlite:x.db", "list"}, true},
        OptionsCase{"admin_voucher", {"admin", "add-voucher", "CODE", "5"}, true},
        OptionsCase{"admin_voucher_short", {"admin", "add-voucher", "CODE"}, false},
        OptionsCase{"admin_unknown", {"admin", "drop-everything"}, false},
        OptionsCase{"admin_no_command", {"admin", "--database", "sqlite:x.db"}, false},
        OptionsCase{"admin_no_listen", {"admin", "--listen", "h:1", "list"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
