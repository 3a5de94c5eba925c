/*
 * Serves the files of the browser game over HTTP and sends voucher links to it. A request path is
 * first reduced to a checked relative path, then looked up in a cache that holds each file raw
 * and, where worthwhile, compressed. The handler picks the form the client accepts, or answers 304
 * when the client's tag still matches. Handlers may run at the same time, so the cache map is
 * touched only under the mutex, while the cached assets are shared as const.
 */
#include "server/WebAssets.hpp"

#include <brotli/encode.h>
#include <fmt/format.h>
#include <httplib.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "server/ServerLog.hpp"

namespace quillrun::server {

namespace {

constexpr const char* kPrefix = "/play/";

// The buffer starts at the encoder's upper bound and is cut to the size it reports. An empty
// result means failure, and the request handler then moves on to gzip or the raw bytes.
std::string Brotli(const std::string& raw) {
    std::string out(BrotliEncoderMaxCompressedSize(raw.size()), '\0');
    std::size_t size = out.size();
    // Quality 9 is within a few percent of 11 at a fraction of its time on megabytes.
    if (!BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                               reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data())))
        return {};
    out.resize(size);
    return out;
}

std::string Gzip(const std::string& raw) {
    z_stream stream{};
    // 15 + 16: a gzip wrapper rather than zlib's.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // With deflateBound's worst case as room for output, one deflate call with Z_FINISH can
    // complete the stream; any result but Z_STREAM_END is treated as failure.
    std::string out(deflateBound(&stream, raw.size()), '\0');
    // zlib's input pointer is not const by default, though deflate does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return done ? out : std::string();
}

// FNV-1a over the bytes: a version tag, not a secret.
std::string EtagOf(const std::string& raw) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : raw) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // The quotes are part of an ETag's syntax and stay in the string, which is compared whole with
    // If-None-Match. The size follows in hex: a file of 255 bytes ends in -ff.
    return fmt::format("\"{:016x}-{:x}\"", hash, raw.size());
}

bool Accepts(const httplib::Request& req, const char* encoding) {
    // A coding listed with q=0 is refused; anything else listed is taken.
    const std::string header = req.get_header_value("Accept-Encoding");
    // Walks the comma-separated items. For "gzip, br;q=0" the first item accepts gzip, and the
    // second names br but refuses it.
    for (std::size_t at = 0; at < header.size();) {
        std::size_t end = header.find(',', at);
        std::string item = header.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? header.size() : end + 1;
        const std::size_t first = item.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        item = item.substr(first);
        const std::size_t semicolon = item.find(';');
        const std::string name = item.substr(0, semicolon);
        // The second search keeps low weights apart from a refusal: "br;q=0.5" also contains
        // "q=0", yet is taken.
        const bool refused = semicolon != std::string::npos && item.find("q=0", semicolon) != std::string::npos &&
                             item.find("q=0.", semicolon) == std::string::npos;
        if (name.substr(0, name.find_last_not_of(' ') + 1) == encoding && !refused)
            return true;
    }
    return false;
}

// Cross-origin isolation (threads in the page), and no sniffing of types.
void Isolate(httplib::Response& res) {
    res.set_header("Cross-Origin-Opener-Policy", "same-origin");
    res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    res.set_header("Cross-Origin-Resource-Policy", "same-origin");
    res.set_header("X-Content-Type-Options", "nosniff");
}

}  // namespace

WebAssets::WebAssets(std::filesystem::path folder, std::string webHost)
    : folder_(std::move(folder)), webHost_(std::move(webHost)) {}

std::string WebAssets::TypeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html")
        return "text/html; charset=utf-8";
    if (ext == ".js")
        return "application/javascript; charset=utf-8";
    if (ext == ".wasm")
        return "application/wasm";
    if (ext == ".json")
        return "application/json; charset=utf-8";
    if (ext == ".png")
        return "image/png";
    return "application/octet-stream";
}

std::string WebAssets::CacheControlOf(const std::string& relative) {
    // The index of the word lists is left out of the day's caching, so browsers ask for it again
    // each time. With no-cache a browser may store the file but must revalidate it by its tag
    // before use.
    if (relative.rfind("words/", 0) == 0 && relative != "words/index.json")
        return "public, max-age=86400";
    return "no-cache";
}

std::string WebAssets::SafeRelative(const std::string& requestPath) {
    if (requestPath.rfind(kPrefix, 0) != 0)
        return {};
    std::string relative = requestPath.substr(std::char_traits<char>::length(kPrefix));
    if (relative.empty())
        return "index.html";
    // The bound includes the end of the string, so a trailing slash yields one more, empty part:
    // "words/" gives "words" and then "", and is refused.
    for (std::size_t at = 0; at <= relative.size();) {
        std::size_t end = relative.find('/', at);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(at, end - at);
        // A leading dot covers "." and ".." as well as hidden names. Backslashes are refused
        // because some platforms treat them as separators, which would hide a ".." inside a part.
        if (part.empty() || part[0] == '.' || part.find('\\') != std::string::npos ||
            part.find('\0') != std::string::npos)
            return {};
        at = end + 1;
    }
    return relative;
}

std::shared_ptr<const WebAssets::Asset> WebAssets::Load(const std::string& relative) {
    const std::filesystem::path file = folder_ / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    const auto written = std::filesystem::last_write_time(file, ec);
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = assets_.find(relative);
        // Both time and size must match, so a file replaced on disk is read again at its next
        // request, without a restart.
        if (it != assets_.end() && it->second->written == written && it->second->size == size)
            return it->second;
    }
    // Compressed outside the lock: other files are served meanwhile. Two first requests
    // of one file may both compress it; the later one is kept.
    std::ifstream in(file, std::ios::binary);
    auto asset = std::make_shared<Asset>();
    asset->raw.assign(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof())
        return nullptr;
    asset->type = TypeOf(file);
    asset->etag = EtagOf(asset->raw);
    // These stamps were taken before the read. If the file is rewritten meanwhile, its newer time
    // will not match and the next request loads it again.
    asset->written = written;
    asset->size = size;
    // The page itself is small and compressed by the HTTP layer.
    if (file.extension() != ".html" && asset->raw.size() > 512) {
        // Either string may stay empty, for small files, the page or a failed compression; the
        // handler takes empty as not available.
        asset->brotli = Brotli(asset->raw);
        asset->gzip = Gzip(asset->raw);
    }
    std::lock_guard lock(mutex_);
    // Replacing the entry does not disturb requests still using the old asset, since they hold
    // their own shared pointer.
    assets_[relative] = asset;
    return asset;
}

// The handlers keep this object's address, so it must outlive the server's use of them.
void WebAssets::Register(httplib::Server& server) {
    // The trailing slash matters: relative links in the page would otherwise resolve against the
    // root instead of /play/.
    server.Get("/play", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(kPrefix, 301);
    });
    server.Get(R"(/play/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string relative = SafeRelative(req.path);
        auto asset = relative.empty() ? nullptr : Load(relative);
        // Set before the lookup result is tested, so a 404 carries these headers too.
        Isolate(res);
        if (!asset) {
            res.status = 404;
            res.set_content("not found\n", "text/plain; charset=utf-8");
            return;
        }
        res.set_header("Cache-Control", CacheControlOf(relative));
        res.set_header("ETag", asset->etag);
        // One address has up to three encodings, so shared caches must keep them apart by the
        // request's Accept-Encoding.
        res.set_header("Vary", "Accept-Encoding");
        // The uncompressed size, for the page's progress bar.
        res.set_header("X-Quillrun-Size", std::to_string(asset->raw.size()));
        if (req.get_header_value("If-None-Match") == asset->etag) {
            res.status = 304;
            return;
        }
        // Brotli is preferred whenever it is accepted, whatever weights the client gives the
        // codings.
        if (!asset->brotli.empty() && Accepts(req, "br")) {
            res.set_header("Content-Encoding", "br");
            res.set_content(asset->brotli, asset->type.c_str());
        } else if (!asset->gzip.empty() && Accepts(req, "gzip")) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(asset->gzip, asset->type.c_str());
        } else {
            res.set_content(asset->raw, asset->type.c_str());
        }
    });
    // A voucher link opens the game, which redeems it as the desktop does.
    server.Get(R"(/quillrun/coupon/([A-Za-z0-9_-]{1,64}))", [this](const httplib::Request& req,
                                                                     httplib::Response& res) {
        // The route's pattern limits the code to letters, digits, underscore and hyphen, so it
        // needs no escaping here. The finished link does, because it becomes a query value in the
        // redirect.
        const std::string link = fmt::format("https://{}/quillrun/coupon/{}", webHost_, req.matches[1].str());
        res.set_redirect(std::string(kPrefix) + "?link=" + httplib::detail::encode_query_param(link), 302);
    });
    ServerLog(fmt::format("serving the browser game from {} at {}", folder_.string(), kPrefix));
}

}  // namespace quillrun::server
