#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "server/Api.hpp"
#include "server/Documents.hpp"
#include "server/ServerOptions.hpp"
#include "server/WebAssets.hpp"

namespace httplib {
class SSLServer;
}

namespace quillrun::server {

// The HTTPS front of the API and the static documents, plus the upkeep every node runs: closing
// tournaments that have ended (once across all nodes) and regenerating the documents.
class HttpServer {
public:
    HttpServer(const ServerOptions& options, Api& api, Store& store, Documents& documents);
    ~HttpServer();

    // Binds the address; false with a reason when it cannot.
    bool Bind(std::string* reason);
    // Serves until Stop(); requests in flight are answered before it returns.
    void Run();
    void Stop();

private:
    void Upkeep();
    void RunUpkeepOnce(bool force);

    const ServerOptions& options_;
    Api& api_;
    Store& store_;
    Documents& documents_;
    std::unique_ptr<httplib::SSLServer> http_;
    std::unique_ptr<WebAssets> web_;
    std::thread upkeep_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool mounted_ = false;
};

}  // namespace quillrun::server
