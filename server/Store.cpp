/*
 * Keeps players, tournaments, scores, rewards, vouchers and word reports in SQL tables and holds
 * their rules when many callers act at once. Methods borrow a connection through WithConnection;
 * those whose changes must stand or fall together use InTransaction. Races are settled in the SQL
 * itself, by inserts that skip conflicts and updates with a condition, where the number of changed
 * rows tells a caller whether it won. A tournament takes posts through PostScore until
 * CloseTournament marks it closed and writes the rewards that Claim later marks paid. Ranks of
 * scores are counted when read; a reward keeps the rank it was written with.
 */
#include "server/Store.hpp"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <map>

#include "server/Migrations.hpp"

namespace quillrun::server {
namespace {

// Makes a random (version 4) UUID. A failure throws a plain std::runtime_error and not SqlError,
// so WithConnection passes it on without discarding the connection.
std::string NewUuid() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        throw std::runtime_error("no random bytes for a uuid");
    }
    // The high half of byte 6 carries the version and the top two bits of byte 8 the variant: 0xab
    // in byte 6 becomes 0x4b, and 0xff in byte 8 becomes 0xbf.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    return fmt::format(
        "{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}{:02x}{:02x}{:02x}{:"
        "02x}",
        b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

// Posts hold the tournament row shared so a closing node waits for them and they for it.
std::string_view ShareLock(SqlConnection& c) {
    // SQLite has no such clause and needs none here, because Begin already takes the write lock.
    // The text goes at the end of a SELECT, hence the leading space.
    return c.Dialect() == SqlDialect::Postgres ? " FOR SHARE" : "";
}

// Reads the columns by position, so it is tied to the order in kTournamentColumns, where record is
// column 5 and test column 6. A column put in the middle of that list shifts these numbers.
TournamentRow ReadTournament(const SqlRow& row) {
    TournamentRow t;
    t.tournament.id = row.Int(0);
    t.tournament.startDate = row.Int(1);
    t.tournament.endDate = row.Int(2);
    t.tournament.coinCost = row.Int(3);
    t.closed = row.Int(4) != 0;
    t.test = row.Int(6) != 0;
    // The false makes the parser return a discarded value instead of throwing. Such a record
    // becomes an empty object, so one unreadable record does not keep Tournaments from listing the
    // others.
    t.tournament.record = nlohmann::ordered_json::parse(row.Text(5), nullptr, false);
    if (t.tournament.record.is_discarded()) {
        t.tournament.record = nlohmann::ordered_json::object();
    }
    return t;
}

// Includes the FROM, so a caller puts SELECT before it and only a WHERE or ORDER BY after it.
constexpr std::string_view kTournamentColumns =
    "tournament_id, start_date, end_date, coin_cost, closed, record, test FROM tournaments";

// A name pattern as a LIKE pattern on the lower-cased name: the user's % and _ are plain letters.
std::string LikePattern(const std::string& pattern) {
    std::string like;
    // An empty pattern counts as * and matches every name. As an example, An?_* becomes an_\_%, in
    // which the first _ stands for one letter and the escaped one for itself.
    for (char c : pattern.empty() ? std::string("*") : pattern) {
        if (c == '*') {
            like += '%';
        } else if (c == '?') {
            like += '_';
        } else if (c == '%' || c == '_' || c == '\\') {
            like += '\\';
            like += c;
        } else {
            like += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return like;
}

}  // namespace

Store::Store(std::string url, std::size_t connections) : pool_(std::move(url), connections) {}

// Lends a connection to the work for the length of the call and returns its result. The return
// type is deduced, so this definition must stand above the methods that use it.
template <typename Work>
auto Store::WithConnection(Work&& work) {
    auto lease = pool_.Borrow();
    try {
        return work(*lease);
    } catch (const SqlConflict&) {
        // SqlConflict derives from SqlError and so needs its own handler, placed first: a key
        // conflict says nothing against the connection, which is kept.
        throw;
    } catch (const SqlError&) {
        // The connection may be broken (a restarted database): the next borrower opens a new one.
        lease.Discard();
        throw;
    }
}

// Commits whenever the work returns normally, also when it returns a refusal, so work that refuses
// must do so before it writes. To undo its writes it throws. The work must return a value, since
// the result is held in a variable across the commit.
template <typename Work>
auto Store::InTransaction(Work&& work) {
    return WithConnection([&](SqlConnection& c) {
        c.Begin();
        try {
            auto result = work(c);
            c.Commit();
            return result;
        } catch (...) {
            // On a broken connection the rollback can fail as well. Its SqlError is dropped so
            // that the first exception is the one that reaches WithConnection, which then decides
            // about the connection.
            try {
                c.Rollback();
            } catch (const SqlError&) {
            }
            throw;
        }
    });
}

int Store::Migrate() {
    return WithConnection([](SqlConnection& c) { return ApplyMigrations(c); });
}

std::optional<PlayerRow> Store::CreatePlayer(const std::string& username, const std::string& usernameKey,
                                             std::int64_t avatarId, std::int64_t now) {
    return WithConnection([&](SqlConnection& c) -> std::optional<PlayerRow> {
        PlayerRow p{NewUuid(), username, avatarId};
        // The insert itself is the test for a taken name. Looking first and inserting afterwards
        // would let two callers both find the name free. No row added means a unique value was
        // already there, and the new uuid is dropped.
        std::int64_t added = c.Execute(
            "INSERT INTO players (uuid, username, username_key, avatar_id, created_at) VALUES ($1, $2, $3, "
            "$4, $5) "
            "ON CONFLICT DO NOTHING",
            {p.uuid, username, usernameKey, avatarId, now});
        if (added == 0) {
            return std::nullopt;
        }
        return p;
    });
}

std::optional<PlayerRow> Store::FindPlayer(const std::string& uuid) {
    return WithConnection([&](SqlConnection& c) -> std::optional<PlayerRow> {
        auto rows = c.Query("SELECT uuid, username, avatar_id FROM players WHERE uuid = $1", {uuid});
        if (rows.empty()) {
            return std::nullopt;
        }
        return PlayerRow{rows[0].Text(0), rows[0].Text(1), rows[0].Int(2)};
    });
}

bool Store::AddTournament(const TournamentRecord& t, bool test) {
    return WithConnection([&](SqlConnection& c) {
        // An id that already exists leaves the stored tournament as it was and gives false; this
        // never updates one. The test flag is passed as 1 or 0 because SqlValue has no bool.
        return c.Execute(
                   "INSERT INTO tournaments (tournament_id, start_date, end_date, coin_cost, closed, record, "
                   "test) VALUES ($1, $2, $3, $4, 0, $5, $6) ON CONFLICT DO NOTHING",
                   {t.id, t.startDate, t.endDate, t.coinCost, t.record.dump(), std::int64_t{test ? 1 : 0}}) ==
               1;
    });
}

std::optional<TournamentRow> Store::FindTournament(std::int64_t id) {
    return WithConnection([&](SqlConnection& c) -> std::optional<TournamentRow> {
        auto rows = c.Query(fmt::format("SELECT {} WHERE tournament_id = $1", kTournamentColumns), {id});
        if (rows.empty()) {
            return std::nullopt;
        }
        return ReadTournament(rows[0]);
    });
}

std::vector<TournamentRow> Store::Tournaments() {
    return WithConnection([&](SqlConnection& c) {
        std::vector<TournamentRow> list;
        for (const auto& row : c.Query(fmt::format("SELECT {} ORDER BY tournament_id", kTournamentColumns))) {
            list.push_back(ReadTournament(row));
        }
        return list;
    });
}

// A post is identified by all four values, so the same score sent with another ts is a different
// post. PostScore looks for a replay with the same condition, and the two must stay alike.
std::optional<std::string> Store::StoredAnswer(const ScorePost& post) {
    return WithConnection([&](SqlConnection& c) -> std::optional<std::string> {
        auto rows = c.Query(
            "SELECT answer FROM score_posts WHERE user_uuid = $1 AND tournament_id = $2 AND score = $3 AND "
            "ts = $4",
            {post.userUuid, post.tournamentId, post.score, post.ts});
        if (rows.empty()) {
            return std::nullopt;
        }
        return rows[0].Text(0);
    });
}

// Works in one transaction: lock the tournament, look for a replay, check the window, keep the
// better score, count the rank, then store the answer. buildAnswer runs inside that transaction,
// with the locks held, so it should be quick; if it throws, the score is rolled back too.
ScoreResult Store::PostScore(const ScorePost& post, std::int64_t now,
                             const std::function<std::string(const ScoreRow&)>& buildAnswer) {
    ScoreResult result = InTransaction([&](SqlConnection& c) -> ScoreResult {
        // Read first, because on PostgreSQL this query takes the shared lock that keeps the closed
        // flag from changing until this transaction ends.
        auto tournament = c.Query(fmt::format("SELECT start_date, end_date, closed FROM tournaments "
                                              "WHERE tournament_id = $1{}",
                                              ShareLock(c)),
                                  {post.tournamentId});
        // Comes before the tournament checks, so a re-send of an accepted post still gets its
        // first answer after the tournament has closed.
        auto previous = c.Query(
            "SELECT answer FROM score_posts WHERE user_uuid = $1 AND tournament_id = $2 AND score = $3 AND "
            "ts = $4",
            {post.userUuid, post.tournamentId, post.score, post.ts});
        if (!previous.empty()) {
            return {ScoreOutcome::Replayed, previous[0].Text(0)};
        }
        if (tournament.empty()) {
            return {ScoreOutcome::UnknownTournament, {}};
        }
        const SqlRow& t = tournament[0];
        // Both ends of the window are included: with a start of 100 and an end of 200, a ts of 200
        // is accepted and 201 refused. The time tested is the one in the post, not now.
        if (t.Int(2) != 0 || post.ts < t.Int(0) || post.ts > t.Int(1)) {
            return {ScoreOutcome::OutsideWindow, {}};
        }
        // The WHERE on the update keeps the best score. An equal score changes nothing either, so
        // the player keeps the earlier updated_at, which Ranking uses to order ties.
        c.Execute(
            "INSERT INTO scores (user_uuid, tournament_id, score, ts, updated_at) VALUES ($1, $2, $3, $4, "
            "$5) "
            "ON CONFLICT (user_uuid, tournament_id) DO UPDATE SET score = excluded.score, ts = excluded.ts, "
            "updated_at = excluded.updated_at WHERE excluded.score > scores.score",
            {post.userUuid, post.tournamentId, post.score, post.ts, now});
        // Read back because the row may differ from the post: with 900 stored, a post of 700
        // leaves 900, and the answer must be built from that.
        auto stored =
            c.Query("SELECT score, ts, updated_at FROM scores WHERE user_uuid = $1 AND tournament_id = $2",
                    {post.userUuid, post.tournamentId});
        ScoreRow row{post.tournamentId, stored.at(0).Int(0), stored.at(0).Int(1), stored.at(0).Int(2), 0};
        // The rank is one more than the number of higher scores, so ties share a rank: among 900,
        // 900 and 700 the last is third, as two are above it.
        auto above = c.Query("SELECT COUNT(*) FROM scores WHERE tournament_id = $1 AND score > $2",
                             {post.tournamentId, row.score});
        row.rank = 1 + above.at(0).Int(0);
        std::string answer = buildAnswer(row);
        // Written for a post that did not beat the best score as well, since its sender also got
        // an answer that a re-send has to repeat.
        std::int64_t added = c.Execute(
            "INSERT INTO score_posts (user_uuid, tournament_id, score, ts, answer, created_at) "
            "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING",
            {post.userUuid, post.tournamentId, post.score, post.ts, answer, now});
        if (added == 0) {
            // The same post won a race on another thread or node: undo ours, answer with its answer.
            c.Rollback();
            return {ScoreOutcome::Replayed, {}};
        }
        return {ScoreOutcome::Stored, std::move(answer)};
    });
    if (result.outcome == ScoreOutcome::Replayed && result.answer.empty()) {
        // StoredAnswer borrows a connection of its own. By now InTransaction has returned and its
        // lease has ended, so one post does not hold two connections at once.
        result.answer = StoredAnswer(post).value_or("");
    }
    return result;
}

std::vector<RankRow> Store::Ranking(std::int64_t tournamentId, std::size_t limit) {
    return WithConnection([&](SqlConnection& c) {
        std::vector<RankRow> ranking;
        // Among equal scores the one reached earlier is listed first, then the name decides, which
        // keeps the order steady between calls. The limit cuts the list after sorting, so ranks
        // counted from the top stay right.
        auto rows = c.Query(
            "SELECT p.username, p.avatar_id, s.score FROM scores s JOIN players p ON p.uuid = s.user_uuid "
            "WHERE s.tournament_id = $1 ORDER BY s.score DESC, s.updated_at ASC, p.username ASC LIMIT $2",
            {tournamentId, static_cast<std::int64_t>(limit)});
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The rank starts as the position in the list, which makes the place after a tie skip
            // ahead: 900, 900, 700 give 1, 1, 3.
            RankRow r{rows[i].Text(0), rows[i].Int(1), rows[i].Int(2), static_cast<std::int64_t>(i + 1)};
            // Equal scores share the better rank.
            if (i > 0 && r.score == ranking.back().score) {
                r.rank = ranking.back().rank;
            }
            ranking.push_back(std::move(r));
        }
        return ranking;
    });
}

std::vector<ScoreRow> Store::ScoresOf(const std::string& uuid) {
    return WithConnection([&](SqlConnection& c) {
        std::vector<ScoreRow> scores;
        // The inner query counts the higher scores of the same tournament, the same rule PostScore
        // uses, so both report the same rank for the same data.
        auto rows = c.Query(
            "SELECT s.tournament_id, s.score, s.ts, s.updated_at, "
            "(SELECT COUNT(*) FROM scores o WHERE o.tournament_id = s.tournament_id AND o.score > s.score) "
            "FROM scores s WHERE s.user_uuid = $1 ORDER BY s.tournament_id",
            {uuid});
        for (const auto& row : rows) {
            scores.push_back({row.Int(0), row.Int(1), row.Int(2), row.Int(3), 1 + row.Int(4)});
        }
        return scores;
    });
}

std::vector<std::int64_t> Store::DueTournaments(std::int64_t now) {
    return WithConnection([&](SqlConnection& c) {
        std::vector<std::int64_t> ids;
        // A tournament is due from the very second of its end. The list is only a hint, since
        // another node may close an entry first; CloseTournament then returns false for it.
        for (const auto& row :
             c.Query("SELECT tournament_id FROM tournaments WHERE closed = 0 AND end_date <= $1", {now})) {
            ids.push_back(row.Int(0));
        }
        return ids;
    });
}

// Marks the tournament closed and writes the rewards in one transaction, so nobody sees it closed
// with only part of its rewards.
bool Store::CloseTournament(std::int64_t id, std::int64_t now) {
    return InTransaction([&](SqlConnection& c) {
        // The condition closed = 0 picks one winner among concurrent callers; the others change no
        // row and leave before writing rewards. An unknown id gives false in the same way.
        if (c.Execute(
                "UPDATE tournaments SET closed = 1, closed_at = $2 WHERE tournament_id = $1 AND closed = 0",
                {id, now}) != 1) {
            return false;
        }
        auto cost = c.Query("SELECT coin_cost FROM tournaments WHERE tournament_id = $1", {id});
        std::int64_t coinCost = cost.at(0).Int(0);
        // Read only after the tournament is marked closed, because from then on PostScore refuses
        // new posts to it and the standing is final.
        auto scores =
            c.Query("SELECT user_uuid, score FROM scores WHERE tournament_id = $1 ORDER BY score DESC", {id});
        std::int64_t rank = 0;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            // A new rank starts only where the score differs from the one before, so tied players
            // get the same rank and the same prize: 900, 900, 700 give 1, 1, 3, as in Ranking.
            if (i == 0 || scores[i].Int(1) != scores[i - 1].Int(1)) {
                rank = static_cast<std::int64_t>(i + 1);
            }
            std::int64_t prize = PrizeForRank(rank, coinCost);
            // Stopping at the first rank without a prize relies on PrizeForRank giving nothing to
            // the ranks after it. A prize table with gaps would need continue here.
            if (prize == 0) {
                break;
            }
            // Unlike the other inserts this one does not skip conflicts: a failure throws, and the
            // rollback opens the tournament again.
            c.Execute(
                "INSERT INTO rewards (user_uuid, tournament_id, rank, reward, score, claimed) "
                "VALUES ($1, $2, $3, $4, $5, 0)",
                {scores[i].Text(0), id, rank, prize, scores[i].Int(1)});
        }
        return true;
    });
}

std::vector<RewardRow> Store::UnclaimedRewards(const std::string& uuid) {
    return WithConnection([&](SqlConnection& c) {
        std::vector<RewardRow> rewards;
        for (const auto& row : c.Query("SELECT tournament_id, rank, reward, score FROM rewards "
                                       "WHERE user_uuid = $1 AND claimed = 0 ORDER BY tournament_id",
                                       {uuid})) {
            // The query returns unclaimed rows only, so claimed is filled in as false without
            // being read.
            rewards.push_back({row.Int(0), row.Int(1), row.Int(2), row.Int(3), false});
        }
        return rewards;
    });
}

std::optional<RewardRow> Store::FindReward(const std::string& uuid, std::int64_t tournamentId) {
    return WithConnection([&](SqlConnection& c) -> std::optional<RewardRow> {
        auto rows = c.Query(
            "SELECT tournament_id, rank, reward, score, claimed FROM rewards WHERE user_uuid = $1 AND "
            "tournament_id = $2",
            {uuid, tournamentId});
        if (rows.empty()) {
            return std::nullopt;
        }
        return RewardRow{rows[0].Int(0), rows[0].Int(1), rows[0].Int(2), rows[0].Int(3), rows[0].Int(4) != 0};
    });
}

// Needs no transaction, as the single update decides the outcome and the query after it only
// explains a refusal.
ClaimOutcome Store::Claim(const std::string& uuid, std::int64_t tournamentId, std::int64_t now) {
    return WithConnection([&](SqlConnection& c) {
        // One conditional update: of two claims racing on two nodes only one changes the row.
        if (c.Execute("UPDATE rewards SET claimed = 1, claimed_at = $3 "
                      "WHERE user_uuid = $1 AND tournament_id = $2 AND claimed = 0",
                      {uuid, tournamentId, now}) == 1) {
            return ClaimOutcome::Paid;
        }
        // Only the presence of a row matters here and its value is not read: a reward that exists
        // but was not changed above has been claimed already.
        auto rows = c.Query("SELECT claimed FROM rewards WHERE user_uuid = $1 AND tournament_id = $2",
                            {uuid, tournamentId});
        return rows.empty() ? ClaimOutcome::NoReward : ClaimOutcome::AlreadyClaimed;
    });
}

bool Store::AddVoucher(const std::string& code, std::int64_t coins) {
    return WithConnection([&](SqlConnection& c) {
        // A code that exists keeps its coin count and its redeemed state, and the call gives
        // false.
        return c.Execute(
                   "INSERT INTO vouchers (code, coin_count, redeemed) VALUES ($1, $2, 0) ON CONFLICT DO "
                   "NOTHING",
                   {code, coins}) == 1;
    });
}

std::optional<VoucherRow> Store::FindVoucher(const std::string& code) {
    return WithConnection([&](SqlConnection& c) -> std::optional<VoucherRow> {
        auto rows = c.Query("SELECT code, coin_count, redeemed FROM vouchers WHERE code = $1", {code});
        if (rows.empty()) {
            return std::nullopt;
        }
        return VoucherRow{rows[0].Text(0), rows[0].Int(1), rows[0].Int(2) != 0};
    });
}

// False means either an unknown code or one already used; FindVoucher tells them apart. Checking
// there first does not replace the condition in this update, since another caller can redeem in
// between.
bool Store::RedeemVoucher(const std::string& code, std::int64_t now) {
    return WithConnection([&](SqlConnection& c) {
        return c.Execute(
                   "UPDATE vouchers SET redeemed = 1, redeemed_at = $2 WHERE code = $1 AND redeemed = 0",
                   {code, now}) == 1;
    });
}

std::vector<VoucherRow> Store::Vouchers() {
    return WithConnection([&](SqlConnection& c) {
        std::vector<VoucherRow> list;
        for (const auto& row : c.Query("SELECT code, coin_count, redeemed FROM vouchers ORDER BY code")) {
            list.push_back({row.Text(0), row.Int(1), row.Int(2) != 0});
        }
        return list;
    });
}

bool Store::AddWordReport(const WordReport& r, std::int64_t now) {
    return WithConnection([&](SqlConnection& c) {
        return c.Execute(
                   "INSERT INTO word_reports (report_id, culture, word, row_letters, dictionary_version, "
                   "user_uuid, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING",
                   {r.reportId, r.culture, r.word, r.rowLetters, r.dictionaryVersion, r.userUuid, now}) == 1;
    });
}

std::vector<WordReportCount> Store::WordReportCounts() {
    return WithConnection([&](SqlConnection& c) {
        std::vector<WordReportCount> counts;
        // The versions are left empty here and filled from the second query, because one row per
        // word has no room for a list.
        for (const auto& row : c.Query("SELECT culture, word, COUNT(*), MAX(created_at) FROM word_reports "
                                       "GROUP BY culture, word ORDER BY COUNT(*) DESC, culture, word")) {
            counts.push_back({row.Text(0), row.Text(1), row.Int(2), {}, row.Int(3)});
        }
        // Grouping by version gives each version once per word, and MIN(created_at) sorts them by
        // the first report made on each.
        auto versions = c.Query(
            "SELECT culture, word, dictionary_version FROM word_reports GROUP BY culture, word, "
            "dictionary_version ORDER BY culture, word, MIN(created_at), dictionary_version");
        // Maps culture and word to a position in counts, so the versions can be attached without
        // disturbing the order by number of reports.
        std::map<std::pair<std::string, std::string>, std::size_t> index;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            index[{counts[i].culture, counts[i].word}] = i;
        }
        for (const auto& row : versions) {
            // The two queries do not share a transaction, so a word first reported between them
            // can appear only in the second. It is skipped; index[...] would instead create an
            // entry 0 and give its version to the first word.
            if (auto it = index.find({row.Text(0), row.Text(1)}); it != index.end()) {
                counts[it->second].dictionaryVersions.push_back(row.Text(2));
            }
        }
        return counts;
    });
}

RemoveOutcome Store::RemoveTournament(std::int64_t id) {
    return InTransaction([&](SqlConnection& c) {
        auto rows = c.Query("SELECT test FROM tournaments WHERE tournament_id = $1", {id});
        if (rows.empty()) {
            return RemoveOutcome::Unknown;
        }
        auto played = c.Query("SELECT COUNT(*) FROM score_posts WHERE tournament_id = $1", {id});
        // Posts are counted rather than rewards, so a single accepted post is enough to protect a
        // real tournament. The test flag lifts that protection.
        if (rows[0].Int(0) == 0 && played.at(0).Int(0) > 0) {
            return RemoveOutcome::Played;
        }
        // The rows that carry the id go first and the tournament last. A table name cannot be a
        // bound parameter, so it is formatted in from this fixed list; a new table with a
        // tournament_id has to be added here.
        for (std::string_view table : {"rewards", "scores", "score_posts", "tournaments"}) {
            c.Execute(fmt::format("DELETE FROM {} WHERE tournament_id = $1", table), {id});
        }
        return RemoveOutcome::Removed;
    });
}

std::vector<PlayerListRow> Store::Players(const std::string& pattern) {
    return WithConnection([&](SqlConnection& c) {
        std::vector<PlayerListRow> list;
        // The ESCAPE character is a single backslash once C++ has read the literal, and it must
        // match the one LikePattern writes. Ordering by uuid as well settles names that differ
        // only in case.
        for (const auto& row :
             c.Query("SELECT p.uuid, p.username, p.avatar_id, p.created_at, "
                     "(SELECT COUNT(*) FROM scores s WHERE s.user_uuid = p.uuid) FROM players p "
                     "WHERE LOWER(p.username) LIKE $1 ESCAPE '\\' ORDER BY LOWER(p.username), p.uuid",
                     {LikePattern(pattern)})) {
            list.push_back({row.Text(0), row.Text(1), row.Int(2), row.Int(3), row.Int(4)});
        }
        return list;
    });
}

// Removing scores moves up the players below in later rankings, as those ranks are counted on
// reading. Rewards already written for others keep their rank and prize.
bool Store::RemovePlayer(const std::string& uuid) {
    return InTransaction([&](SqlConnection& c) {
        for (std::string_view table : {"rewards", "scores", "score_posts", "word_reports"}) {
            c.Execute(fmt::format("DELETE FROM {} WHERE user_uuid = $1", table), {uuid});
        }
        // The result comes from this last delete alone; for an unknown uuid it changes no row and
        // gives false.
        return c.Execute("DELETE FROM players WHERE uuid = $1", {uuid}) == 1;
    });
}

int Store::SchemaVersion() {
    return WithConnection([](SqlConnection& c) { return CurrentVersion(c); });
}

}  // namespace quillrun::server
