/*
 * Turns a settings file into a checked DeploymentSettings, or into a one-line error with no
 * settings. The text passes a size test, a depth test, the JSON parse and then the member checks,
 * in that order, so a later step only meets input the earlier ones let through. The member checks
 * share one Reader, which holds the document and the error found. Loading from disk puts the file
 * read in front of this and resolves a relative ca_file behind it; choosing which path to load is
 * a separate step.
 */
#include "settings/DeploymentSettings.hpp"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "settings/JsonDepth.hpp"
#include "settings/ProgramFolders.hpp"

namespace quillrun {

namespace {

using nlohmann::json;

// Deep documents are refused before nlohmann recurses into them.
constexpr int kMaxDepth = 16;
// The limit itself is allowed: 65536 bytes pass and 65537 are refused.
constexpr std::size_t kMaxBytes = 64 * 1024;

// Borrows the document and the origin text, so a Reader must not outlive either of them.
struct Reader {
    const json& doc;
    std::string_view origin;
    std::string error;

    // Returns false so that a check can report and leave in one statement. The first error stays;
    // a later call cannot overwrite it. With origin s.json a missing ad_key gives "s.json: member
    // ad_key is missing".
    bool Fail(std::string_view member, std::string_view what) {
        if (error.empty())
            error = std::string(origin) + ": member " + std::string(member) + " " + std::string(what);
        return false;
    }

    // An optional member may be absent, which leaves `out` as it was, but if present it must still
    // be a string: a null or a number fails. An empty string passes here, so a caller that needs
    // content tests for it, as Host does.
    bool Text(std::string_view member, std::string& out, bool required = true) {
        auto it = doc.find(member);
        if (it == doc.end())
            return required ? Fail(member, "is missing") : true;
        if (!it->is_string())
            return Fail(member, "is not a string");
        out = it->get<std::string>();
        return true;
    }

    // The brackets and colons admit an IPv6 address with a port, such as [::1]:8080.
    bool Host(std::string_view member, std::string& out) {
        if (!Text(member, out))
            return false;
        if (out.empty())
            return Fail(member, "is empty");
        // A host or host:port only: no scheme, path, user or space can slip into an address.
        for (char c : out) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
            if (!ok)
                return Fail(member, "is not a host or host:port");
        }
        return true;
    }

    // The length is compared first, which keeps front() and back() from being called on an empty
    // string. A length of 14 leaves 12 characters between the two dashes.
    bool Salt(std::string_view member, std::string& out, std::size_t length) {
        if (!Text(member, out))
            return false;
        if (out.size() != length || out.front() != '-' || out.back() != '-')
            return Fail(member,
                        "must be " + std::to_string(length) + " characters beginning and ending with \"-\"");
        return true;
    }

    bool Flag(std::string_view member, bool& out) {
        auto it = doc.find(member);
        if (it == doc.end())
            return true;  // optional: keeps its default
        if (!it->is_boolean())
            return Fail(member, "is not true or false");
        out = it->get<bool>();
        return true;
    }
};

}  // namespace

SettingsLoad ParseDeploymentSettings(std::string_view text, std::string_view origin) {
    SettingsLoad result;
    if (text.size() > kMaxBytes) {
        result.error = std::string(origin) + ": file is larger than 64 KB";
        return result;
    }
    if (NestsDeeperThan(text, kMaxDepth)) {
        result.error = std::string(origin) + ": nested too deeply";
        return result;
    }
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw. An array or a bare number parses well but is refused too, because the Reader looks
    // members up by name.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = std::string(origin) + ": not a JSON object";
        return result;
    }
    DeploymentSettings s;
    Reader r{doc, origin, {}};
    // The chain stops at the first member that fails, so a file with several mistakes reports the
    // earliest in this order, not in the file's order.
    bool ok = r.Host("api_host", s.api_host) && r.Host("static_host", s.static_host) &&
              r.Host("origin_host", s.origin_host) && r.Host("web_host", s.web_host) &&
              r.Salt("account_salt", s.account_salt, 14) && r.Salt("score_salt", s.score_salt, 18) &&
              r.Salt("claim_salt", s.claim_salt, 14) &&
              r.Text("no_uuid_placeholder", s.no_uuid_placeholder) && r.Text("ca_file", s.ca_file, false) &&
              r.Text("support_mail", s.support_mail) && r.Text("ad_key", s.ad_key) &&
              r.Text("attribution_token", s.attribution_token) && r.Flag("require_moves", s.require_moves) &&
              r.Flag("accept_unsigned_claims", s.accept_unsigned_claims);
    if (ok && s.no_uuid_placeholder.size() != 2)
        ok = r.Fail("no_uuid_placeholder", "must be two characters");
    if (!ok) {
        result.error = r.error;
        return result;
    }
    result.settings = std::move(s);
    return result;
}

SettingsLoad LoadDeploymentSettings(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload makes a missing file or a failed lookup an ordinary false instead of
    // an exception; a folder is refused here as well.
    if (!std::filesystem::is_regular_file(file, ec)) {
        SettingsLoad result;
        result.error = file.string() + ": not a readable file";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty file marks only `text` as failed, not `in`, so it gets past the test below and is
    // reported by the parser as not a JSON object.
    text << in.rdbuf();
    if (!in && !in.eof()) {
        SettingsLoad result;
        result.error = file.string() + ": cannot be read";
        return result;
    }
    SettingsLoad result = ParseDeploymentSettings(text.str(), file.string());
    // An empty ca_file must be skipped, or joining it would yield the settings folder itself. For
    // /etc/q/settings.json, "certs/ca.pem" becomes /etc/q/certs/ca.pem; an absolute path is kept
    // as written.
    if (result && !result.settings->ca_file.empty()) {
        std::filesystem::path ca = result.settings->ca_file;
        if (ca.is_relative())
            result.settings->ca_file = (file.parent_path() / ca).lexically_normal().string();
    }
    return result;
}

// An empty flag or an empty variable counts as not given and falls to the next choice. Whether the
// file exists is left to the loader.
std::filesystem::path ResolveSettingsPath(const std::optional<std::string>& flag) {
    if (flag && !flag->empty())
        return *flag;
    if (const char* env = std::getenv("QUILLRUN_SETTINGS"); env && *env)
        return env;
    return ShippedSettingsFile();
}

}  // namespace quillrun
