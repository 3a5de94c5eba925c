#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillrun {

// Hosts, shared secrets and keys of one deployment, read by the game and the backend alike.
// Member names are the file's member names. The salts are secrets: never log them.
struct DeploymentSettings {
    std::string api_host;             // backend API, "host" or "host:port"
    std::string static_host;          // tournament, ranking and store documents
    std::string origin_host;          // the level catalogue
    std::string web_host;             // the host part of voucher links
    std::string account_salt;         // 14 characters, "-" first and last
    std::string score_salt;           // 18 characters, "-" first and last
    std::string claim_salt;           // 14 characters, "-" first and last
    std::string no_uuid_placeholder;  // two characters, signed in place of a missing uuid
    std::string ca_file;              // extra certificate authority a client trusts; empty for none
    std::string support_mail;
    std::string ad_key;
    std::string attribution_token;
    bool require_moves = true;           // backend: refuse a score post without its move log
    bool accept_unsigned_claims = true;  // backend: accept a claim whose signature is empty
};

struct SettingsLoad {
    std::optional<DeploymentSettings> settings;
    std::string error;  // one line naming the file and the member; empty on success

    explicit operator bool() const { return settings.has_value(); }
};

// Reads and checks a settings file: every member present with its type and shape. A relative
// `ca_file` is taken relative to the settings file's folder.
SettingsLoad LoadDeploymentSettings(const std::filesystem::path& file);

// Checks an already parsed document (the file's text); `origin` names it in errors.
SettingsLoad ParseDeploymentSettings(std::string_view text, std::string_view origin);

// The file to read: the `--settings` value when given, else QUILLRUN_SETTINGS, else the
// settings shipped beside the program.
std::filesystem::path ResolveSettingsPath(const std::optional<std::string>& flag);

}  // namespace quillrun
