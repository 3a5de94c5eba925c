/*
 * Answers requests for the files of one folder, with the headers and the 304 answers that let
 * clients keep their copies. Serve checks the name, reads the whole file, derives the tag from its
 * bytes and the date from its modification time, and then compares them with what the client sent.
 * The file is read and hashed on each such request, so a 304 saves the transfer and not the
 * reading.
 */
#include "server/StaticFiles.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace quillrun::server {
namespace {

// Lets through names made of letters, digits, _, - and dots that do not begin with a dot. Without
// a slash a name cannot reach another folder: rules.json passes, while ../rules.json fails on its
// first character and a/b on the slash.
bool PlainName(std::string_view name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string ContentTag(const std::string& content) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(content.data(), content.size(), digest, &length, EVP_sha256(), nullptr);
    std::string tag = "\"";
    // SHA-256 gives 32 bytes and the first 16 are kept, so a tag is 32 hex digits between quotes.
    // The quotes belong to the tag and take part in the comparison.
    for (unsigned int i = 0; i < 16 && i < length; ++i) {
        tag += fmt::format("{:02x}", digest[i]);
    }
    return tag + "\"";
}

// Whether any tag of an If-None-Match list names this one (the weak comparison a GET uses).
bool TagMatches(std::string_view list, const std::string& tag) {
    std::size_t begin = 0;
    while (begin <= list.size()) {
        std::size_t comma = list.find(',', begin);
        std::string_view item =
            list.substr(begin, comma == std::string_view::npos ? list.npos : comma - begin);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        if (item.rfind("W/", 0) == 0) {
            item.remove_prefix(2);
        }
        if (item == "*" || item == tag) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        begin = comma + 1;
    }
    return false;
}

}  // namespace

std::string HttpDate(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

// Both steps work in UTC: strptime fills the fields and timegm, unlike mktime, ignores the local
// time zone. Text left over after GMT makes the date invalid.
std::int64_t ParseHttpDate(std::string_view text) {
    std::tm tm{};
    std::string s(text);
    const char* end = strptime(s.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!end || *end != '\0') {
        return -1;
    }
    return static_cast<std::int64_t>(timegm(&tm));
}

StaticAnswer StaticFiles::Serve(std::string_view name, std::string_view ifNoneMatch,
                                std::string_view ifModifiedSince) const {
    StaticAnswer answer;
    answer.contentType = "application/json";
    if (!PlainName(name)) {
        answer.body = R"({"error":"not_found"})";
        return answer;
    }
    std::filesystem::path file = folder_ / std::string(name);
    struct stat info {};
    std::ifstream in(file, std::ios::binary);
    // Opening alone is not enough, since a directory can be opened on some systems; only a regular
    // file is served. The answer keeps its default status 404 here.
    if (!in || stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        answer.body = R"({"error":"not_found"})";
        return answer;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    std::string tag = ContentTag(content);
    // Whole seconds only, as the HTTP date carries no fraction: a client that sends back our own
    // Last-Modified then compares equal.
    std::int64_t modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    answer.headers = {{"ETag", tag},
                      {"Last-Modified", HttpDate(modified)},
                      {"Cache-Control", fmt::format("public, max-age={}", maxAgeSeconds_)}};
    if (name.size() < 5 || name.substr(name.size() - 5) != ".json") {
        answer.contentType = "application/octet-stream";
    }
    // A client that sends a tag is judged by it alone; the date is for those that send none.
    bool unchanged = false;
    if (!ifNoneMatch.empty()) {
        unchanged = TagMatches(ifNoneMatch, tag);
    } else if (!ifModifiedSince.empty()) {
        std::int64_t since = ParseHttpDate(ifModifiedSince);
        unchanged = since >= 0 && modified <= since;
    }
    answer.status = unchanged ? 304 : 200;
    if (!unchanged) {
        answer.body = std::move(content);
    }
    return answer;
}

}  // namespace quillrun::server
