#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "catalogue/GameLevel.hpp"
#include "engine/core/Duration.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Result.hpp"
#include "tournament/RewardsBO.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {

// Holds the level catalogue and the tournament list for the run. At start it builds the
// catalogue from the cached copy (data directory + "/levels.json") or the shipped one,
// refreshes the cache in the background for the next start, loads the dictionary of the
// device culture and selects the level to show. The lobby has it fetch the tournament list
// and the player's rewards. Every request sets IsOffLine; offline is a normal state, logged
// as a warning.
class GameConfiguration : public AInGameSingleton<GameConfiguration> {
public:
    static constexpr const char* kCacheFile = "levels.json";
    // A download is cut at the HTTP client's 8 MiB, so a larger cache is not one we wrote.
    static constexpr std::size_t kMaxCatalogueBytes = 8u * 1024u * 1024u;
    static constexpr std::string_view kCataloguePath = "/quillrun/android_levels.json";
    static constexpr std::string_view kTournamentsPath = "/quillrun/tournaments.json";
    static constexpr std::string_view kRankingPath = "/quillrun/tournament_{0}.json";
    static constexpr int kDefaultLevelToAccessTournament = 9;

    // Records are shared: a screen that keeps an older list keeps its tournaments.
    using TournamentList = std::vector<std::shared_ptr<Tournament>>;

    // The unlocked level with the highest position, or null before the catalogue is built.
    static GameLevel* GetLastUnlockedLevel();
    // The level after `level`, or null for the last one.
    static GameLevel* GetNextLevel(const GameLevel& level);
    // Raised at start-up with the level to show first; the game flow selects it.
    static engine::Event<GameLevel&>& LevelSelected();

    // The catalogue text to use: the cache when it exists and is not empty, else the shipped text.
    static std::optional<std::string> ReadCatalogueText(std::string& source);

    // The tournament list, in display order once a fetch has finished.
    static const TournamentList& Tournaments();
    // True once a fetch has built a non-empty list; false while one runs.
    static bool TounamentIsReady();
    // True when the last request of this service could not reach the server.
    static bool IsOffLine();
    // The lobby opens once the last unlocked level has at least this index.
    static int LevelToAccessTournament();
    static void SetLevelToAccessTournament(int level);

    // While the tournament list cannot be reached the fetch retries after a delay drawn
    // uniformly up to `first` doubled per attempt, capped at `cap` (full jitter).
    struct Backoff {
        engine::Duration first = std::chrono::seconds(1);
        engine::Duration cap = std::chrono::seconds(60);
        // A uniform draw in [0, 1]; tests fix it.
        std::function<double()> draw;
    };
    static Backoff& RetryBackoff();
    // The delay before retry number `attempt` (0 for the first retry) for a draw in [0, 1].
    static engine::Duration BackoffDelay(int attempt, double draw, const Backoff& backoff);

    // "https://" + static file host + "/quillrun/tournament_{0}.json".
    std::string URLGETOLDTOURNAMENT;

    // The player's rewards from the last rewards fetch; none while one runs and after a failed one.
    const std::optional<RewardsBO>& Rewards() const { return rewards_; }

    // Starts a tournament fetch (beside any still running) and keeps its handle.
    void LaunchFetchTournament();
    // Stops the fetch started last, if there is one.
    void StopFetchTournament();
    // The fetch started last; empty when there is none.
    engine::Task<void> FetchtTournament() const { return fetch_ ? fetch_->task : engine::Task<void>(); }
    engine::Task<void> LaunchFetchRewards();
    // `url` is taken as the uuid.
    engine::Task<void> LaunchFetchRewards(std::string url);
    static std::string UrlRewards(std::string_view user_uuid);
    // Reads a rewards document; failures are logged as warnings.
    static engine::Result<RewardsBO> ReadRewards(std::string_view json);

    // The background refresh of the cached catalogue started at start-up.
    engine::Task<void> CatalogueRefresh() const { return refresh_; }

    // Forgets the tournament state (tests start from a clean game).
    static void ResetStatics();

    std::string TypeName() const override { return "GameConfiguration"; }

protected:
    engine::Task<void> Initialize() override;

private:
    struct Fetch {
        engine::Task<void> task;
        std::shared_ptr<bool> stopped = std::make_shared<bool>(false);
    };
    engine::Task<void> RefreshCatalogue();
    engine::Task<void> FetchTournaments(std::shared_ptr<bool> stopped);
    engine::Task<void> FetchRewards(std::string uuid);
    static void SetOffLine(bool offLine);

    std::optional<RewardsBO> rewards_;
    std::shared_ptr<Fetch> fetch_;
    engine::Task<void> refresh_;
};

}  // namespace quillrun
