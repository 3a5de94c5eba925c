#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace quillrun::server {

// The browser build served at /play/ (quillrun-server --web DIR): the page, its program and
// each culture's word lists, with their types, compressed once (brotli, else gzip) and
// revalidated by ETag, under the cross-origin isolation headers that let the page use
// threads. A voucher link /quillrun/coupon/CODE opens the page with the link.
class WebAssets {
public:
    // `webHost` is the host part voucher links carry (the deployment's web_host).
    WebAssets(std::filesystem::path folder, std::string webHost);

    void Register(httplib::Server& server);

    struct Asset {
        std::string type;
        std::string etag;
        std::string raw;
        std::string brotli;
        std::string gzip;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
    };
    // The content type a file is served with (charset given, so the HTTP layer does not
    // compress it a second time).
    static std::string TypeOf(const std::filesystem::path& file);
    // The cache lifetime of a file: the page is always revalidated, word lists kept a day.
    static std::string CacheControlOf(const std::string& relative);
    // Below the folder, without a way out of it (no "..", no hidden names); empty if refused.
    static std::string SafeRelative(const std::string& requestPath);

private:
    // The file read and compressed once per version of it; null when it is not there.
    std::shared_ptr<const Asset> Load(const std::string& relative);

    std::filesystem::path folder_;
    std::string webHost_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Asset>> assets_;
};

}  // namespace quillrun::server
