#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillrun::server {

// Reads one HTTP/1.1 request from bytes as they arrive: the head up to its cap, then the body
// by Content-Length or chunked. Both are counted against the body cap as they arrive, so a
// client can never make the server hold more than the caps, whatever framing it claims.
class RequestReader {
public:
    enum class Phase { Idle, Head, Body, Done, Refused };

    RequestReader(std::size_t maxHead, std::size_t maxBody);

    // Takes bytes; returns how many it used (the rest belong to the next request).
    std::size_t Feed(std::string_view bytes);
    Phase State() const { return phase_; }
    // True once when the client waits for "100 Continue" before sending the body.
    bool TakeContinue();

    // On Refused: the status to answer and why, for the log.
    int RefusalStatus() const { return refusalStatus_; }
    const std::string& Refusal() const { return refusal_; }

    // On Done: the request with its framing replaced by the length of the whole body, which is
    // what the router reads.
    std::string Request() const;

    // The request line once it has arrived whole, else empty.
    std::string RequestLine() const;
    // A header's value (name in lower case) once the headers are read, else empty; not the
    // framing headers, which the reader consumes.
    std::string Header(std::string_view lowerName) const;

    // Ready for the next request on the same connection.
    void Reset();

private:
    std::size_t FeedHead(std::string_view bytes);
    std::size_t FeedChunked(std::string_view bytes);
    void ParseHead();
    void Refuse(int status, std::string reason);

    enum class Chunk { Size, Data, DataEnd, Trailer };

    std::size_t maxHead_;
    std::size_t maxBody_;
    Phase phase_ = Phase::Idle;
    std::string head_;  // up to and including the blank line
    std::string kept_;  // request line and headers other than the framing ones
    std::string body_;
    std::size_t contentLength_ = 0;
    bool chunked_ = false;
    bool wantsContinue_ = false;
    Chunk chunk_ = Chunk::Size;
    std::string line_;  // a chunk size or trailer line being read
    std::size_t chunkLeft_ = 0;
    int refusalStatus_ = 0;
    std::string refusal_;
};

}  // namespace quillrun::server
