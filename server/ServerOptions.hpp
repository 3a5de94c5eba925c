#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillrun::server {

enum class AdminCommand {
    None,
    AddTournament,
    CloseTournament,
    AddVoucher,
    List,
    WordReports,
    Migrate,
    Copy,
    RemoveTournament,
    ListPlayers,
    RemovePlayer
};

// The command line of quillrun-server and of its `admin` commands.
struct ServerOptions {
    bool help = false;
    std::optional<std::string> settings;
    std::string listenHost = "127.0.0.1";
    int listenPort = 8443;
    std::string cert;
    std::string key;
    std::string database = "sqlite:quillrun.db";
    std::string staticDir;
    std::string webDir;  // the browser build, served at /play/ (empty: not served)
    std::optional<int> threads;               // else the settings file's, else 32
    std::vector<std::string> trustedProxies;  // address blocks whose X-Forwarded-For is believed
    bool create = false;                      // a missing SQLite file may be made
    // Open connections one address may hold; else the settings file's, else 64.
    std::optional<int> connectionsPerAddress;
    AdminCommand admin = AdminCommand::None;
    std::vector<std::string> adminArgs;
    bool dryRun = false;      // migrate: list, change nothing
    std::string copyFrom;     // copy
    std::string copyTo;       // copy
    std::string namePattern;  // list-players
};

struct ParsedOptions {
    // Empty exactly when parsing failed; `error` then holds the reason.
    std::optional<ServerOptions> options;
    std::string error;  // one line
};

ParsedOptions ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

}  // namespace quillrun::server
