/*
 * Serves the API, the documents and the health and metrics routes by feeding whole requests to
 * httplib's router through an in-memory stream instead of a socket. The front stage calls Answer
 * on a worker thread; the router applies the rate limit, runs the handler and then calls Answered
 * to count and log. Requests the stage refused itself are counted by AnsweredAtStage. A TLS or
 * folder failure in the constructor is held back until Bind, which must succeed before Run. Run
 * blocks until Stop while a second thread does the upkeep, and ends that thread through stopping_
 * under mutex_.
 */
#include "server/HttpServer.hpp"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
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
    // A path of 121 characters is logged as its first 120 and three dots, which bounds the log
    // line whatever the client sends.
    return path.size() > 120 ? path.substr(0, 120) + "..." : path;
}

void Refused(const httplib::Request& req, const std::string& client, int status, std::string_view reason) {
    ServerLog(fmt::format("refused {} {} from {}: {} ({})", req.method, LoggedPath(req.path), client, reason,
                          status));
}

// Route names, so the metrics' labels stay few whatever paths clients send.
std::string Endpoint(const std::string& p) {
    // Exact names go first: "/quillrun/user" would otherwise match the one-segment test below and
    // be counted as a document.
    for (const char* exact : {"/quillrun/user", "/quillrun/tournament/score", "/quillrun/tournament/reward",
                              "/quillrun/word-report", "/healthz", "/readyz", "/metrics"}) {
        if (p == exact) {
            return p;
        }
    }
    // The rest of the path is not checked, so whatever follows this prefix shares one label, even
    // when no route matches it.
    if (p.rfind("/quillrun/user/", 0) == 0) {
        return "/quillrun/user/{uuid}/info";
    }
    if (p.rfind("/coupon-code/", 0) == 0) {
        return p.size() > 7 && p.compare(p.size() - 7, 7, "/redeem") == 0 ? "/coupon-code/{code}/redeem"
                                                                          : "/coupon-code/{code}";
    }
    // The prefix is 10 characters long, so the search starts just after it: "/quillrun/a.json" is
    // a document, "/quillrun/a/b" falls through to "other".
    if (p.rfind("/quillrun/", 0) == 0 && p.find('/', 10) == std::string::npos) {
        return "/quillrun/{document}";
    }
    return "other";
}

// When the request now being handled on this thread began: a worker answers one whole request
// at a time.
thread_local std::chrono::steady_clock::time_point requestStart{};

// The router's view of one whole request: reads come from the bytes the front stage gathered,
// and the answer is gathered for the front stage to write.
class RequestStream : public httplib::Stream {
public:
    // Keeps references, not copies: the request and the peer must outlive the stream, as they do
    // within Answer.
    RequestStream(const std::string& request, const Peer& peer) : request_(request), peer_(peer) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // Reads are cut to what is left: a 10-byte request read 8 bytes at a time gives 8, then 2,
        // then 0, which the router takes as the end of the stream.
        size_t n = std::min(size, request_.size() - position_);
        std::memcpy(ptr, request_.data() + position_, n);
        position_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        // Takes the whole piece each time, so the router never sees a short write; nothing reaches
        // the client until the front stage sends the gathered bytes.
        answer_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peer_.ip;
        port = peer_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    // There is no socket behind it: the front stage owns the connection.
    socket_t socket() const override { return INVALID_SOCKET; }
    std::string& Answer() { return answer_; }

private:
    const std::string& request_;
    const Peer& peer_;
    size_t position_ = 0;
    std::string answer_;
};

// The routes and handlers of httplib without its sockets.
class Router : public httplib::Server {
public:
    // process_request is protected in httplib::Server, so a derived class is needed to call it
    // without a listening socket.
    bool Process(httplib::Stream& stream, bool last, bool& closed) {
        return process_request(stream, last, closed, [](httplib::Request&) {});
    }
};

// Wall-clock seconds since the epoch, for comparing with tournament times in the store; durations
// in this file use the steady clock instead.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Options, the store and the members of ops are kept by reference, so they must outlive the
// server.
HttpServer::HttpServer(const ServerOptions& options, Api& api, Store& store, Documents& documents,
                       Operations ops)
    : options_(options),
      api_(api),
      store_(store),
      documents_(documents),
      ops_(ops),
      health_(store),
      files_(options.staticDir, ops.limits.documentMaxAgeSeconds) {
    http_ = std::make_unique<Router>();
    // The front stage gets the same limit as maxBody below; were the two to differ, one would
    // refuse bodies the other accepts.
    http_->set_payload_max_length(ops.limits.maxBodyBytes);
    http_->set_keep_alive_max_count(1000);
    const ServerLimits& l = ops.limits;
    // maxHead and requestsPerConnection are not set here, so their defaults of 16 KiB and 1000
    // stand; the second equals the keep-alive count given to the router above.
    FrontStageLimits limits;
    limits.handshake = std::chrono::milliseconds(l.handshakeMs);
    limits.idle = std::chrono::milliseconds(l.idleMs);
    limits.head = std::chrono::milliseconds(l.headMs);
    limits.body = std::chrono::milliseconds(l.bodyMs);
    limits.write = std::chrono::milliseconds(l.writeMs);
    limits.drain = std::chrono::seconds(l.shutdownSeconds);
    limits.maxBody = l.maxBodyBytes;
    // A value in the options wins; the one from the limits applies only when the option is absent.
    // The thread count below follows the same rule.
    limits.connectionsPerAddress = options.connectionsPerAddress.value_or(l.connectionsPerAddress);
    limits.listenBacklog = l.listenBacklog;
    // On failure front_ stays null and tlsProblem_ holds the reason, which Bind reports.
    if (TlsContext tls = MakeServerTlsContext(options.cert, options.key, &tlsProblem_)) {
        // New handshakes take the pair SIGHUP loaded last.
        ops_.certificates.Attach(tls.get());
        // Attach has to come before this, because the move gives tls away.
        front_ = std::make_unique<FrontStage>(std::move(tls), limits, options.threads.value_or(l.threads),
                                              [this](const std::string& request, const Peer& peer,
                                                     bool last) { return Answer(request, peer, last); });
        front_->OnRefusal(
            [this](const Peer& peer, const StageRefusal& refusal) { AnsweredAtStage(peer, refusal); });
    }

    auto json = [](httplib::Response& res, int status, const std::string& body) {
        res.status = status;
        res.set_content(body, "application/json");
    };
    // Wraps an API call: the address is admitted first, so a refused client costs no handler work.
    // The refusal text goes to the server log only, and the client sees just the status and the
    // body. Exceptions from the call pass through to the exception handler below.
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
    // The group may be empty: "/quillrun/user//info" still matches and hands UserInfo an empty
    // string, so the API has to judge it. The voucher routes below behave alike.
    http_->Get(R"(/quillrun/user/([^/]*)/info)",
               route([this](const httplib::Request& r) { return api_.UserInfo(r.matches[1]); }));
    http_->Get(R"(/coupon-code/([^/]*))",
               route([this](const httplib::Request& r) { return api_.LookUpVoucher(r.matches[1]); }));
    http_->Post(R"(/coupon-code/([^/]*)/redeem)",
                route([this](const httplib::Request& r) { return api_.RedeemVoucher(r.matches[1]); }));

    // For balancers and supervisors: outside the rate limit, which a health check would soon meet.
    auto plain = [json](ApiResponse answer, httplib::Response& res) {
        // Unlike route, this leaves the refusal text unlogged, so a node that is not ready does
        // not add a server log line at each probe.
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
    // Matches exactly one non-empty segment, so a deeper path such as "/quillrun/user/x/info"
    // cannot land here. The two conditional headers let files_ answer 304 when the client's copy
    // is current.
    http_->Get(R"(/quillrun/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        StaticAnswer answer = files_.Serve(req.matches[1].str(), req.get_header_value("If-None-Match"),
                                           req.get_header_value("If-Modified-Since"));
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) {
            res.set_header(name, value);
        }
        // A 304 carries no body, so neither content nor its type is set.
        if (answer.status != 304) {
            res.set_content(answer.body, answer.contentType);
        }
    });

    // Documents go through the same per-address limit as the API.
    http_->set_pre_routing_handler([this, json](const httplib::Request& req, httplib::Response& res) {
        // User paths are left out because their handler already asks AdmitAddress through route;
        // asking here too would charge one request twice. HEAD is included since httplib answers
        // it with the GET handlers.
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
    // The error is not examined here: is_directory on the next line decides, and Bind refuses to
    // start when it says no.
    std::filesystem::create_directories(options.staticDir, ec);
    mounted_ = std::filesystem::is_directory(options.staticDir, ec);
    // Registered after the API routes, which therefore win where patterns overlap, as httplib
    // tries them in order of registration.
    if (!options.webDir.empty()) {
        web_ = std::make_unique<WebAssets>(options.webDir, api_.Settings().web_host);
        web_->Register(*http_);
    }
    httplib::Server::HandlerWithResponse onError = [this, json](const httplib::Request& req,
                                                                httplib::Response& res) {
        // A handler that wrote its own error body, such as the 429 of the rate limit, keeps it;
        // only answers without a body get one here.
        if (!res.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        // Statuses not listed share one name: a 400 and a 414 both become "bad_request".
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
                // Rethrowing is the way to read an exception_ptr. Something not derived from
                // std::exception keeps "unknown", and the message goes to the log while the client
                // gets only "internal".
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            ServerLog(fmt::format("error on {} {}: {}", req.method, LoggedPath(req.path), what));
            json(res, 500, R"({"error":"internal"})");
        });
}

// remote_addr is the peer's address as RequestStream reported it; ops_.forwarded decides whether
// the header's address counts instead.
std::string HttpServer::ClientOf(const httplib::Request& req) const {
    return ops_.forwarded.ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"));
}

void HttpServer::Answered(const httplib::Request& req, const httplib::Response& res) {
    double ms = 0;
    // Answer sets the start on this same thread before the router runs. It is cleared once used,
    // so a later call without a fresh start logs 0 ms rather than a stale time.
    if (requestStart != std::chrono::steady_clock::time_point{}) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
                 .count();
        requestStart = {};
    }
    std::string endpoint = Endpoint(req.path);
    // The metrics take seconds and the access log milliseconds: 250 ms is counted as 0.25.
    ops_.metrics.CountRequest(endpoint, res.status, ms / 1000.0);
    if (req.method == "POST") {
        // With exceptions turned off, a body that is not JSON gives a discarded value, which
        // is_object rejects. {"error":"rate_limited"} is counted under that name; {"error":""} is
        // not counted.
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

void HttpServer::AnsweredAtStage(const Peer& peer, const StageRefusal& refusal) {
    // "METHOD TARGET VERSION"; the target without its query, as the router sees the path.
    std::string_view line = refusal.requestLine;
    // For "POST /coupon-code/AB/redeem?x=1 HTTP/1.1" the method is POST and the path
    // "/coupon-code/AB/redeem". An empty line leaves both empty, and Endpoint then gives "other".
    std::size_t space = line.find(' ');
    std::string method(line.substr(0, space));
    std::string path;
    if (space != std::string_view::npos) {
        std::string_view target = line.substr(space + 1);
        target = target.substr(0, target.find(' '));
        path = std::string(target.substr(0, target.find('?')));
    }
    ops_.metrics.CountRequest(Endpoint(path), refusal.status, refusal.seconds);
    if (method == "POST") {
        ops_.metrics.CountRefusedPost(refusal.error);
    }
    std::string client = ops_.forwarded.ClientAddress(peer.ip, refusal.forwardedFor);
    ops_.accessLog.Write({method, LoggedPath(path), refusal.status, refusal.seconds * 1000.0, client});
}

HttpServer::~HttpServer() {
    Stop();
    // After a completed Run the thread is already joined, and without Run it never started; both
    // skip this.
    if (upkeep_.joinable()) {
        upkeep_.join();
    }
}

StageAnswer HttpServer::Answer(const std::string& request, const Peer& peer, bool last) {
    // Must come before Process, which calls Answered on this thread through the logger.
    requestStart = std::chrono::steady_clock::now();
    RequestStream stream(request, peer);
    bool closed = false;
    // The cast holds because the constructor makes http_ a Router; the header names only the base
    // class.
    bool ok = static_cast<Router&>(*http_).Process(stream, last, closed);
    // Closes when the router asks for it, when the stage marked this request as the last, or when
    // processing failed.
    return {std::move(stream.Answer()), closed || last || !ok};
}

// Run uses front_ without a check, so it may be called only after this returned true.
bool HttpServer::Bind(std::string* reason) {
    if (!front_) {
        *reason = tlsProblem_;
        return false;
    }
    if (!mounted_) {
        *reason = "cannot serve the folder " + options_.staticDir;
        return false;
    }
    return front_->Bind(options_.listenHost, options_.listenPort, reason);
}

// One upkeep pass: closes the tournaments that are due, then rewrites the documents if something
// changed or force is set.
void HttpServer::RunUpkeepOnce(bool force) {
    bool changed = force;
    try {
        for (std::int64_t id : store_.DueTournaments(Now())) {
            if (store_.CloseTournament(id, Now())) {
                ServerLog(fmt::format("closed tournament {}: ranks and rewards written", id));
            }
            // Set even when CloseTournament returns false, so a due tournament leads to new
            // documents either way.
            changed = true;
        }
        // The call stands first so that it runs even when changed is already true; the other way
        // round, || would skip it and leave its news to the next pass.
        changed = api_.TakeDocumentsDirty() || changed;
        if (changed) {
            std::string reason;
            // A failure is only logged; the forced pass in every second round of Upkeep tries
            // again.
            if (!documents_.Generate(store_, &reason)) {
                ServerLog(reason);
            }
        }
    } catch (const std::exception& e) {
        // Caught here because an exception leaving the upkeep thread would end the process; the
        // next pass starts afresh.
        ServerLog(fmt::format("upkeep: {}", e.what()));
    }
}

void HttpServer::Upkeep() {
    int tick = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The lock is released during the pass so that Run can set stopping_ without waiting for
        // database work.
        lock.unlock();
        // Other nodes change the database too: regenerate now and then even with nothing local.
        RunUpkeepOnce(++tick % 2 == 0);
        lock.lock();
        // The predicate is tested under the lock before sleeping, so a stop set during the pass is
        // seen at once instead of after the wait.
        wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_; });
    }
}

bool HttpServer::Run() {
    // Writes the documents before the front stage begins to serve.
    RunUpkeepOnce(true);
    upkeep_ = std::thread([this] { Upkeep(); });
    ServerLog(fmt::format("serving on {}:{} with {} threads", options_.listenHost, options_.listenPort,
                          options_.threads.value_or(ops_.limits.threads)));
    std::size_t left = front_->Run();
    if (left > 0) {
        ServerLog(
            fmt::format("{} request(s) still in flight after the shutdown time: left unanswered", left));
    }
    {
        // Set only after the front stage has returned, so upkeep goes on while the last requests
        // are answered.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (upkeep_.joinable()) {
        upkeep_.join();
    }
    // Runs after the join so that two passes never overlap, and picks up changes made by the last
    // requests.
    RunUpkeepOnce(true);
    ServerLog("stopped");
    return left == 0;
}

void HttpServer::Stop() {
    // front_ is null when the TLS setup failed, and the destructor calls this even then.
    if (front_) {
        front_->Stop();
    }
}

}  // namespace quillrun::server
