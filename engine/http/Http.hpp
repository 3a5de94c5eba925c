#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Current.hpp"
#include "engine/core/Duration.hpp"
#include "engine/task/Task.hpp"

namespace engine {

// How a request ended, the three cases the game tells apart.
enum class HttpOutcome {
    NoConnection,  // the server was not reached or gave no usable answer (refused, time-out, TLS, cut short)
    ErrorStatus,   // the server answered with a status of 400 or above
    Answered,      // anything else; the body is the answer
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::NoConnection;
    long status = 0;
    std::string body;
    // What went wrong, for the caller's log line; empty when answered.
    std::string error;

    bool Answered() const { return outcome == HttpOutcome::Answered; }
    bool NoConnection() const { return outcome == HttpOutcome::NoConnection; }
    bool ErrorStatus() const { return outcome == HttpOutcome::ErrorStatus; }
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpOptions {
    // A dead peer must not hold a request for ever.
    Duration connectTimeout = std::chrono::seconds(10);
    Duration totalTimeout = std::chrono::seconds(30);
    // Bodies beyond this are cut off and the request counts as not answered.
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
    // Trusted beside the system's authorities; empty for the system's alone.
    std::string caFile;
    // Only HTTPS leaves the game; tests of the client itself may allow plain HTTP.
    bool allowPlainHttp = false;
};

// The engine's HTTP client: libcurl's multi interface driven by Poll once a frame on the
// main thread, so no request blocks a frame and no thread is made per request. TLS peers
// are always verified. Requests still running when the client goes are dropped.
class Http : public Current<Http> {
public:
    explicit Http(HttpOptions options = {});
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    static Http& Current() { return engine::Current<Http>::Get(); }
    static bool HasCurrent() { return engine::Current<Http>::Exists(); }

    const HttpOptions& Options() const { return options_; }
    // Applies to requests sent afterwards.
    void SetOptions(HttpOptions options) { options_ = std::move(options); }

    Task<HttpResponse> Send(HttpRequest request);
    Task<HttpResponse> Get(std::string url);
    Task<HttpResponse> PostJson(std::string url, std::string body);
    // A POST with an empty form.
    Task<HttpResponse> PostForm(std::string url);

    // Advances every transfer without waiting and completes the finished ones (main thread).
    void Poll();
    std::size_t PendingCount() const;

private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);

    HttpOptions options_;
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
