#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "server/AccessLog.hpp"
#include "server/Api.hpp"
#include "server/CertificateReload.hpp"
#include "server/Documents.hpp"
#include "server/ForwardedFor.hpp"
#include "server/FrontStage.hpp"
#include "server/Health.hpp"
#include "server/Metrics.hpp"
#include "server/ServerLimits.hpp"
#include "server/ServerOptions.hpp"
#include "server/StaticFiles.hpp"
#include "server/WebAssets.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace quillrun::server {

// What an operator watches and controls on a node, owned by the program and lent to the server.
struct Operations {
    const ServerLimits& limits;
    Metrics& metrics;
    AccessLog& accessLog;
    const ForwardedFor& forwarded;
    CertificateReload& certificates;
};

// The HTTPS front of the API and the static documents, plus the upkeep every node runs: closing
// tournaments that have ended (once across all nodes) and regenerating the documents. The front
// stage reads each request whole; the router answers it on a worker thread.
class HttpServer {
public:
    HttpServer(const ServerOptions& options, Api& api, Store& store, Documents& documents, Operations ops);
    ~HttpServer();

    // Binds the address; false with a reason when it cannot.
    bool Bind(std::string* reason);
    // Serves until Stop(); requests in flight are answered before it returns, for the shutdown
    // time at most: false when some were left unanswered.
    bool Run();
    void Stop();
    // Readiness fails from now on, so balancers send no new players; serving goes on.
    void Drain() { health_.StartDraining(); }

private:
    std::string ClientOf(const httplib::Request& req) const;
    void Answered(const httplib::Request& req, const httplib::Response& res);
    void AnsweredAtStage(const Peer& peer, const StageRefusal& refusal);
    StageAnswer Answer(const std::string& request, const Peer& peer, bool last);

    void Upkeep();
    void RunUpkeepOnce(bool force);

    const ServerOptions& options_;
    Api& api_;
    Store& store_;
    Documents& documents_;
    Operations ops_;
    Health health_;
    StaticFiles files_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<FrontStage> front_;
    std::string tlsProblem_;
    std::unique_ptr<WebAssets> web_;
    std::thread upkeep_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool mounted_ = false;
};

}  // namespace quillrun::server
