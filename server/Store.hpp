#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/ConnectionPool.hpp"
#include "server/TournamentRecord.hpp"

namespace quillrun::server {

struct PlayerRow {
    std::string uuid;
    std::string username;
    std::int64_t avatarId = 0;
};

struct TournamentRow {
    TournamentRecord tournament;
    bool closed = false;
    bool test = false;  // made by a load test: removable whatever it holds
};

// An account as the operator lists it.
struct PlayerListRow {
    std::string uuid;
    std::string username;
    std::int64_t avatarId = 0;
    std::int64_t createdAt = 0;
    std::int64_t scores = 0;  // tournaments with a score
};

enum class RemoveOutcome { Removed, Unknown, Played };

struct RankRow {
    std::string username;
    std::int64_t avatarId = 0;
    std::int64_t score = 0;
    std::int64_t rank = 0;
};

struct RewardRow {
    std::int64_t tournamentId = 0;
    std::int64_t rank = 0;
    std::int64_t reward = 0;
    std::int64_t score = 0;
    bool claimed = false;
};

struct ScoreRow {
    std::int64_t tournamentId = 0;
    std::int64_t score = 0;
    std::int64_t ts = 0;
    std::int64_t updatedAt = 0;
    std::int64_t rank = 0;
};

struct VoucherRow {
    std::string code;
    std::int64_t coinCount = 0;
    bool redeemed = false;
};

// A word a player met refused, as the game reported it.
struct WordReport {
    std::string reportId;
    std::string culture;
    std::string word;
    std::string rowLetters;
    std::string dictionaryVersion;
    std::string userUuid;  // empty for a player without an account
};

// The reports of one word in one culture.
struct WordReportCount {
    std::string culture;
    std::string word;
    std::int64_t count = 0;
    std::vector<std::string> dictionaryVersions;  // those the reports were made on, in order
    std::int64_t lastAt = 0;
};

// One score post as signed by the game.
struct ScorePost {
    std::string userUuid;
    std::int64_t tournamentId = 0;
    std::int64_t score = 0;
    std::int64_t ts = 0;
};

enum class ScoreOutcome { Stored, Replayed, UnknownTournament, OutsideWindow };

struct ScoreResult {
    ScoreOutcome outcome = ScoreOutcome::Stored;
    std::string answer;  // the answer text: built for a new post, the first answer for a re-send
};

enum class ClaimOutcome { Paid, NoReward, AlreadyClaimed };

// Every rule that needs the database, over either database through the same parameterised SQL.
// Safe to call from many threads and from many processes over one database.
class Store {
public:
    Store(std::string url, std::size_t connections);

    // Applies migrations; returns the schema version.
    int Migrate();

    // Creates an account; none when the name (compared without case) is taken.
    std::optional<PlayerRow> CreatePlayer(const std::string& username, const std::string& usernameKey,
                                          std::int64_t avatarId, std::int64_t now);
    std::optional<PlayerRow> FindPlayer(const std::string& uuid);
    // Accounts whose name matches the pattern (* any text, ? one letter, without case), by name.
    std::vector<PlayerListRow> Players(const std::string& pattern);
    // Erases an account with its scores, posts, rewards and word reports; false when unknown.
    bool RemovePlayer(const std::string& uuid);

    bool AddTournament(const TournamentRecord& tournament, bool test = false);
    // Removes a tournament nobody has played, or one marked as a test with all it holds.
    RemoveOutcome RemoveTournament(std::int64_t id);
    std::optional<TournamentRow> FindTournament(std::int64_t id);
    std::vector<TournamentRow> Tournaments();

    // Keeps the best score of (player, tournament). `buildAnswer` makes the answer from the stored
    // row; a re-send of the same values gets the first answer back and changes nothing.
    ScoreResult PostScore(const ScorePost& post, std::int64_t now,
                          const std::function<std::string(const ScoreRow&)>& buildAnswer);
    std::optional<std::string> StoredAnswer(const ScorePost& post);

    std::vector<RankRow> Ranking(std::int64_t tournamentId, std::size_t limit);
    std::vector<ScoreRow> ScoresOf(const std::string& uuid);

    // Tournaments past their end and still open.
    std::vector<std::int64_t> DueTournaments(std::int64_t now);
    // Closes a tournament and writes its rewards; false when it was already closed (by anyone).
    bool CloseTournament(std::int64_t id, std::int64_t now);

    std::vector<RewardRow> UnclaimedRewards(const std::string& uuid);
    std::optional<RewardRow> FindReward(const std::string& uuid, std::int64_t tournamentId);
    // Marks a reward paid; exactly one of any number of concurrent claims gets Paid.
    ClaimOutcome Claim(const std::string& uuid, std::int64_t tournamentId, std::int64_t now);

    bool AddVoucher(const std::string& code, std::int64_t coins);
    std::optional<VoucherRow> FindVoucher(const std::string& code);
    // True for the one redemption that turns the voucher used.
    bool RedeemVoucher(const std::string& code, std::int64_t now);
    std::vector<VoucherRow> Vouchers();

    // Keeps a report once: false when its id is stored already (a re-send).
    bool AddWordReport(const WordReport& report, std::int64_t now);
    // Reports grouped by culture and word, most reported first.
    std::vector<WordReportCount> WordReportCounts();

    // The schema version the database is at (a query, so it also tells the database answers).
    int SchemaVersion();
    std::size_t ConnectionsInUse() { return pool_.InUse(); }
    std::size_t ConnectionsMax() const { return pool_.Size(); }

private:
    template <typename Work>
    auto WithConnection(Work&& work);
    template <typename Work>
    auto InTransaction(Work&& work);

    ConnectionPool pool_;
};

}  // namespace quillrun::server
