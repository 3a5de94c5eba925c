/*
 * Runs HTTP requests without blocking, through curl's multi interface. Send fills a Transfer with
 * everything curl will point into, queues it and returns its task; the exchange then advances only
 * when Poll is called. Poll takes finished transfers out of the shared list and hands them to
 * Finish, which turns curl's result into an HttpResponse and completes the task. Curl's failures
 * reach the awaiting code as a response with its error text set.
 */
#include "engine/http/Http.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.hpp"
#include "engine/task/Scheduler.hpp"

namespace engine {

namespace {

// Whole milliseconds for curl, rounded up: a time-out cut to 0 would mean none at all.
long CurlMilliseconds(Duration timeout) {
    // For example, 1.2 ms becomes 2 and 0.4 ms becomes 1; an exact zero stays 0.
    return static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
}

// The system's authorities, beside a CA file of the deployment (curl takes one file).
constexpr const char* kSystemCaPath = "/etc/ssl/certs";

// Curl's global set-up must come before its other calls; the once flag lets several clients be
// constructed while it runs a single time.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

// One request in flight. It lives on the heap and stays at one address, because curl keeps raw
// pointers to the object, its error buffer, its header list and its request body until the easy
// handle is gone.
struct Http::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string method;
    std::string url;
    std::string requestBody;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool overflow = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TaskCompletionSource<HttpResponse> completion;

    // The easy handle goes first, as it still refers to the header list; the strings and the
    // buffer are destroyed after this body has run.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
    }

    // Curl calls this for each piece of the body as it arrives. A body of exactly maxBodyBytes
    // passes: with a limit of 1000 and 900 bytes held, a piece of 100 is kept and one of 101 ends
    // the transfer.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        if (self->body.size() + bytes > self->maxBodyBytes) {
            self->overflow = true;
            return 0;  // curl ends the transfer with a write error
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

Http::Http(HttpOptions options) : options_(std::move(options)) {
    GlobalInit();
    multi_ = curl_multi_init();
}

// The order matters: easy handles leave the multi handle, then clearing the list cleans them up,
// and the multi handle goes last.
Http::~Http() {
    for (auto& transfer : transfers_)
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
    transfers_.clear();
    curl_multi_cleanup(Multi(multi_));
}

Task<HttpResponse> Http::Send(HttpRequest request) {
    detail::AssertMainThread("Http::Send");
    auto transfer = std::make_unique<Transfer>();
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->requestBody = std::move(request.body);
    transfer->maxBodyBytes = options_.maxBodyBytes;
    // Taken before anything can fail, so the early returns below hand back a task that already has
    // its result.
    auto task = transfer->completion.Task();

    CURL* easy = curl_easy_init();
    if (!easy) {
        HttpResponse response;
        response.error = "the HTTP client could not start a request";
        transfer->completion.TrySetResult(std::move(response));
        return task;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options_.allowPlainHttp ? "https,http" : "https");
    // Redirects are not followed: a 302 comes back to the caller as an answer with that status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, CurlMilliseconds(options_.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, CurlMilliseconds(options_.totalTimeout));
    // Refuses a body whose declared length is too large; Write enforces the limit when no length
    // was declared.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, kSystemCaPath);
    }
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Curl doesn't copy this body, so it must be the Transfer's string and not the request's.
        // The explicit size below lets it contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->requestBody.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, transfer->method.c_str());
    }
    // No "Expect: 100-continue" wait on small bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        transfer->headers = curl_slist_append(transfer->headers, fmt::format("{}: {}", name, value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // On failure the Transfer was never listed, so it is freed on return, after its task has
    // received the error.
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        HttpResponse response;
        response.error = "the HTTP client could not queue a request";
        transfer->completion.TrySetResult(std::move(response));
        return task;
    }
    Log::Debugf("Http: {} {}", transfer->method, transfer->url);
    // Moving the pointer leaves the Transfer where it is, so the addresses given to curl stay
    // valid even when the vector grows.
    transfers_.push_back(std::move(transfer));
    return task;
}

void Http::Poll() {
    if (transfers_.empty())
        return;
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    // Finished transfers are taken out first: completing one resumes awaiting code, which
    // may send new requests.
    std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message belongs to curl and is invalid once its handle is removed, so the handle and
        // result are copied out first.
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        curl_multi_remove_handle(Multi(multi_), easy);
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == transfers_.end())
            continue;
        finished.emplace_back(std::move(*it), code);
        transfers_.erase(it);
    }
    for (auto& [transfer, code] : finished)
        Finish(*transfer, code);
}

void Http::Finish(Transfer& transfer, int curlCode) {
    HttpResponse response;
    auto code = static_cast<CURLcode>(curlCode);
    // Checked before the general failure case, since stopping in Write makes curl report only a
    // write error, which would hide the real cause.
    if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = fmt::format("answer larger than {} bytes, dropped", transfer.maxBodyBytes);
    } else if (code != CURLE_OK) {
        // Curl may leave the buffer empty; then its general text for the code stands alone. The
        // outcome keeps its NoConnection default and the status stays 0.
        response.error = transfer.errorBuffer[0]
                             ? fmt::format("{} ({})", curl_easy_strerror(code), transfer.errorBuffer)
                             : std::string(curl_easy_strerror(code));
    } else {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        response.body = std::move(transfer.body);
        // A 404 keeps its body but counts as ErrorStatus, while 204 or 302 counts as Answered.
        if (status >= 400) {
            response.outcome = HttpOutcome::ErrorStatus;
            response.error = fmt::format("HTTP status {}", status);
        } else {
            response.outcome = HttpOutcome::Answered;
        }
    }
    transfer.completion.TrySetResult(std::move(response));
}

// Transfers that Poll has taken out no longer count, even while their tasks are still being
// completed.
std::size_t Http::PendingCount() const {
    return transfers_.size();
}

}  // namespace engine
