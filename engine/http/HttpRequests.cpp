/*
 * Builds the common requests and passes them to Send, whose task they return unchanged, so its
 * main-thread rule holds here too.
 */
#include "engine/http/Http.hpp"

// The request shapes the game sends, shared by every platform's client.
namespace engine {

Task<HttpResponse> Http::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return Send(std::move(request));
}

Task<HttpResponse> Http::PostJson(std::string url, std::string body) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers.emplace_back("Content-Type", "application/json");
    return Send(std::move(request));
}

// The body stays empty, so Send gives curl a length of 0 and only the headers go out.
Task<HttpResponse> Http::PostForm(std::string url) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return Send(std::move(request));
}

}  // namespace engine
