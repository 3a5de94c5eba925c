// The browser's side of engine::Http: the page's fetch, so the browser does TLS, proxies
// and its own authorities. Its callbacks arrive between frames; Poll completes the
// finished requests inside the frame, as the desktop client does.
#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/http/Http.hpp"
#include "engine/task/Scheduler.hpp"

namespace engine {

// One request from Send to Finish. The running fetch holds this object's address and pointers into
// its strings, so it lives on the heap and must neither move nor go away before the fetch ends.
struct Http::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::string method;
    std::string url;
    std::string requestBody;
    // Names and values alternate here; headers points into these strings and closes with a null.
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
    std::size_t maxBodyBytes = 0;
    bool done = false;
    long status = 0;
    std::string body;
    std::string error;
    TaskCompletionSource<HttpResponse> completion;

    ~Transfer() {
        if (fetch)
            emscripten_fetch_close(fetch);
    }

    // Serves as both the success and the error callback. It only stores the result and sets done;
    // the task is completed later by Poll, so awaiting code never resumes from inside a browser
    // callback.
    static void Ended(emscripten_fetch_t* fetch) {
        auto* self = static_cast<Transfer*>(fetch->userData);
        self->done = true;
        self->status = fetch->status;
        // The limit is inclusive: with maxBodyBytes at 100, an answer of 100 bytes is kept and one
        // of 101 is dropped. Status becomes 0 so that Finish reports the error text even if the
        // server said 200.
        if (fetch->numBytes > self->maxBodyBytes) {
            self->error = fmt::format("answer larger than {} bytes, dropped", self->maxBodyBytes);
            self->status = 0;
        } else if (fetch->status == 0) {
            self->error = fmt::format("no answer from {}", self->url);
        } else {
            // Any other status keeps its body, a 404 included; Finish sorts out which ones count
            // as errors.
            self->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        // Closing frees the fetch and its data, so the body is copied before this. The null
        // afterwards keeps the destructor from closing it a second time.
        emscripten_fetch_close(fetch);
        self->fetch = nullptr;
    }
};

Http::Http(HttpOptions options) : options_(std::move(options)) {}

Http::~Http() {
    transfers_.clear();
}

// A refused request comes back as an already completed task with the error filled in, and never
// enters transfers_. An accepted one stays pending until a later Poll.
Task<HttpResponse> Http::Send(HttpRequest request) {
    detail::AssertMainThread("Http::Send");
    auto transfer = std::make_unique<Transfer>();
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->requestBody = std::move(request.body);
    transfer->maxBodyBytes = options_.maxBodyBytes;
    // Taken now, because transfer is moved into transfers_ or destroyed before the task is
    // returned.
    auto task = transfer->completion.Task();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test,
    // and a case-sensitive one.
    const bool https = transfer->url.rfind("https://", 0) == 0;
    const bool http = transfer->url.rfind("http://", 0) == 0;
    if (!https && !(http && options_.allowPlainHttp)) {
        HttpResponse response;
        response.error = "only HTTPS requests leave the game: " + transfer->url;
        transfer->completion.TrySetResult(std::move(response));
        return task;
    }
    for (const auto& [name, value] : request.headers) {
        transfer->headerText.push_back(name);
        transfer->headerText.push_back(value);
    }
    // A second loop, because pushing to headerText may reallocate it and move the strings, which
    // would leave pointers taken earlier dangling.
    for (const auto& text : transfer->headerText)
        transfer->headers.push_back(text.c_str());
    transfer->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // Copies at most the array size minus one; the init call above zeroed the rest, so the method
    // stays terminated.
    std::strncpy(attr.requestMethod, transfer->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &Transfer::Ended;
    attr.onerror = &Transfer::Ended;
    // The raw address stays good after the push_back below: moving the unique_ptr does not move
    // the Transfer.
    attr.userData = transfer.get();
    attr.requestHeaders = transfer->headers.data();
    // fetch has one time-out for the whole request.
    attr.timeoutMSecs = static_cast<unsigned long>(
        std::chrono::ceil<std::chrono::milliseconds>(options_.totalTimeout).count());
    // Only POST hands its body to the fetch.
    if (transfer->method == "POST") {
        attr.requestData = transfer->requestBody.data();
        attr.requestDataSize = transfer->requestBody.size();
    }
    transfer->fetch = emscripten_fetch(&attr, transfer->url.c_str());
    if (!transfer->fetch) {
        HttpResponse response;
        response.error = "the browser refused the request";
        transfer->completion.TrySetResult(std::move(response));
        return task;
    }
    Log::Debugf("Http: {} {}", transfer->method, transfer->url);
    transfers_.push_back(std::move(transfer));
    return task;
}

void Http::Poll() {
    // Finished transfers are taken out first: completing one resumes awaiting code, which
    // may send new requests.
    std::vector<std::unique_ptr<Transfer>> finished;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if ((*it)->done) {
            finished.push_back(std::move(*it));
            // erase returns the next element, so the iterator advances by itself only in the other
            // branch.
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& transfer : finished)
        Finish(*transfer, 0);
}

// Turns the stored result into the response. Status 0 sets only the error, 404 gives ErrorStatus
// with the server's body kept, and 204 gives Answered.
void Http::Finish(Transfer& transfer, int) {
    HttpResponse response;
    response.status = transfer.status;
    if (transfer.status == 0) {
        response.error = transfer.error;
    } else if (transfer.status >= 400) {
        response.outcome = HttpOutcome::ErrorStatus;
        response.error = fmt::format("HTTP status {}", transfer.status);
        response.body = std::move(transfer.body);
    } else {
        response.outcome = HttpOutcome::Answered;
        response.body = std::move(transfer.body);
    }
    transfer.completion.TrySetResult(std::move(response));
}

// Includes transfers that have ended but not yet been taken out by Poll.
std::size_t Http::PendingCount() const {
    return transfers_.size();
}

}  // namespace engine
