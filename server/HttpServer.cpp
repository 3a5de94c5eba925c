#include "server/HttpServer.hpp"

#include <fmt/format.h>
#include <httplib.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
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

void Refused(const httplib::Request& req, const std::string& client, int status, std::string_view reason) {
    ServerLog(fmt::format("refused {} {} from {}: {} ({})", req.method, LoggedPath(req.path), client, reason,
                          status));
}

// Route names, so the metrics' labels stay few whatever paths clients send.
std::string Endpoint(const httplib::Request& req) {
    const std::string& p = req.path;
    for (const char* exact : {"/quillrun/user", "/quillrun/tournament/score", "/quillrun/tournament/reward",
                              "/quillrun/word-report", "/healthz", "/readyz", "/metrics"}) {
        if (p == exact) {
            return p;
        }
    }
    if (p.rfind("/quillrun/user/", 0) == 0) {
        return "/quillrun/user/{uuid}/info";
    }
    if (p.rfind("/coupon-code/", 0) == 0) {
        return p.size() > 7 && p.compare(p.size() - 7, 7, "/redeem") == 0 ? "/coupon-code/{code}/redeem"
                                                                          : "/coupon-code/{code}";
    }
    if (p.rfind("/quillrun/", 0) == 0 && p.find('/', 10) == std::string::npos) {
        return "/quillrun/{document}";
    }
    return "other";
}

// When the request now being handled on this thread began; every request runs on one thread.
thread_local std::chrono::steady_clock::time_point requestStart{};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

HttpServer::HttpServer(const ServerOptions& options, Api& api, Store& store, Documents& documents,
                       Operations ops)
    : options_(options),
      api_(api),
      store_(store),
      documents_(documents),
      ops_(ops),
      health_(store),
      files_(options.staticDir, ops.limits.documentMaxAgeSeconds) {
    http_ = std::make_unique<httplib::SSLServer>(options.cert.c_str(), options.key.c_str());
    if (http_->is_valid()) {
        ops_.certificates.Attach(http_->ssl_context());
    }
    int threads = options.threads.value_or(ops.limits.threads);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // SO_REUSEADDR only: with the library's default SO_REUSEPORT a second node on a taken port
    // would bind too and the kernel would split players between them.
    http_->set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenFd_ = sock;
    });
    http_->set_payload_max_length(ops.limits.maxBodyBytes);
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
            std::string client = ClientOf(req);
            if (!api_.AdmitAddress(client)) {
                Refused(req, client, 429, "address sends too fast");
                json(res, 429, R"({"error":"rate_limited"})");
                return;
            }
            ApiResponse answer = handle(req);
            if (!answer.refusal.empty()) {
                Refused(req, client, answer.status, answer.refusal);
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

    // For balancers and supervisors: outside the rate limit, which a health check would soon meet.
    auto plain = [json](ApiResponse answer, httplib::Response& res) {
        json(res, answer.status, answer.body);
    };
    http_->Get("/healthz", [this, plain](const httplib::Request&, httplib::Response& res) {
        plain(health_.Live(), res);
    });
    http_->Get("/readyz", [this, plain](const httplib::Request&, httplib::Response& res) {
        plain(health_.Ready(), res);
    });
    http_->Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(ops_.metrics.Render(store_.ConnectionsInUse(), store_.ConnectionsMax()),
                        "text/plain; version=0.0.4; charset=utf-8");
    });
    http_->Get(R"(/quillrun/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        StaticAnswer answer = files_.Serve(req.matches[1].str(), req.get_header_value("If-None-Match"),
                                           req.get_header_value("If-Modified-Since"));
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) {
            res.set_header(name, value);
        }
        if (answer.status != 304) {
            res.set_content(answer.body, answer.contentType);
        }
    });

    // Documents go through the same per-address limit as the API.
    http_->set_pre_routing_handler([this, json](const httplib::Request& req, httplib::Response& res) {
        requestStart = std::chrono::steady_clock::now();
        if ((req.method == "GET" || req.method == "HEAD") && req.path.rfind("/quillrun/", 0) == 0 &&
            req.path.rfind("/quillrun/user/", 0) != 0) {
            std::string client = ClientOf(req);
            if (!api_.AdmitAddress(client)) {
                Refused(req, client, 429, "address sends too fast");
                json(res, 429, R"({"error":"rate_limited"})");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_logger(
        [this](const httplib::Request& req, const httplib::Response& res) { Answered(req, res); });
    // The folder must exist before it is served; the documents are written into it later.
    std::error_code ec;
    std::filesystem::create_directories(options.staticDir, ec);
    mounted_ = std::filesystem::is_directory(options.staticDir, ec);
    if (!options.webDir.empty()) {
        web_ = std::make_unique<WebAssets>(options.webDir, api_.Settings().web_host);
        web_->Register(*http_);
    }
    httplib::Server::HandlerWithResponse onError = [this, json](const httplib::Request& req,
                                                                httplib::Response& res) {
        if (!res.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        std::string error = res.status == 404   ? "not_found"
                            : res.status == 413 ? "body_too_large"
                            : res.status == 405 ? "method_not_allowed"
                                                : "bad_request";
        Refused(req, ClientOf(req), res.status, error);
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

std::string HttpServer::ClientOf(const httplib::Request& req) const {
    return ops_.forwarded.ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"));
}

void HttpServer::Answered(const httplib::Request& req, const httplib::Response& res) {
    double ms = 0;
    if (requestStart != std::chrono::steady_clock::time_point{}) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
                 .count();
        requestStart = {};
    }
    std::string endpoint = Endpoint(req);
    ops_.metrics.CountRequest(endpoint, res.status, ms / 1000.0);
    if (req.method == "POST") {
        auto answer = nlohmann::json::parse(res.body, nullptr, false);
        if (answer.is_object() && answer.contains("error") && answer["error"].is_string() &&
            !answer["error"].get<std::string>().empty()) {
            ops_.metrics.CountRefusedPost(answer["error"].get<std::string>());
        }
    }
    std::string path = LoggedPath(req.path);
    std::string client = ClientOf(req);
    ops_.accessLog.Write({req.method, path, res.status, ms, client});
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
        *reason = fmt::format("cannot listen on {}:{}: {}", options_.listenHost, options_.listenPort,
                              errno == EADDRINUSE ? "the port is in use" : std::strerror(errno));
        return false;
    }
    // The library listens with a short queue; listening again only resizes it.
    if (listenFd_ >= 0) {
        ::listen(listenFd_, ops_.limits.listenBacklog);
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
                          options_.threads.value_or(ops_.limits.threads)));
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
