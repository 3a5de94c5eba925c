// A remote change of the word values changes solo levels only: a tournament game is played on
// the backend's values, so an honest post is still verified.
#include <gtest/gtest.h>

#include "catalogue/GameLevel.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "dictionary/DictionaryHost.hpp"
#include "play/GameManager.hpp"
#include "server/ScoreVerifier.hpp"
#include "server/load/GreedyGame.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {
namespace {

using RemoteConfig = RemoteConfigService::RemoteConfig;
using Json = nlohmann::ordered_json;

const std::string kPlayer = "5b0c2a4e-1111-4222-8333-444455556666";

class TournamentWordValues : public ::testing::Test {
protected:
    void SetUp() override { DictionaryHost::Reset(); }
    void TearDown() override { RemoteConfig::ClearOverrides(); }

    // The same tournament as the game reads it from the document and as the backend holds it.
    static Tournament Published(const Json& record) {
        auto list = Tournament::ParseList(Json::array({record}).dump());
        EXPECT_TRUE(list.Ok());
        return list.Ok() && !list.Value().empty() ? list.Value()[0] : Tournament{};
    }
    static server::TournamentRecord Held(const Json& record) {
        std::string reason;
        auto held = server::ParseTournamentRecord(record, &reason);
        EXPECT_TRUE(held.has_value()) << reason;
        return held.value_or(server::TournamentRecord{});
    }
};

TEST_F(TournamentWordValues, ARemoteValueLeavesTournamentsOnTheBackendsValues) {
    const Json record = {{"Tournament_id", 31}, {"Start_date", 0},           {"End_date", 4102444800},
                         {"Card_count", 12},    {"Letter_count", 6},         {"Line_count", 3},
                         {"Free_try_count", 2}, {"Special_double_count", 1}, {"Special_more_card_count", 1}};
    RemoteConfig::Override("score_word_length_5", 1500);
    RemoteConfig::Override("score_word_length_6", 2600);
    EXPECT_EQ(GameLevel::WordsSizeReward()[4], 1500) << "solo levels keep the remote values";

    const Tournament published = Published(record);
    const server::TournamentRecord held = Held(record);
    EXPECT_EQ(published.End_date, 4102444800) << "dates past 2038 read whole";
    const rules::LevelRules played = GameManager::RulesOf(published);
    EXPECT_EQ(played, server::TournamentRules(held));

    // An honest game on the game's rules, posted: verified.
    auto words = server::TournamentWords("en-GB", played.rowLength);
    ASSERT_TRUE(words.has_value());
    rules::MoveLog log;
    int score = 0;
    std::string error;
    ASSERT_TRUE(server::PlayGreedyGame(played, *words, held.id, kPlayer, 1, log, score, error)) << error;
    EXPECT_EQ(server::ReplayMoves(server::MovesCheck{kPlayer, held, score, Json::parse(log.ToJson())}),
              server::MovesVerdict::Verified);

    // A tournament with its own values: both sides play them.
    Json own = record;
    own["Word_values"] = {0, 0, 300, 600, 1200, 2400};
    const rules::LevelRules ownRules = GameManager::RulesOf(Published(own));
    EXPECT_EQ(ownRules.slotRewards, (std::vector<int>{0, 0, 300, 600, 1200, 2400}));
    EXPECT_EQ(ownRules, server::TournamentRules(Held(own)));
}

}  // namespace
}  // namespace quillrun
