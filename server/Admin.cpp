/*
 * Carries out one operator command and reports it on two streams, results on out and a single
 * failure line on err. RunAdmin is one switch: the cases that do work return their own exit code,
 * and those that break out of it end in the shared failure at the bottom. The number of arguments
 * must be right before the call, because adminArgs is indexed without a look at its size.
 */
#include "server/Admin.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>

#include "server/Migrations.hpp"
#include "server/ServerLog.hpp"

namespace quillrun::server {
namespace {

// Takes the text only if all of it is one decimal number in the signed 32-bit range: 12 and -5
// pass, while an empty text, +5, 12x and 3000000000 fail. On failure out may already hold a parsed
// number, so callers must not use it then.
bool ParseId(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= INT32_MIN && out <= INT32_MAX;
}

// Writes the failure line and gives back the exit code, so a case can fail in one return. OneLine
// is applied here because the text may carry file names, arguments and parser reasons.
int Fail(std::ostream& err, const std::string& line) {
    err << "quillrun-server admin: " << OneLine(line) << "\n";
    return 1;
}

}  // namespace

int RunAdmin(const ServerOptions& options, Store& store, std::ostream& out, std::ostream& err) {
    // Unix time in seconds, passed to the store as the closing time of a tournament.
    std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    switch (options.admin) {
        case AdminCommand::AddTournament: {
            std::ifstream in(options.adminArgs[0], std::ios::binary);
            if (!in) {
                return Fail(err, "cannot read " + options.adminArgs[0]);
            }
            std::stringstream text;
            text << in.rdbuf();
            // The last argument turns exceptions off, so bad text comes back as a discarded value
            // and gets an ordinary failure line. An empty file ends here too, since empty text is
            // not JSON.
            auto json = nlohmann::ordered_json::parse(text.str(), nullptr, false);
            if (json.is_discarded()) {
                return Fail(err, options.adminArgs[0] + " is not JSON");
            }
            std::string reason;
            auto record = ParseTournamentRecord(json, &reason);
            if (!record) {
                return Fail(err, options.adminArgs[0] + ": " + reason);
            }
            // The store alone decides whether the id is taken; there is no lookup before it that
            // could be out of date.
            if (!store.AddTournament(*record)) {
                return Fail(err, fmt::format("tournament {} exists already", record->id));
            }
            out << fmt::format("added tournament {}\n", record->id);
            return 0;
        }
        case AdminCommand::CloseTournament: {
            std::int64_t id = 0;
            if (!ParseId(options.adminArgs[0], id)) {
                return Fail(err, "tournament id must be an integer");
            }
            // Looked up first only to tell an unknown id from a closed tournament, as
            // CloseTournament gives the same false for a refusal of either kind.
            auto tournament = store.FindTournament(id);
            if (!tournament) {
                return Fail(err, fmt::format("no tournament {}", id));
            }
            if (!store.CloseTournament(id, now)) {
                return Fail(err, fmt::format("tournament {} is already closed", id));
            }
            out << fmt::format("closed tournament {}\n", id);
            return 0;
        }
        case AdminCommand::AddVoucher: {
            const std::string& code = options.adminArgs[0];
            std::int64_t coins = 0;
            // Stays true only while the length and each character so far are good. The rule must
            // match IsVoucherCode in the API, or a code added here could not be looked up or
            // redeemed there.
            bool word = !code.empty() && code.size() <= 64;
            for (char c : code) {
                // The cast matters: isalnum is undefined for a negative char, which bytes above
                // 127 can be.
                word = word && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
            }
            if (!word) {
                return Fail(err, "a voucher code is 1 to 64 letters, digits or _");
            }
            // ParseId also bounds the coins, so the amount lies between 1 and 2147483647.
            if (!ParseId(options.adminArgs[1], coins) || coins <= 0) {
                return Fail(err, "coins must be a positive integer");
            }
            if (!store.AddVoucher(code, coins)) {
                return Fail(err, "voucher " + code + " exists already");
            }
            out << fmt::format("added voucher {} for {} coins\n", code, coins);
            return 0;
        }
        case AdminCommand::List: {
            for (const TournamentRow& t : store.Tournaments()) {
                // Only the leader is shown, so one row is asked for; an empty ranking prints a
                // dash in its place.
                auto ranking = store.Ranking(t.tournament.id, 1);
                out << fmt::format("tournament {} start {} end {} {} cost {} leader {}\n", t.tournament.id,
                                   t.tournament.startDate, t.tournament.endDate, t.closed ? "closed" : "open",
                                   t.tournament.coinCost,
                                   ranking.empty()
                                       ? std::string("-")
                                       : fmt::format("{} {}", ranking[0].username, ranking[0].score));
            }
            for (const VoucherRow& v : store.Vouchers()) {
                out << fmt::format("voucher {} coins {} {}\n", v.code, v.coinCount,
                                   v.redeemed ? "redeemed" : "open");
            }
            return 0;
        }
        case AdminCommand::WordReports: {
            // Every stored field was checked on the way in, so the lines hold plain text only.
            for (const WordReportCount& r : store.WordReportCounts()) {
                std::string versions;
                // Joins the versions with commas and no spaces, so a1 and b2 print as a1,b2 and
                // stay one field of the line.
                for (const std::string& v : r.dictionaryVersions) {
                    versions += (versions.empty() ? "" : ",") + v;
                }
                out << fmt::format("word-report {} {} count {} dictionaries {} last {}\n", r.culture, r.word,
                                   r.count, versions, r.lastAt);
            }
            return 0;
        }
        case AdminCommand::RemoveTournament: {
            std::int64_t id = 0;
            if (!ParseId(options.adminArgs[0], id)) {
                return Fail(err, "tournament id must be an integer");
            }
            switch (store.RemoveTournament(id)) {
                case RemoveOutcome::Unknown:
                    return Fail(err, fmt::format("no tournament {}", id));
                case RemoveOutcome::Played:
                    return Fail(
                        err, fmt::format("tournament {} has scores and is not a test: close it instead", id));
                // This break leaves only the inner switch; the success line below still runs.
                case RemoveOutcome::Removed:
                    break;
            }
            out << fmt::format("removed tournament {}\n", id);
            return 0;
        }
        case AdminCommand::ListPlayers: {
            for (const PlayerListRow& p : store.Players(options.namePattern)) {
                out << fmt::format("player {} name {} avatar {} created {} scores {}\n", p.uuid, p.username,
                                   p.avatarId, p.createdAt, p.scores);
            }
            return 0;
        }
        case AdminCommand::RemovePlayer: {
            if (!store.RemovePlayer(options.adminArgs[0])) {
                return Fail(err, "no player " + options.adminArgs[0]);
            }
            // The nodes regenerate the documents from the database within seconds.
            out << fmt::format("removed player {} with their scores, rewards and reports\n",
                               options.adminArgs[0]);
            return 0;
        }
        // These commands do no work in this function; they fall to the failure below, so that a
        // call with one of them exits with 1 instead of seeming to succeed.
        case AdminCommand::Migrate:
        case AdminCommand::Copy:
        case AdminCommand::None:
            break;
    }
    return Fail(err, "no command");
}

}  // namespace quillrun::server
