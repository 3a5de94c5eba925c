/*
 * Tests how the deployment settings are located, read and refused. Most cases begin with the valid
 * document from Good(), change one member or the file around it, and pass it to
 * ParseDeploymentSettings as text or to LoadDeploymentSettings as a file. Both return a
 * SettingsLoad that is true when the settings were accepted and otherwise carries an error text,
 * which the tests search for the reason.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "settings/DeploymentSettings.hpp"

namespace quillrun {
namespace {

// A smallest valid document: ca_file and the two flags are left out so that their defaults can be
// tested. The salts have the exact lengths required, dashes included: 1 + 12 + 1 = 14 for account
// and claim, 1 + 16 + 1 = 18 for score. A new required member must be added here, or the tests
// that expect success will fail.
nlohmann::json Good() {
    return {{"api_host", "api.example.test:8443"},
            {"static_host", "static.example.test"},
            {"origin_host", "origin.example.test"},
            {"web_host", "www.example.test"},
            {"account_salt", "-0123456789ab-"},
            {"score_salt", "-0123456789abcdef-"},
            {"claim_salt", "-abcdefghijkl-"},
            {"no_uuid_placeholder", "XX"},
            {"support_mail", "help@example.test"},
            {"ad_key", "k"},
            {"attribution_token", "t"}};
}

// With no path given, ResolveSettingsPath takes QUILLRUN_SETTINGS if it is set, so this test reads
// the shipped file only while that variable is unset.
TEST(DeploymentSettingsTest, ShippedDevelopmentSettingsAreValid) {
    const SettingsLoad load = LoadDeploymentSettings(ResolveSettingsPath(std::nullopt));
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.settings->account_salt.size(), 14u);
    EXPECT_EQ(load.settings->score_salt.size(), 18u);
    EXPECT_EQ(load.settings->claim_salt.size(), 14u);
}

TEST(DeploymentSettingsTest, ReadsEveryMemberAndDefaultsTheFlags) {
    const SettingsLoad load = ParseDeploymentSettings(Good().dump(), "s.json");
    ASSERT_TRUE(load) << load.error;
    const DeploymentSettings& s = *load.settings;
    EXPECT_EQ(s.api_host, "api.example.test:8443");
    EXPECT_EQ(s.score_salt, "-0123456789abcdef-");
    EXPECT_EQ(s.no_uuid_placeholder, "XX");
    EXPECT_TRUE(s.ca_file.empty());
    EXPECT_TRUE(s.require_moves);
    EXPECT_TRUE(s.accept_unsigned_claims);
}

// One change to the valid document and a part of the error it must cause. `name` becomes the
// test's name, so it may hold only letters and digits.
struct BadCase {
    const char* name;
    const char* member;
    nlohmann::json value;  // null removes the member
    const char* errorPart;
};

class DeploymentSettingsBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(DeploymentSettingsBadTest, RefusesWithOneLineNamingTheMember) {
    nlohmann::json doc = Good();
    if (GetParam().value.is_null())
        doc.erase(GetParam().member);
    else
        doc[GetParam().member] = GetParam().value;
    // "s.json" is just a label here; the document is passed as text and no such file is needed.
    const SettingsLoad load = ParseDeploymentSettings(doc.dump(), "s.json");
    ASSERT_FALSE(load);
    EXPECT_NE(load.error.find(GetParam().errorPart), std::string::npos) << load.error;
    // One line keeps the message usable as a single log entry.
    EXPECT_EQ(load.error.find('\n'), std::string::npos);
    // A refused salt is never repeated back.
    if (doc.contains(GetParam().member) && doc[GetParam().member].is_string())
        EXPECT_EQ(load.error.find(doc[GetParam().member].get<std::string>()), std::string::npos);
}

// Each case breaks one rule. "-short-" has 7 characters instead of 14, while "x0123456789abcdef-"
// has the right 18 and fails only because its first character is not a dash. The nullptr of the
// first case becomes a JSON null, which removes the member.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeploymentSettingsBadTest,
    ::testing::Values(BadCase{"MissingHost", "api_host", nullptr, "api_host is missing"},
                      BadCase{"HostWithPath", "static_host", "evil.test/x?", "static_host is not a host"},
                      BadCase{"HostWithScheme", "origin_host", "https://o.test", "origin_host is not a host"},
                      BadCase{"ShortAccountSalt", "account_salt", "-short-", "account_salt must be 14"},
                      BadCase{"ScoreSaltWithoutDash", "score_salt", "x0123456789abcdef-",
                              "score_salt must be 18"},
                      BadCase{"ClaimSaltNumber", "claim_salt", 5, "claim_salt is not a string"},
                      BadCase{"LongPlaceholder", "no_uuid_placeholder", "XYZ", "two characters"},
                      BadCase{"FlagAsText", "require_moves", "yes", "require_moves is not true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeploymentSettingsTest, RefusesNonObjectsAndDeepDocuments) {
    // The last text opens 1000 arrays and closes none, so the parser has to turn deep nesting into
    // an ordinary refusal. Only 20 characters of it are printed on failure.
    for (const std::string& text : {std::string("[]"), std::string("not json"), std::string(1000, '[')}) {
        EXPECT_FALSE(ParseDeploymentSettings(text, "s.json")) << text.substr(0, 20);
    }
}

TEST(DeploymentSettingsTest, FlagBeatsEnvironmentAndRelativeCaFollowsTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "quillrun-settings-test";
    std::filesystem::create_directories(dir);
    nlohmann::json doc = Good();
    doc["ca_file"] = "ca.pem";
    // The temporary stream closes at the end of this statement, so the file is complete when it is
    // loaded below.
    std::ofstream(dir / "s.json") << doc.dump();
    ::setenv("QUILLRUN_SETTINGS", "/nonexistent.json", 1);
    // The variable is set at this point, so the result shows that an explicit path wins over it.
    // The next line shows the variable being used when no path is given.
    EXPECT_EQ(ResolveSettingsPath(std::string((dir / "s.json").string())), dir / "s.json");
    EXPECT_EQ(ResolveSettingsPath(std::nullopt), "/nonexistent.json");
    ::unsetenv("QUILLRUN_SETTINGS");
    const SettingsLoad load = LoadDeploymentSettings(dir / "s.json");
    ASSERT_TRUE(load) << load.error;
    // "ca.pem" is joined to the folder of the settings file, not to the working directory of the
    // process.
    EXPECT_EQ(load.settings->ca_file, (dir / "ca.pem").string());
    // A folder in place of a file must be refused as well.
    EXPECT_FALSE(LoadDeploymentSettings(dir));
    std::filesystem::remove_all(dir);
}

TEST(DeploymentSettingsTest, AFileOverItsCapIsRefusedUnread) {
    const auto dir = std::filesystem::temp_directory_path() / "quillrun-settings-cap-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "s.json") << Good().dump();
    // Grows the file to 52,428,800 bytes, the added part reading as zeros. The error must speak of
    // the size: a parse error would mean the content had been read first.
    std::filesystem::resize_file(dir / "s.json", 50u * 1024 * 1024);
    const SettingsLoad load = LoadDeploymentSettings(dir / "s.json");
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find("larger than"), std::string::npos) << load.error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillrun
