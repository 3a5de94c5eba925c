/*
 * Parses the command line in one pass from left to right, for two modes chosen by whether the
 * first argument is `admin`. Shared options work in both modes, while the others are accepted by
 * mode or by the admin command already read, so their position matters. The first bad argument
 * ends the parse with one line of error and no options. What must be present is checked after the
 * loop, because options may come in different orders. Nothing is opened or read here: paths stay
 * plain strings, and database URLs and address blocks are only checked for form.
 */
#include "server/ServerOptions.hpp"

#include <charconv>

#include "server/ForwardedFor.hpp"
#include "server/SqlConnection.hpp"

namespace quillrun::server {
namespace {

// Accepts the text only if it is a whole decimal number within the inclusive bounds. from_chars
// skips no blanks and takes no plus sign, and the test on `ptr` refuses trailing characters, so
// "8x", " 8" and "" all fail, as does a number too large for long long. `out` may already be
// overwritten when the result is false, so use it only after true.
bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

}  // namespace

// The defaults and ranges in this text are written by hand, so a change to ServerOptions or to the
// bounds in ParseServerOptions has to be repeated here.
std::string ServerUsage() {
    return "usage: quillrun-server [--settings FILE] [--listen HOST:PORT] --cert PEM --key PEM\n"
           "                       [--database URL] [--create] --static DIR [--web DIR] [--threads N]\n"
           "                       [--trusted-proxy CIDR]... [--connections-per-address N]\n"
           "       quillrun-server admin [--settings FILE] [--database URL] COMMAND\n"
           "\n"
           "  --settings FILE     deployment settings (default: $QUILLRUN_SETTINGS, else the\n"
           "                      settings installed beside the program)\n"
           "  --listen HOST:PORT  address to serve HTTPS on (default 127.0.0.1:8443)\n"
           "  --cert PEM          certificate chain of the server\n"
           "  --key PEM           private key of the certificate\n"
           "  --database URL      sqlite:PATH (default sqlite:quillrun.db, WAL) or postgresql://...\n"
           "  --static DIR        folder of the generated documents, served under /quillrun/\n"
           "  --web DIR           the browser build (scripts/web.sh: build/web), served at /play/\n"
           "  --create            make the SQLite file when it does not exist (else refused)\n"
           "  --threads N         request threads, 1 to 256 (default: the settings file's\n"
           "                      server.threads, else 32); a thread is taken only by a\n"
           "                      request that has arrived whole\n"
           "  --trusted-proxy CIDR  a balancer in front (repeatable): the client of its requests\n"
           "                      is the right-most address of X-Forwarded-For outside these\n"
           "                      blocks; the header of anyone else is ignored\n"
           "  --connections-per-address N\n"
           "                      open connections one address may hold (default: the\n"
           "                      settings file's server.connections_per_address, else 64)\n"
           "  --help              this text\n"
           "\n"
           "admin commands (on the same database; exit 0, or 1 with one line):\n"
           "  add-tournament FILE   add a tournament record (JSON)\n"
           "  close-tournament ID   close a tournament now: final ranks and rewards\n"
           "  add-voucher CODE COINS\n"
           "  list                  tournaments and vouchers\n"
           "  word-reports          disputed words by culture, most reported first\n"
           "  migrate [--dry-run]   apply the schema migrations (--dry-run: list them only)\n"
           "  copy --from URL --to URL  copy a whole deployment into an empty database\n"
           "  remove-tournament ID  remove an unplayed tournament, or one marked as a test\n"
           "  list-players [--name PATTERN]  accounts (* and ? match any text, any letter)\n"
           "  remove-player UUID    erase an account with its scores, rewards and reports\n"
           "\n"
           "The admin commands never create a database.\n";
}

ParsedOptions ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions o;
    std::size_t i = 0;
    // `admin` counts only as the very first argument; later on it is an unknown argument or the
    // value of an option. Any value other than None is enough to switch off the server-only
    // options from here on.
    if (!args.empty() && args[0] == "admin") {
        o.admin = AdminCommand::List;  // replaced by the command word below
        i = 1;
    }
    // Tells the placeholder List apart from a `list` that was really typed. It also lets the
    // options of a single command through only after that command's word.
    bool haveCommand = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that begins with "--", and moves `i` onto
        // it so that the loop does not read it again. It returns false when the option is the last
        // argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Returns at once, so help needs neither a certificate nor an admin command. Errors in
        // arguments to its left have already been reported by then.
        if (a == "--help" || a == "-h") {
            o.help = true;
            return {o, {}};
        }
        if (a == "--create" && o.admin == AdminCommand::None) {
            o.create = true;
            continue;
        }
        // `admin migrate --dry-run` passes, but `admin --dry-run migrate` ends as an unknown
        // argument, because the command is not known yet when the option is read.
        if (haveCommand && o.admin == AdminCommand::Migrate && a == "--dry-run") {
            o.dryRun = true;
            continue;
        }
        if (haveCommand && ((o.admin == AdminCommand::Copy && (a == "--from" || a == "--to")) ||
                            (o.admin == AdminCommand::ListPlayers && a == "--name"))) {
            if (!value(v)) {
                return {std::nullopt, a + " needs a value"};
            }
            std::string reason;
            // A name pattern is free text, so only the two copy URLs are checked. On failure the
            // reason given by IsDatabaseUrl becomes the error line.
            if (a != "--name" && !IsDatabaseUrl(v, &reason)) {
                return {std::nullopt, reason};
            }
            (a == "--from" ? o.copyFrom : a == "--to" ? o.copyTo : o.namePattern) = v;
            continue;
        }
        // Settings and database belong to both modes and may stand before or after the admin
        // command. The rest need server mode, so `admin list --threads 4` is refused. A new option
        // must be added to this condition as well as to the chain below, whose last branch takes
        // whatever is left as --threads.
        if (a == "--settings" || a == "--database" ||
            (o.admin == AdminCommand::None &&
             (a == "--listen" || a == "--cert" || a == "--key" || a == "--static" || a == "--threads" ||
              a == "--trusted-proxy" || a == "--connections-per-address" || a == "--web"))) {
            if (!value(v)) {
                return {std::nullopt, a + " needs a value"};
            }
            if (a == "--settings") {
                o.settings = v;
            } else if (a == "--database") {
                std::string reason;
                if (!IsDatabaseUrl(v, &reason)) {
                    return {std::nullopt, reason};
                }
                o.database = v;
            } else if (a == "--listen") {
                // Splitting at the last colon keeps a host that contains colons whole:
                // "[::1]:8443" gives host "[::1]", brackets included, and port 8443. An empty host
                // is refused, while port 0 is accepted.
                auto colon = v.rfind(':');
                long long port = 0;
                if (colon == std::string::npos || colon == 0 ||
                    !ParseInt(v.substr(colon + 1), 0, 65535, port)) {
                    return {std::nullopt, "--listen needs HOST:PORT"};
                }
                o.listenHost = v.substr(0, colon);
                o.listenPort = static_cast<int>(port);
            } else if (a == "--cert") {
                o.cert = v;
            } else if (a == "--key") {
                o.key = v;
            } else if (a == "--static") {
                o.staticDir = v;
            } else if (a == "--web") {
                o.webDir = v;
            } else if (a == "--trusted-proxy") {
                if (!AddressBlock::Parse(v)) {
                    return {std::nullopt, "--trusted-proxy needs an address or ADDRESS/BITS, not " + v};
                }
                // Repeats add up here, whereas a repeated single-value option keeps its last
                // value. The text is stored as given; the parsed block serves just to check it.
                o.trustedProxies.push_back(v);
            } else if (a == "--connections-per-address") {
                long long n = 0;
                if (!ParseInt(v, 1, 100000, n)) {
                    return {std::nullopt, "--connections-per-address needs a number from 1 to 100000"};
                }
                o.connectionsPerAddress = static_cast<int>(n);
            } else {
                long long n = 0;
                if (!ParseInt(v, 1, 256, n)) {
                    return {std::nullopt, "--threads needs a number from 1 to 256"};
                }
                o.threads = static_cast<int>(n);
            }
            continue;
        }
        // The first word without leading dashes is the command. A second one no longer gets in
        // here and falls through to the unknown argument error.
        if (o.admin != AdminCommand::None && !haveCommand && a.rfind("--", 0) != 0) {
            haveCommand = true;
            std::size_t wanted = 0;
            if (a == "add-tournament") {
                o.admin = AdminCommand::AddTournament;
                wanted = 1;
            } else if (a == "close-tournament") {
                o.admin = AdminCommand::CloseTournament;
                wanted = 1;
            } else if (a == "add-voucher") {
                o.admin = AdminCommand::AddVoucher;
                wanted = 2;
            } else if (a == "list") {
                o.admin = AdminCommand::List;
            } else if (a == "word-reports") {
                o.admin = AdminCommand::WordReports;
            } else if (a == "migrate") {
                o.admin = AdminCommand::Migrate;
            } else if (a == "copy") {
                o.admin = AdminCommand::Copy;
            } else if (a == "remove-tournament") {
                o.admin = AdminCommand::RemoveTournament;
                wanted = 1;
            } else if (a == "list-players") {
                o.admin = AdminCommand::ListPlayers;
            } else if (a == "remove-player") {
                o.admin = AdminCommand::RemovePlayer;
                wanted = 1;
            } else {
                return {std::nullopt, "unknown admin command " + a};
            }
            // Takes the command's arguments directly after its word, without looking at their
            // form. For `admin add-voucher ABC 50`, `i` goes from 1 to 3 and adminArgs holds "ABC"
            // and "50"; the loop then continues at 4. An option placed between the word and its
            // arguments would be taken as an argument.
            for (std::size_t k = 0; k < wanted; ++k) {
                if (i + 1 >= args.size()) {
                    return {std::nullopt, a + " needs " + std::to_string(wanted) + " argument(s)"};
                }
                o.adminArgs.push_back(args[++i]);
            }
            continue;
        }
        return {std::nullopt, "unknown argument " + a};
    }
    // Admin mode returns from this block, so the certificate, key and static folder below are
    // demanded of the server alone.
    if (o.admin != AdminCommand::None) {
        if (!haveCommand) {
            return {std::nullopt, "admin needs a command"};
        }
        if (o.admin == AdminCommand::Copy && (o.copyFrom.empty() || o.copyTo.empty())) {
            return {std::nullopt, "copy needs --from URL and --to URL"};
        }
        return {o, {}};
    }
    if (o.cert.empty() || o.key.empty()) {
        return {std::nullopt, "--cert and --key are required"};
    }
    if (o.staticDir.empty()) {
        return {std::nullopt, "--static is required"};
    }
    return {o, {}};
}

}  // namespace quillrun::server
