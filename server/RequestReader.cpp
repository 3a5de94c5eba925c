/*
 * Reads an HTTP request from bytes that arrive in pieces of any size and rebuilds it with a plain
 * Content-Length body. Feed drives the phases from Idle through Head and Body to Done, or to
 * Refused with a status and reason. It returns how many bytes it used; the rest belong to whatever
 * follows this request, and the caller must keep them. Once Done or Refused it takes nothing more
 * until Reset. Partial lines and counts live in members, so a request may be split at any byte.
 */
#include "server/RequestReader.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace quillrun::server {
namespace {

// A chunk size line is a hex number with optional extensions; longer lines are not sizes.
constexpr std::size_t kMaxChunkLine = 256;
constexpr std::size_t kMaxTrailer = 4096;

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A trailing '\r' goes too, because chunk lines are split at '\n' and still carry it. The
    // result is a view into the argument and lasts no longer than that.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

RequestReader::RequestReader(std::size_t maxHead, std::size_t maxBody) : maxHead_(maxHead), maxBody_(maxBody) {}

// Clears the state of one request and keeps the two limits, so the same reader can serve the next
// one.
void RequestReader::Reset() {
    phase_ = Phase::Idle;
    head_.clear();
    kept_.clear();
    body_.clear();
    contentLength_ = 0;
    chunked_ = false;
    wantsContinue_ = false;
    chunk_ = Chunk::Size;
    line_.clear();
    chunkLeft_ = 0;
    refusalStatus_ = 0;
    refusal_.clear();
}

// head_ stays as it is, so RequestLine still works for a refused request.
void RequestReader::Refuse(int status, std::string reason) {
    phase_ = Phase::Refused;
    refusalStatus_ = status;
    refusal_ = std::move(reason);
}

bool RequestReader::TakeContinue() {
    // True at most once per request, and only while the body is incomplete. If the whole body came
    // along with the head, the phase is already Done and the client needs no go-ahead.
    bool take = wantsContinue_ && phase_ == Phase::Body;
    wantsContinue_ = wantsContinue_ && !take;
    return take;
}

std::size_t RequestReader::Feed(std::string_view bytes) {
    std::size_t used = 0;
    if (phase_ == Phase::Idle && !bytes.empty())
        phase_ = Phase::Head;
    if (phase_ == Phase::Head)
        used += FeedHead(bytes);
    // Not an else: the bytes that finish the head may also hold the start of the body, handled in
    // the same call.
    if (phase_ == Phase::Body) {
        std::string_view rest = bytes.substr(used);
        if (chunked_) {
            used += FeedChunked(rest);
        } else {
            // The body never grows past contentLength_, so the subtraction cannot wrap. With a
            // length of 10, 6 bytes held and 9 arriving, it takes 4 and leaves 5 to the caller.
            std::size_t take = std::min(rest.size(), contentLength_ - body_.size());
            body_.append(rest.substr(0, take));
            used += take;
            if (body_.size() == contentLength_)
                phase_ = Phase::Done;
        }
    }
    return used;
}

std::size_t RequestReader::FeedHead(std::string_view bytes) {
    // Look for the blank line only where it can end: in the new bytes and the three before.
    std::size_t before = head_.size();
    // The blank line is four bytes, so at most three can have come earlier: with 10 bytes held,
    // the search starts at 7.
    std::size_t from = before < 3 ? 0 : before - 3;
    std::size_t room = maxHead_ - std::min(maxHead_, before);
    head_.append(bytes.substr(0, room));
    std::size_t end = head_.find("\r\n\r\n", from);
    if (end == std::string::npos) {
        // Tested only after the search fails, so a head of exactly maxHead_ bytes that ends in its
        // blank line is accepted.
        if (head_.size() >= maxHead_)
            Refuse(431, "headers too large");
        return head_.size() - before;
    }
    // Bytes past the blank line are cut off again and not counted as used, so Feed passes them to
    // the body.
    head_.resize(end + 4);
    std::size_t used = head_.size() - before;
    ParseHead();
    return used;
}

void RequestReader::ParseHead() {
    std::string_view head(head_);
    std::size_t lineEnd = head.find("\r\n");
    // kept_ begins with the request line and gains the headers not handled here. Length, coding
    // and expectation are left out because Request writes its own framing.
    kept_.assign(head.substr(0, lineEnd + 2));
    bool haveLength = false;
    std::size_t pos = lineEnd + 2;
    while (pos < head.size()) {
        // The head ends in a blank line, so there is a line end to find at each step.
        std::size_t next = head.find("\r\n", pos);
        std::string_view line = head.substr(pos, next - pos);
        pos = next + 2;
        if (line.empty())
            break;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return Refuse(400, "malformed header line");
        std::string name = Lower(line.substr(0, colon));
        std::string_view value = Trim(line.substr(colon + 1));
        if (name == "content-length") {
            std::size_t length = 0;
            // Parsing has to reach the end of the value: "12x" stops at the x and is refused, as
            // are a sign and a number too large for size_t. A repeated header passes only when it
            // gives the same length.
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() ||
                (haveLength && length != contentLength_))
                return Refuse(400, "bad Content-Length");
            contentLength_ = length;
            haveLength = true;
        } else if (name == "transfer-encoding") {
            // The whole value must be "chunked", so a list such as "gzip, chunked" gets 501.
            if (Lower(value) != "chunked")
                return Refuse(501, "unsupported transfer coding");
            chunked_ = true;
        } else if (name == "expect") {
            if (Lower(value) != "100-continue")
                return Refuse(417, "unsupported expectation");
            wantsContinue_ = true;
        } else {
            kept_.append(line).append("\r\n");
        }
    }
    // Both framings at once is how requests are smuggled past a proxy: refuse it.
    if (chunked_ && haveLength)
        return Refuse(400, "both Content-Length and chunked");
    // A declared length is refused before any body byte is stored; chunked bodies are measured
    // chunk by chunk instead.
    if (!chunked_ && contentLength_ > maxBody_)
        return Refuse(413, "body too large");
    // A chunked request enters Body even when its body is empty, because the zero chunk and the
    // closing line still have to be read.
    phase_ = chunked_ || contentLength_ > 0 ? Phase::Body : Phase::Done;
    if (phase_ == Phase::Done)
        wantsContinue_ = false;
}

std::size_t RequestReader::FeedChunked(std::string_view bytes) {
    std::size_t i = 0;
    // Size, Data and DataEnd repeat for each chunk; a size of zero leads to Trailer, whose empty
    // line sets Done and ends the loop.
    while (i < bytes.size() && phase_ == Phase::Body) {
        char c = bytes[i];
        switch (chunk_) {
            case Chunk::Size:
            case Chunk::Trailer: {
                ++i;
                if (c != '\n') {
                    // line_ survives between calls, so a size line cut in two by the network is
                    // put together here.
                    line_.push_back(c);
                    if (line_.size() > (chunk_ == Chunk::Size ? kMaxChunkLine : kMaxTrailer)) {
                        Refuse(400, "chunk line too long");
                        return i;
                    }
                    break;
                }
                std::string_view line = Trim(line_);
                if (chunk_ == Chunk::Trailer) {
                    // Trailers are dropped; the empty line ends the body.
                    if (line.empty())
                        phase_ = Phase::Done;
                    line_.clear();
                    break;
                }
                // An extension after ';' is ignored: "1a;x=y" gives "1a", which is 26 bytes.
                std::string_view size = line.substr(0, line.find(';'));
                size = Trim(size);
                std::size_t n = 0;
                auto [ptr, ec] = std::from_chars(size.data(), size.data() + size.size(), n, 16);
                if (size.empty() || ec != std::errc() || ptr != size.data() + size.size()) {
                    // A number too big for size_t is well-formed but surely over the limit, so it
                    // gets 413 rather than 400.
                    Refuse(ec == std::errc::result_out_of_range ? 413 : 400,
                           ec == std::errc::result_out_of_range ? "body too large" : "bad chunk size");
                    return i;
                }
                // Cleared only now, since `line` and `size` are views into it.
                line_.clear();
                // Compares with the room left instead of adding, so a huge n cannot overflow. With
                // a limit of 100 and 90 bytes held, "a" (10) fits and "b" (11) is refused.
                if (n > maxBody_ - body_.size()) {
                    Refuse(413, "body too large");
                    return i;
                }
                chunkLeft_ = n;
                chunk_ = n == 0 ? Chunk::Trailer : Chunk::Data;
                break;
            }
            case Chunk::Data: {
                // A chunk may span several calls; chunkLeft_ carries the remainder over.
                std::size_t take = std::min(chunkLeft_, bytes.size() - i);
                body_.append(bytes.substr(i, take));
                chunkLeft_ -= take;
                i += take;
                if (chunkLeft_ == 0)
                    chunk_ = Chunk::DataEnd;
                break;
            }
            case Chunk::DataEnd:
                ++i;
                // Only the line end may follow the data; other bytes mean the stated size was
                // wrong and the next size line could not be found reliably.
                if (c == '\n') {
                    chunk_ = Chunk::Size;
                } else if (c != '\r') {
                    Refuse(400, "chunk not followed by its line end");
                    return i;
                }
                break;
        }
    }
    return i;
}

std::string RequestReader::RequestLine() const {
    // Empty until the first line has arrived in full.
    std::size_t end = head_.find("\r\n");
    return end == std::string::npos ? std::string() : head_.substr(0, end);
}

// Searches kept_, so it finds nothing before the head is parsed, and Content-Length,
// Transfer-Encoding and Expect always come back empty. The argument must be in lower case, since
// only the stored name is folded. The first match wins.
std::string RequestReader::Header(std::string_view lowerName) const {
    std::string_view kept(kept_);
    std::size_t pos = kept.find("\r\n");
    while (pos != std::string_view::npos && pos + 2 < kept.size()) {
        pos += 2;
        std::size_t next = kept.find("\r\n", pos);
        std::string_view line = kept.substr(pos, next == std::string_view::npos ? next : next - pos);
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && Lower(line.substr(0, colon)) == lowerName)
            return std::string(Trim(line.substr(colon + 1)));
        pos = next;
    }
    return {};
}

std::string RequestReader::Request() const {
    std::string request = kept_;
    // Chunks of 3 and 2 bytes come out as one body with "Content-Length: 5". An empty chunked body
    // still gets a length of 0, while a request without a body gets no such header.
    if (!body_.empty() || chunked_ || contentLength_ > 0)
        request += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
    request += "\r\n";
    request += body_;
    return request;
}

}  // namespace quillrun::server
