#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillrun::server {

enum class AdminCommand { None, AddTournament, CloseTournament, AddVoucher, List, WordReports };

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
    int threads = 32;
    AdminCommand admin = AdminCommand::None;
    std::vector<std::string> adminArgs;
};

struct ParsedOptions {
    std::optional<ServerOptions> options;
    std::string error;  // one line
};

ParsedOptions ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

}  // namespace quillrun::server
