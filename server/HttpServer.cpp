#include "server/HttpServer.hpp"

#include <fmt/format.h>
#include <httplib.h>

#include <filesystem>

#include "server/JsonBody.hpp"
#include "server/ServerLog.hpp"

namespace quillrun::server {
namespace {

// Voucher codes stay out of the log: a refused code may be someone's valid one mistyped.
std::string LoggedPath(const std::string& path) {
    if (path.rfind("/coupon-code/", 0) == 0) {
        return "/coupon-code/*";
    }
    return path.size() > 120 ? path.substr(0, 120) + "..." : path;
}

void Refused(const httplib::Request& req, int status, std::string_view reason) {
    ServerLog(fmt::format("refused {} {} from {}: {} ({})", req.method, LoggedPath(req.path), req.remote_addr,
                          reason, status));
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

HttpServer::HttpServer(const ServerOptions& options, Api& api, Store& store, Documents& documents)
    : options_(options), api_(api), store_(store), documents_(documents) {
    http_ = std::make_unique<httplib::SSLServer>(options.cert.c_str(), options.key.c_str());
    int threads = options.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_keep_alive_max_count(1000);
    // An idle keep-alive connection holds a request thread: let it go soon.
    http_->set_keep_alive_timeout(2);
    // Headers and body leave in separate writes: without this each answer waits for a delayed ACK.
    http_->set_tcp_nodelay(true);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);

    auto json = [](httplib::Response& res, int status, const std::string& body) {
        res.status = status;
        res.set_content(body, "application/json");
    };
    auto route = [this, json](auto handle) {
        return [this, json, handle](const httplib::Request& req, httplib::Response& res) {
            if (!api_.AdmitAddress(req.remote_addr)) {
                Refused(req, 429, "address sends too fast");
                json(res, 429, R"({"error":"rate_limited"})");
                return;
            }
            ApiResponse answer = handle(req);
            if (!answer.refusal.empty()) {
                Refused(req, answer.status, answer.refusal);
            }
            json(res, answer.status, answer.body);
        };
    };
    http_->Post("/quillrun/user",
                route([this](const httplib::Request& r) { return api_.CreateUser(r.body); }));
    http_->Post("/quillrun/tournament/score",
                route([this](const httplib::Request& r) { return api_.PostScore(r.body); }));
    http_->Post("/quillrun/tournament/reward",
                route([this](const httplib::Request& r) { return api_.ClaimReward(r.body); }));
    http_->Post("/quillrun/word-report",
                route([this](const httplib::Request& r) { return api_.ReportWord(r.body); }));
    http_->Get(R"(/quillrun/user/([^/]*)/info)",
               route([this](const httplib::Request& r) { return api_.UserInfo(r.matches[1]); }));
    http_->Get(R"(/coupon-code/([^/]*))",
               route([this](const httplib::Request& r) { return api_.LookUpVoucher(r.matches[1]); }));
    http_->Post(R"(/coupon-code/([^/]*)/redeem)",
                route([this](const httplib::Request& r) { return api_.RedeemVoucher(r.matches[1]); }));

    // Documents go through the same per-address limit as the API.
    http_->set_pre_routing_handler([this, json](const httplib::Request& req, httplib::Response& res) {
        if ((req.method == "GET" || req.method == "HEAD") && req.path.rfind("/coupon-code/", 0) != 0 &&
            req.path.rfind("/quillrun/user/", 0) != 0 && !api_.AdmitAddress(req.remote_addr)) {
            Refused(req, 429, "address sends too fast");
            json(res, 429, R"({"error":"rate_limited"})");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The folder must exist before it can be mounted; the documents are written into it later.
    std::error_code ec;
    std::filesystem::create_directories(options.staticDir, ec);
    mounted_ = http_->set_mount_point("/quillrun", options.staticDir);
    http_->set_file_extension_and_mimetype_mapping("json", "application/json");
    if (!options.webDir.empty()) {
        web_ = std::make_unique<WebAssets>(options.webDir, api_.Settings().web_host);
        web_->Register(*http_);
    }
    httplib::Server::HandlerWithResponse onError = [json](const httplib::Request& req,
                                                          httplib::Response& res) {
        if (!res.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        std::string error = res.status == 404   ? "not_found"
                            : res.status == 413 ? "body_too_large"
                            : res.status == 405 ? "method_not_allowed"
                                                : "bad_request";
        Refused(req, res.status, error);
        json(res, res.status, fmt::format(R"({{"error":"{}"}})", error));
        return httplib::Server::HandlerResponse::Handled;
    };
    http_->set_error_handler(std::move(onError));
    http_->set_exception_handler(
        [json](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            ServerLog(fmt::format("error on {} {}: {}", req.method, LoggedPath(req.path), what));
            json(res, 500, R"({"error":"internal"})");
        });
}

HttpServer::~HttpServer() {
    Stop();
    if (upkeep_.joinable()) {
        upkeep_.join();
    }
}

bool HttpServer::Bind(std::string* reason) {
    if (!http_->is_valid()) {
        *reason = "cannot load the certificate or key";
        return false;
    }
    if (!mounted_) {
        *reason = "cannot serve the folder " + options_.staticDir;
        return false;
    }
    if (!http_->bind_to_port(options_.listenHost.c_str(), options_.listenPort)) {
        *reason = fmt::format("cannot listen on {}:{}", options_.listenHost, options_.listenPort);
        return false;
    }
    return true;
}

void HttpServer::RunUpkeepOnce(bool force) {
    bool changed = force;
    try {
        for (std::int64_t id : store_.DueTournaments(Now())) {
            if (store_.CloseTournament(id, Now())) {
                ServerLog(fmt::format("closed tournament {}: ranks and rewards written", id));
            }
            changed = true;
        }
        changed = api_.TakeDocumentsDirty() || changed;
        if (changed) {
            std::string reason;
            if (!documents_.Generate(store_, &reason)) {
                ServerLog(reason);
            }
        }
    } catch (const std::exception& e) {
        ServerLog(fmt::format("upkeep: {}", e.what()));
    }
}

void HttpServer::Upkeep() {
    int tick = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        // Other nodes change the database too: regenerate now and then even with nothing local.
        RunUpkeepOnce(++tick % 2 == 0);
        lock.lock();
        wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_; });
    }
}

void HttpServer::Run() {
    RunUpkeepOnce(true);
    upkeep_ = std::thread([this] { Upkeep(); });
    ServerLog(fmt::format("serving on {}:{} with {} threads", options_.listenHost, options_.listenPort,
                          options_.threads));
    http_->listen_after_bind();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (upkeep_.joinable()) {
        upkeep_.join();
    }
    RunUpkeepOnce(true);
    ServerLog("stopped");
}

void HttpServer::Stop() {
    if (http_) {
        http_->stop();
    }
}

}  // namespace quillrun::server
