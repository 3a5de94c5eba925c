// Player's exchanges with the backend: account creation, word reports, reward claims (score
// posts are ScoreClient's). Being offline or meeting a failing server is a normal state:
// it is logged as a warning and the game plays on.

#include "engine/core/Log.hpp"
#include "engine/http/Http.hpp"
#include "engine/json/JsonBinder.hpp"
#include "player/Deployment.hpp"
#include "player/Player.hpp"
#include "player/backend/OneAtATime.hpp"

namespace quillrun {

namespace {

constexpr std::string_view kUserPath = "/quillrun/user";
constexpr std::string_view kRewardPath = "/quillrun/tournament/reward";
constexpr std::string_view kWordReportPath = "/quillrun/word-report";

// One send of the kept reports at a time; a call meanwhile asks the running one to look again.
OneAtATime& Sending() {
    static OneAtATime sending;
    return sending;
}

enum class ReportOutcome { Acknowledged, Dropped, Kept };

}  // namespace

engine::Task<void> Player::LaunchCreateUser(std::string name, int avatarId) {
    return StartRoutine([name = std::move(name), avatarId]() -> engine::Task<void> {
        quillrun::PlayerData request;
        request.username = name;
        request.avatar_id = avatarId;
        // An empty name is still sent, unsigned: the backend answers invalid_username.
        request.CalculateSingature();
        auto response =
            co_await engine::Http::Current().PostJson(Deployment::ApiUrl(kUserPath), request.ToJson());
        if (response.NoConnection()) {
            PlayerData().reset();
            engine::Log::Warningf("Player: account not created, server not reached: {}", response.error);
            co_return;
        }
        auto answer = engine::JsonBinder::Read<quillrun::PlayerData>(response.body, engine::JsonNames::Exact);
        if (!answer) {
            PlayerData().reset();
            engine::Log::Warningf(
                "Player: account answer unreadable ({}): {}",
                response.ErrorStatus() ? response.error : "status " + std::to_string(response.status),
                answer.Error());
            co_return;
        }
        PlayerData() = answer.Value();
        const auto& account = answer.Value();
        // Only an account is stored: an error answer must not leave a name that makes the
        // player look signed up.
        bool isAccount = response.Answered() && (!account.error || account.error->empty()) && account.uuid &&
                         !account.uuid->empty() && account.username && !account.username->empty();
        if (isAccount) {
            quillrun::PlayerData::Save(account);
            engine::Log::Debugf("Player: account {} created", account.username.value_or(""));
        } else {
            engine::Log::Warningf("Player: account not created: {}",
                                  account.error && !account.error->empty() ? *account.error : response.error);
        }
    });
}

bool Player::ReportWord(const WordReport& report) {
    // A store that cannot write now keeps the report in memory and writes it with the rest later.
    if (!WordReport::Keep(report))
        engine::Log::Warningf("Player: word report {} not yet on disk, the store refused the write",
                              report.word);
    (void)SendWordReports();
    return true;
}

engine::Task<void> Player::SendWordReports() {
    return StartRoutine([this]() -> engine::Task<void> { co_await SendPendingReports(); });
}

namespace {

engine::Task<ReportOutcome> PostWordReport(const WordReport& report) {
    auto response =
        co_await engine::Http::Current().PostJson(Deployment::ApiUrl(kWordReportPath), report.ToJson());
    Player::SetIsOffline(response.NoConnection());
    if (response.NoConnection()) {
        engine::Log::Warningf("Player: word report {} kept to send later, server not reached: {}",
                              report.word, response.error);
        co_return ReportOutcome::Kept;
    }
    WordReport answer;
    std::string readError;
    bool read = WordReport::FromJson(response.body, answer, readError);
    if (read && response.Answered() && answer.error && answer.error->empty() &&
        answer.report_id == report.report_id) {
        engine::Log::Debugf("Player: word report {} sent", report.word);
        co_return ReportOutcome::Acknowledged;
    }
    // The backend read the report and said no: sending it again cannot change that.
    bool refused = response.ErrorStatus()
                       ? response.status < 500 && response.status != 408 && response.status != 429
                       : read && answer.error && !answer.error->empty();
    std::string why = read && answer.error && !answer.error->empty() ? *answer.error
                      : response.ErrorStatus()                       ? response.error
                      : read                                         ? "answer without an acknowledgement"
                                                                     : readError;
    if (refused) {
        engine::Log::Warningf("Player: word report {} refused ({}), no longer sent", report.word, why);
        co_return ReportOutcome::Dropped;
    }
    engine::Log::Warningf("Player: word report {} kept to send later: {}", report.word, why);
    co_return ReportOutcome::Kept;
}

}  // namespace

engine::Task<void> Player::SendPendingReports() {
    co_await RunOneAtATime(Sending(), []() -> engine::Task<bool> {
        for (const WordReport& report : WordReport::Pending()) {
            ReportOutcome outcome = co_await PostWordReport(report);
            if (outcome == ReportOutcome::Kept)
                co_return false;
            WordReport::Forget(report.report_id);
        }
        co_return true;
    });
}

engine::Task<void> Player::ClaimReward(int tournamentId, int score) {
    return StartRoutine([tournamentId, score]() -> engine::Task<void> {
        ClaimRewardBO claim(quillrun::PlayerData::Uuid(), tournamentId);
        claim.CalculateSignature(score);
        SetCurrentClaimDone(false);
        CurrentClaim().reset();
        auto response =
            co_await engine::Http::Current().PostJson(Deployment::ApiUrl(kRewardPath), claim.ToJson());
        // A refusal's error reaches the card; an error page whose body lacks "error" must not
        // read as a claim without one, so it carries the status instead.
        if (response.Answered() || response.ErrorStatus()) {
            ClaimRewardBO answer;
            std::string readError;
            if (ClaimRewardBO::FromJson(response.body, answer, readError)) {
                if (response.ErrorStatus() && (!answer.error || answer.error->empty()))
                    answer.error = response.error;
                CurrentClaim() = std::move(answer);
            } else {
                engine::Log::Warningf(
                    "Player: reward of tournament {} not claimed ({}): answer unreadable: {}", tournamentId,
                    response.Answered() ? "answered" : response.error, readError);
            }
        } else {
            engine::Log::Warningf("Player: reward of tournament {} not claimed: {}", tournamentId,
                                  response.error);
        }
        if (CurrentClaim() && CurrentClaim()->error && !CurrentClaim()->error->empty()) {
            engine::Log::Warningf("Player: reward of tournament {} refused: {}", tournamentId,
                                  *CurrentClaim()->error);
        }
        SetIsOffline(response.NoConnection());
        SetCurrentClaimDone(true);
    });
}

}  // namespace quillrun
