/*
 * Builds the level catalogue at start-up, keeps its cached copy fresh, and assembles the
 * tournament list with the player's rewards. Initialize parses the cached or shipped text, starts
 * the refresh on the side, then loads the dictionary and announces the first level.
 * FetchTournaments downloads the list, then the rewards, then the rankings of rewarded tournaments
 * the list lacks, and publishes the ordered result. Tournament state sits in one function-local
 * static behind the static accessors, while rewards and task handles belong to the instance.
 * Fetches are coroutines, so anything shared may change across an await; they work on local copies
 * and test a stop flag after waiting.
 */
#include "catalogue/GameConfiguration.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/Device.hpp"
#include "engine/http/Http.hpp"
#include "engine/json/JsonBinder.hpp"
#include "engine/task/Awaitables.hpp"
#include "player/Deployment.hpp"
#include "player/PlayerData.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

namespace {

// Kept outside the service instance so the static accessors work without one. The running fetch
// holds a reference to it, so it is reset by assignment and never replaced by another object.
struct TournamentState {
    GameConfiguration::TournamentList tournaments;
    bool ready = false;
    bool offLine = false;
    int levelToAccess = GameConfiguration::kDefaultLevelToAccessTournament;
    GameConfiguration::Backoff backoff;
};

TournamentState& State() {
    static TournamentState state;
    return state;
}

// Draws from [0, 1) with a generator seeded once per process, so clients that lose the server
// together spread their retries.
double UniformDraw() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

// Replaces the first occurrence and returns the text unchanged when there is none:
// "tournament_{0}.json" with "31" gives "tournament_31.json".
std::string Replace(std::string text, std::string_view what, std::string_view with) {
    if (auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// Written beside the cache and renamed over it, synced first, so a crash or a full disk
// leaves either the old cache or the new one, never half of one.
bool WriteCacheFile(const std::filesystem::path& cache, const std::string& text, std::string& error) {
    // The temporary name is in the cache's own directory, which keeps the rename within one file
    // system, where it replaces the target in one step.
    auto temporary = cache;
    temporary += ".download";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temporary.string();
        return false;
    }
    std::size_t written = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. An error
    // or a zero count leaves `written` short, which the size test below turns into a failure.
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    bool ok = written == text.size() && ::fsync(fd) == 0;
    // close comes first in the expression so the descriptor is released even when writing or
    // syncing has already failed.
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temporary, cache, ec);
    // `ec` is still clear when the rename was skipped, hence both tests. Removing the temporary
    // reuses `ec` and its result is ignored; the old cache is untouched on this path.
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot write " + cache.string();
        return false;
    }
    return true;
}

// A copy of the reward without its embedded tournament, for the tournament that holds it
// (the embedded one would point back at its holder and never be freed).
Reward Detached(const Reward& reward) {
    // Resetting the pointer in the copy leaves the original reward still holding its tournament.
    Reward copy = reward;
    copy.tournament.reset();
    return copy;
}

// Tournaments with equal end dates keep their incoming order, so the display does not shuffle
// between fetches of the same list.
void StableByEnd(GameConfiguration::TournamentList& list, bool ascending) {
    std::stable_sort(list.begin(), list.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a->End_date < b->End_date : a->End_date > b->End_date;
    });
}

}  // namespace

engine::Event<GameLevel&>& GameConfiguration::LevelSelected() {
    static engine::Event<GameLevel&> event;
    return event;
}

// Walks from the last level back to the first unlocked one. With none unlocked it falls back to
// the first level, so null means an empty catalogue.
GameLevel* GameConfiguration::GetLastUnlockedLevel() {
    const auto& levels = LevelCatalogue::Levels();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if ((*it)->Unlocked)
            return it->get();
    }
    return levels.empty() ? nullptr : levels.front().get();
}

GameLevel* GameConfiguration::GetNextLevel(const GameLevel& level) {
    return LevelCatalogue::GetLevel(level.LevelIndex() + 1);
}

const GameConfiguration::TournamentList& GameConfiguration::Tournaments() {
    return State().tournaments;
}
bool GameConfiguration::TounamentIsReady() {
    return State().ready;
}
bool GameConfiguration::IsOffLine() {
    return State().offLine;
}
void GameConfiguration::SetOffLine(bool offLine) {
    State().offLine = offLine;
}
int GameConfiguration::LevelToAccessTournament() {
    return State().levelToAccess;
}
void GameConfiguration::SetLevelToAccessTournament(int level) {
    State().levelToAccess = level;
}
GameConfiguration::Backoff& GameConfiguration::RetryBackoff() {
    return State().backoff;
}

// Also restores the default access level and drops a fixed backoff draw, not just the list and its
// flags.
void GameConfiguration::ResetStatics() {
    State() = TournamentState{};
}

// With the defaults, attempt 3 has a ceiling of 8 s, so a draw of 0.5 waits 4 s; attempt 6 would
// reach 64 s and is cut to the 60 s cap. The exponent stops at 30 because the attempt count has no
// limit, and a draw outside [0, 1] is clamped.
engine::Duration GameConfiguration::BackoffDelay(int attempt, double draw, const Backoff& backoff) {
    engine::Duration ceiling = backoff.first * std::pow(2.0, std::min(attempt, 30));
    return std::min(ceiling, backoff.cap) * std::clamp(draw, 0.0, 1.0);
}

// `source` reports which text was returned. Initialize compares it with the shipped name to decide
// whether a failed parse still has a fallback.
std::optional<std::string> GameConfiguration::ReadCatalogueText(std::string& source) {
    auto cache = engine::Device::Current().DataDirectory() / kCacheFile;
    std::error_code ec;
    // Tested before opening, since opening something like a named pipe could block the start-up.
    if (std::filesystem::exists(cache, ec) && !std::filesystem::is_regular_file(cache, ec)) {
        engine::Log::Errorf("Catalogue: the cached catalogue {} is not a file; using the shipped one",
                            cache.string());
    } else if (std::ifstream in(cache, std::ios::binary); in) {
        // A read error is the shipped catalogue's cue, never a failure of the start-up.
        std::string text;
        char buffer[65536];
        // The last block is usually short: read then reports failure but gcount is above zero, so
        // the tail is still appended. A file of 100000 bytes arrives as 65536 and then 34464.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            text.append(buffer, static_cast<size_t>(in.gcount()));
        // The loop also ends in a failed state at a normal end of file; bad() singles out a real
        // read error, after which the partial text is dropped.
        if (in.bad()) {
            engine::Log::Errorf("Catalogue: cannot read the cached catalogue {}; using the shipped one",
                                cache.string());
        } else if (!text.empty()) {
            source = cache.string();
            return text;
        }
    }
    source = std::string(LevelCatalogue::kShippedResource);
    return engine::Resources::LoadText(LevelCatalogue::kShippedResource);
}

// The order matters: the catalogue must be built before a level can be looked up, and the level is
// announced last so its listeners find both levels and dictionary ready. An exception here means
// the game has no playable levels or no words.
engine::Task<void> GameConfiguration::Initialize() {
    // The "{0}" stays in the address until FetchTournaments fills in a tournament id.
    URLGETOLDTOURNAMENT = Deployment::StaticUrl(kRankingPath);
    std::string source;
    auto text = ReadCatalogueText(source);
    // The refresh reads nothing of this run's catalogue; the cache was read just above.
    refresh_ = StartRoutine([this]() -> engine::Task<void> { co_await RefreshCatalogue(); });
    auto stages = text ? LevelCatalogue::Parse(*text, source)
                       : engine::Result<std::vector<StageLevels>>::Fail("no catalogue text");
    // A second chance exists just for cached text. When the shipped text itself was missing or
    // failed to parse, control falls through to the throw below.
    if (!stages && source != LevelCatalogue::kShippedResource) {
        // Kept aside for a look, not read again; the next refresh writes a good one.
        auto cache = engine::Device::Current().DataDirectory() / kCacheFile;
        auto aside = cache;
        // The suffix is the time in seconds, as in "levels.json.damaged-" plus a number, so copies
        // set aside at different times do not overwrite one another.
        aside += ".damaged-" +
                 std::to_string(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
        std::error_code ec;
        // A failed rename changes the log message and nothing else; the shipped catalogue is
        // loaded either way.
        std::filesystem::rename(cache, aside, ec);
        engine::Log::Errorf(
            "GameConfiguration: cached catalogue unusable, kept aside as {}; using the shipped one",
            ec ? std::string("(could not move it)") : aside.filename().string());
        stages = LevelCatalogue::LoadShipped();
    }
    if (!stages)
        throw std::runtime_error("GameConfiguration: no playable level catalogue: " + stages.Error());
    LevelCatalogue::Build(std::move(stages.Value()));

    // Reading the largest word graph takes tens of milliseconds: off the main thread, so the
    // loader keeps turning. Nothing reads the lists before this completes.
    auto loadWords = [culture = LocalizationManager::GetSystemIsoLanguage(true)] {
        // The culture was looked up when the closure was made, on the calling thread, so the
        // worker does not query the localization manager for it.
        return Words::Init(culture);
    };
    if (!co_await engine::OnWorker(std::move(loadWords))) {
        throw std::runtime_error("GameConfiguration: the dictionary could not be loaded");
    }
    if (auto* level = GetLastUnlockedLevel())
        LevelSelected().Invoke(*level);
    engine::Log::Debugf("GameConfiguration: {} levels, dictionary of {} words",
                        LevelCatalogue::Levels().size(), Words::WordsArray().size());
}

// Failure at any stage is logged and leaves the existing cache in place. The levels already built
// for this run are not changed by a success either.
engine::Task<void> GameConfiguration::RefreshCatalogue() {
    auto response = co_await engine::Http::Current().Get(Deployment::OriginUrl(kCataloguePath));
    SetOffLine(response.NoConnection());
    if (!response.Answered()) {
        engine::Log::Warningf("GameConfiguration: catalogue not refreshed: {}", response.error);
        co_return;
    }
    // Only a catalogue this game could play next time replaces the cache. A thousand levels
    // take milliseconds to check: off the main thread, with the write.
    auto cache = engine::Device::Current().DataDirectory() / kCacheFile;
    // Both strings empty means the cache was written; `refused` carries a content problem and
    // `error` a disk problem, so the two get different log lines.
    struct Outcome {
        std::string refused;
        std::string error;
    };
    // The closure owns the path and the downloaded body, so the worker uses nothing of this object
    // while the coroutine is suspended.
    auto checkAndWrite = [cache, text = std::move(response.body)]() -> Outcome {
        if (auto checked = LevelCatalogue::Read(text); !checked)
            return {checked.Error(), {}};
        std::string error;
        return {{}, WriteCacheFile(cache, text, error) ? std::string() : error};
    };
    const Outcome outcome = co_await engine::OnWorker(std::move(checkAndWrite));
    if (!outcome.refused.empty()) {
        engine::Log::Warningf("GameConfiguration: downloaded catalogue refused, cache kept: {}",
                              outcome.refused);
        co_return;
    }
    if (!outcome.error.empty()) {
        engine::Log::Warningf("GameConfiguration: catalogue cache not written: {}", outcome.error);
    } else {
        engine::Log::Debugf("GameConfiguration: catalogue cache refreshed for the next start");
    }
    co_await engine::NextFrame();
}

// Lowers the ready flag at once, so the lobby waits even if the routine has not yet run. An
// earlier fetch is not stopped: its handle is replaced, after which StopFetchTournament can no
// longer reach it.
void GameConfiguration::LaunchFetchTournament() {
    State().ready = false;
    auto fetch = std::make_shared<Fetch>();
    // The routine shares ownership of the flag, which therefore outlives the Fetch record when
    // that is dropped.
    fetch->task = StartRoutine(
        [this, stopped = fetch->stopped]() -> engine::Task<void> { co_await FetchTournaments(stopped); });
    fetch_ = std::move(fetch);
}

// Stopping is cooperative: the flag is raised and the coroutine leaves at its next test, after the
// wait in progress. The ready flag stays false until a later fetch finishes.
void GameConfiguration::StopFetchTournament() {
    if (!fetch_)
        return;
    *fetch_->stopped = true;
    fetch_.reset();
}

std::string GameConfiguration::UrlRewards(std::string_view user_uuid) {
    return Deployment::ApiUrl("/quillrun/user/" + std::string(user_uuid) + "/info");
}

engine::Result<RewardsBO> GameConfiguration::ReadRewards(std::string_view json) {
    auto result = engine::JsonBinder::Read<RewardsBO>(json, engine::JsonNames::IgnoreCase,
                                                      engine::JsonNumbers::Lenient);
    if (!result)
        engine::Log::Warningf("GameConfiguration: rewards unreadable: {}", result.Error());
    return result;
}

engine::Task<void> GameConfiguration::LaunchFetchRewards() {
    return LaunchFetchRewards(PlayerData::Uuid());
}

engine::Task<void> GameConfiguration::LaunchFetchRewards(std::string url) {
    return StartRoutine([this, url = std::move(url)]() -> engine::Task<void> { co_await FetchRewards(url); });
}

// `uuid` is taken by value so the coroutine keeps its own copy across the request. Failure shows
// as empty rewards and not as an exception, so FetchTournaments carries on without them.
engine::Task<void> GameConfiguration::FetchRewards(std::string uuid) {
    rewards_.reset();
    auto response = co_await engine::Http::Current().Get(UrlRewards(uuid));
    SetOffLine(response.NoConnection());
    if (!response.Answered()) {
        engine::Log::Warningf("GameConfiguration: rewards not fetched: {}", response.error);
        co_return;
    }
    auto rewards = ReadRewards(response.body);
    if (rewards)
        rewards_ = std::move(rewards).Value();
}

// Runs in three stages: get the list, retrying while the server is unreachable; get the rewards;
// sort and publish. `ready` rises at the very end, so a stopped fetch leaves it false.
engine::Task<void> GameConfiguration::FetchTournaments(std::shared_ptr<bool> stopped) {
    auto& state = State();
    state.ready = false;
    // There is no attempt limit. The loop ends with a list, an error status, an unreadable body or
    // a stop.
    for (int attempt = 0;; ++attempt) {
        auto response = co_await engine::Http::Current().Get(Deployment::StaticUrl(kTournamentsPath));
        // Tested before the response is used, so a stopped fetch does not overwrite state that a
        // newer one may own.
        if (*stopped)
            co_return;
        SetOffLine(response.NoConnection());
        if (response.Answered()) {
            auto list = Tournament::ReadList(response.body);
            if (!list)
                co_return;  // a body that is no list ends the fetch; the lobby stays waiting
            TournamentList tournaments;
            for (auto& tournament : list.Value())
                tournaments.push_back(std::make_shared<Tournament>(std::move(tournament)));
            // Stored unsorted for now; `ready` is still false, and the ordered list replaces it at
            // the end.
            state.tournaments = std::move(tournaments);
            break;
        }
        // The server was reached but refused, so waiting is not the cure: the previous list is
        // kept and goes through the rewards and sorting stages again.
        if (response.ErrorStatus()) {
            engine::Log::Warningf("GameConfiguration: tournament list not fetched ({}); {} tournaments kept",
                                  response.error, state.tournaments.size());
            break;
        }
        const auto& backoff = state.backoff;
        engine::Duration delay =
            BackoffDelay(attempt, backoff.draw ? backoff.draw() : UniformDraw(), backoff);
        if (attempt == 0) {
            engine::Log::Warningf("GameConfiguration: tournament list not reached, retrying: {}",
                                  response.error);
        } else {
            engine::Log::Debugf("GameConfiguration: tournament list retry {} in {:.0f} ms: {}", attempt,
                                delay.count(), response.error);
        }
        co_await engine::Delay(delay);
        if (*stopped)
            co_return;
    }

    // Awaited here because the ordering below depends on `rewards_`.
    co_await FetchRewards(PlayerData::Uuid());
    if (*stopped)
        co_return;
    co_await engine::NextFrame();
    if (*stopped)
        co_return;

    // A copy, because the ranking requests below suspend and another fetch could replace the
    // shared list meanwhile. The records themselves are shared, so rewards set on them are seen by
    // other holders.
    const TournamentList current = state.tournaments;
    TournamentList finished;
    TournamentList open;
    for (const auto& tournament : current) {
        // A Closed value other than 0 or 1 puts the tournament in neither list, which drops it
        // from the result.
        if (tournament->Closed == 1) {
            finished.push_back(tournament);
        } else if (tournament->Closed == 0) {
            open.push_back(tournament);
        }
    }
    StableByEnd(open, true);

    TournamentList result;
    if (!PlayerData::PlayerName().empty() && rewards_ && !rewards_->rewards.empty()) {
        // Copied since another rewards fetch may reset `rewards_` during an await; firstReward
        // returns pointers into this copy.
        const auto rewards = rewards_->rewards;
        auto firstReward = [&rewards](int id) -> const Reward* {
            for (const auto& reward : rewards) {
                if (reward.tournament_id == id)
                    return &reward;
            }
            return nullptr;
        };
        auto known = [&current](int id) {
            return std::any_of(current.begin(), current.end(),
                               [id](const auto& t) { return t->Tournament_id == id; });
        };
        TournamentList older;
        std::vector<int> asked;
        for (const auto& reward : rewards) {
            int id = reward.tournament_id;
            // Listed tournaments need no ranking request, and an id is asked for once. With 31
            // listed and rewards for 12, 31 and 12, a single request goes out, for 12.
            if (known(id) || std::find(asked.begin(), asked.end(), id) != asked.end())
                continue;
            asked.push_back(id);
            auto response =
                co_await engine::Http::Current().Get(Replace(URLGETOLDTOURNAMENT, "{0}", std::to_string(id)));
            if (*stopped)
                co_return;
            SetOffLine(response.NoConnection());
            if (!response.Answered()) {
                engine::Log::Warningf("GameConfiguration: ranking of tournament {} not fetched: {}", id,
                                      response.error);
                // One missing ranking leaves out that tournament alone; the others are still
                // gathered.
                continue;
            }
            auto ranking = Tournament::ReadRanking(response.body);
            const Reward* first = firstReward(id);
            if (!ranking || !first)
                continue;
            if (!first->tournament) {
                engine::Log::Warningf(
                    "GameConfiguration: reward of tournament {} embeds no tournament; left out", id);
                continue;
            }
            // The reward's embedded record becomes the list entry and is completed in place with
            // its ranking and a detached reward.
            auto tournament = first->tournament;
            if (auto problem = Tournament::Problem(*tournament); !problem.empty()) {
                engine::Log::Warningf("GameConfiguration: rewarded tournament {} left out: {}", id, problem);
                continue;
            }
            tournament->Ranking = std::move(ranking).Value();
            tournament->Reward = Detached(*first);
            older.push_back(std::move(tournament));
        }
        TournamentList rewarded;
        TournamentList unrewarded;
        // Only finished tournaments are matched here. A reward for one still open does not move it
        // out of the open group.
        for (const auto& tournament : finished) {
            if (const Reward* reward = firstReward(tournament->Tournament_id)) {
                tournament->Reward = Detached(*reward);
                rewarded.push_back(tournament);
            } else {
                unrewarded.push_back(tournament);
            }
        }
        rewarded.insert(rewarded.end(), older.begin(), older.end());
        StableByEnd(rewarded, false);
        StableByEnd(unrewarded, false);
        // Final order: rewarded with the latest end first, then open with the soonest end first,
        // then the other finished ones with the latest end first.
        result = std::move(rewarded);
        result.insert(result.end(), open.begin(), open.end());
        result.insert(result.end(), unrewarded.begin(), unrewarded.end());
    } else {
        // Without a player name or rewards there is no rewarded group, so open tournaments lead.
        StableByEnd(finished, false);
        result = std::move(open);
        result.insert(result.end(), finished.begin(), finished.end());
    }
    state.tournaments = std::move(result);
    // An empty result keeps the lobby waiting, even though the fetch has completed.
    state.ready = !state.tournaments.empty();
    engine::Log::Debugf("GameConfiguration: {} tournaments listed", state.tournaments.size());
}

}  // namespace quillrun
