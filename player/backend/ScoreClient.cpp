#include "player/backend/ScoreClient.hpp"

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/http/Http.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Deployment.hpp"
#include "player/Player.hpp"
#include "player/backend/OneAtATime.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {

namespace {

constexpr std::string_view kScorePath = "/quillrun/tournament/score";

int NowSeconds() {
    auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return static_cast<int>(static_cast<std::uint32_t>(seconds));
}

// A refusal that sending again cannot change: the server read the score and said no. A
// failing server (5xx), a time-out answer or throttling may pass, so those stay pending.
bool RefusedForGood(const engine::HttpResponse& response, const ScoreBO* answer) {
    if (response.ErrorStatus())
        return response.status < 500 && response.status != 408 && response.status != 429;
    return answer && answer->error && !answer->error->empty();
}

// One post: the same player, tournament, score, time and signature is the same post, whatever
// else its text holds.
bool SamePost(const ScoreBO& a, const ScoreBO& b) {
    return a.user_uuid == b.user_uuid && a.tournament_id == b.tournament_id && a.score == b.score &&
           a.ts == b.ts && a.signature == b.signature;
}

// A kept body read back: its nine members and its move log.
std::optional<ScoreBO> FromBody(const std::string& body) {
    ScoreBO post;
    std::string error;
    if (!ScoreBO::FromJson(body, post, error))
        return std::nullopt;
    const auto json = nlohmann::ordered_json::parse(body, nullptr, false);
    if (json.is_object()) {
        if (auto moves = json.find("moves"); moves != json.end())
            post.moves = moves->dump();
    }
    return post;
}

std::vector<std::string> KeptBodies() {
    const std::string text = engine::PrefsStore::GetString(ScoreClient::kPendingKey);
    std::vector<std::string> bodies;
    if (text.empty())
        return bodies;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        engine::Log::Warningf("ScoreClient: the kept score posts are damaged and cannot be sent again");
        return bodies;
    }
    for (const auto& body : json) {
        if (body.is_string())
            bodies.push_back(body.get<std::string>());
    }
    return bodies;
}

void StoreBodies(const std::vector<std::string>& bodies) {
    engine::PrefsStore::SetString(ScoreClient::kPendingKey,
                                  bodies.empty() ? "" : nlohmann::json(bodies).dump());
}

// Keeps a post, its stored copy and its tournament's place in the pending list together.
void Keep(const ScoreBO& post) {
    engine::PrefsStore::Transaction together;
    auto bodies = KeptBodies();
    bool kept = false;
    for (const auto& body : bodies) {
        auto other = FromBody(body);
        kept = kept || (other && SamePost(*other, post));
    }
    if (!kept) {
        bodies.push_back(post.ToJson());
        StoreBodies(bodies);
    }
    post.SaveFromLocal();
    Tournament::AddIDinListToSend(post.tournament_id);
}

// Forgets an answered post; its tournament leaves the pending list with its last kept post.
void Forget(const ScoreBO& post) {
    engine::PrefsStore::Transaction together;
    auto bodies = KeptBodies();
    bool others = false;
    std::erase_if(bodies, [&](const std::string& body) {
        auto kept = FromBody(body);
        if (kept && SamePost(*kept, post))
            return true;
        others = others || (kept && kept->tournament_id == post.tournament_id);
        return false;
    });
    StoreBodies(bodies);
    if (!others)
        Tournament::RemoveIDinListToSend(post.tournament_id);
}

// The post belongs to the Player service's routines, so it ends with the service, not with the
// screen that awaits it.
template <typename Start>
auto OwnedByPlayer(Start&& start) {
    if (auto* player = Player::Instance())
        return player->StartRoutine(std::forward<Start>(start));
    return engine::LaunchUnowned(std::forward<Start>(start));
}

// One re-send of the pending posts at a time; a call meanwhile asks the running one to look again.
OneAtATime& ResendState() {
    static OneAtATime state;
    return state;
}

engine::Task<ScorePostResult> Post(ScoreBO post, bool principal) {
    ScorePostResult result;
    result.sent = post;
    Player::SetIsOffline(false);
    auto response = co_await engine::Http::Current().PostJson(Deployment::ApiUrl(kScorePath), post.ToJson());
    Player::SetIsOffline(response.NoConnection());
    result.offline = response.NoConnection();
    const int id = post.tournament_id;
    if (response.NoConnection()) {
        engine::Log::Warningf("Player: score of tournament {} kept to send later, server not reached: {}", id,
                              response.error);
        co_return result;
    }
    ScoreBO answer;
    std::string readError;
    if (!ScoreBO::FromJson(response.body, answer, readError)) {
        // An error page or a cut body says nothing of the score: it stays kept unless the
        // status says the server refused it.
        if (RefusedForGood(response, nullptr)) {
            Forget(post);
            result.outcome = ScorePostResult::Outcome::Refused;
            engine::Log::Warningf("Player: {}score of tournament {} refused ({}), no longer sent",
                                  principal ? "" : "pending ", id, response.error);
        } else {
            engine::Log::Warningf(
                "Player: score of tournament {} kept to send later, answer unreadable ({}): {}", id,
                response.ErrorStatus() ? response.error : "status " + std::to_string(response.status),
                readError);
        }
        co_return result;
    }
    result.answer = answer;
    if (response.Answered() && answer.error && answer.error->empty()) {
        {
            engine::PrefsStore::Transaction together;
            Forget(post);
            answer.SaveFromBack();
            Tournament::AddIDinListWithScore(id);
        }
        result.outcome = ScorePostResult::Outcome::Posted;
        engine::Log::Debugf("Player: score {} of tournament {} posted", post.score, id);
        if (principal) {
            // The server is reachable: what waited goes now, without holding this answer back.
            (void)ScoreClient::ResendPending();
            if (auto* player = Player::Instance())
                (void)player->SendWordReports();
        }
        co_return result;
    }
    post.SaveFromLocal();
    const std::string why = answer.error ? (answer.error->empty() ? response.error : *answer.error)
                                         : "answer without an error member";
    if (RefusedForGood(response, &answer)) {
        Forget(post);
        result.outcome = ScorePostResult::Outcome::Refused;
        engine::Log::Warningf("Player: {}score of tournament {} refused ({}), no longer sent",
                              principal ? "" : "pending ", id, why);
        co_return result;
    }
    engine::Log::Warningf("Player: score of tournament {} not accepted, kept to send later: {}", id, why);
    co_return result;
}

}  // namespace

engine::Task<ScorePostResult> ScoreClient::SendScore(int tournamentId, int score,
                                                     std::optional<std::string> moves) {
    ScoreBO post(PlayerData::Uuid(), tournamentId, score, NowSeconds());
    post.moves = std::move(moves);
    return Send(std::move(post));
}

engine::Task<ScorePostResult> ScoreClient::Send(ScoreBO post) {
    // Kept before the request leaves: from here on a kill loses nothing.
    Keep(post);
    return OwnedByPlayer(
        [post = std::move(post)]() -> engine::Task<ScorePostResult> { co_return co_await Post(post, true); });
}

engine::Task<void> ScoreClient::ResendPending() {
    return OwnedByPlayer([]() -> engine::Task<void> {
        co_await RunOneAtATime(ResendState(), []() -> engine::Task<bool> {
            for (ScoreBO& post : Pending())
                (void)co_await Post(std::move(post), false);
            co_return true;
        });
    });
}

bool ScoreClient::Resending() {
    return ResendState().running;
}

std::vector<ScoreBO> ScoreClient::Pending() {
    std::vector<ScoreBO> posts;
    for (const auto& body : KeptBodies()) {
        if (auto post = FromBody(body))
            posts.push_back(std::move(*post));
    }
    if (auto ids = Tournament::ListIntIdTournamentToSend()) {
        for (int id : *ids) {
            const bool kept = std::any_of(posts.begin(), posts.end(),
                                          [id](const ScoreBO& p) { return p.tournament_id == id; });
            if (!kept)
                posts.emplace_back(id);
        }
    }
    return posts;
}

}  // namespace quillrun
