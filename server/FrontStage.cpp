/*
 * Serves TLS connections from one epoll loop and leaves complete requests to a thread pool. Run
 * waits for events, Accept admits connections, and Step moves each one through its states; Consume
 * feeds the request reader and then refuses or dispatches. Workers never touch a Connection: they
 * queue an answer under its id and write to the eventfd, and TakeAnswers picks it up on the loop's
 * thread. Bind supplies the listening socket, so it belongs before Run. Close only marks a
 * connection dead; the map entry is erased later, when nothing iterates over it.
 */
#include "server/FrontStage.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/ServerLog.hpp"

namespace quillrun::server {
namespace {

// These two values tag the listening socket and the eventfd in epoll's data, so no connection id
// may equal them.
constexpr std::uint64_t kListenId = 0;
constexpr std::uint64_t kWakeId = 1;
// How often deadlines are looked at; a phase may overrun its limit by this much.
constexpr auto kTick = std::chrono::milliseconds(50);
// accept() out of descriptors: stop accepting for a moment instead of spinning on it.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// After a refusal the client may still be sending (most clients send a whole body before they
// read): read and drop up to this much of it, so the answer is not lost to a reset, then close.
constexpr std::size_t kLingerBytes = 32 * 1024 * 1024;
// Set once when draining starts and not renewed by arriving data, so a slow sender is cut off
// after about two seconds, however little it sent.
constexpr auto kLinger = std::chrono::milliseconds(2000);

// The reason goes into the status line, the error into the JSON body and the refusal callback.
struct ErrorText {
    int status;
    const char* reason;
    const char* error;
};
constexpr ErrorText kErrors[] = {
    {400, "Bad Request", "bad_request"},
    {408, "Request Timeout", "request_timeout"},
    {413, "Payload Too Large", "body_too_large"},
    {417, "Expectation Failed", "expectation_failed"},
    {431, "Request Header Fields Too Large", "headers_too_large"},
    {501, "Not Implemented", "not_implemented"},
};

// A status without a row falls back to the first one, so 404 would be answered as 400, number
// included.
const ErrorText& ErrorOf(int status) {
    const ErrorText* text = &kErrors[0];
    for (const auto& e : kErrors)
        text = e.status == status ? &e : text;
    return *text;
}

// Doubled braces print as single ones. For 408 the body is {"error":"request_timeout"}, which
// gives a Content-Length of 27.
std::string ErrorAnswer(int status) {
    const ErrorText* text = &ErrorOf(status);
    std::string body = fmt::format(R"({{"error":"{}"}})", text->error);
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
        text->status, text->reason, body.size(), body);
}

}  // namespace

// Everything about one client. Only the loop's side changes it; a worker gets copies of the
// request and the peer, so no lock is needed here.
struct FrontStage::Connection {
    enum class State { Handshake, Reading, Working, Writing, Lingering };

    Connection(std::size_t maxHead, std::size_t maxBody) : reader(maxHead, maxBody) {}

    std::uint64_t id = 0;
    int fd = -1;
    SSL* ssl = nullptr;
    Peer peer;
    State state = State::Handshake;
    // End of the current phase, replaced as the state changes and ignored while a worker has the
    // request.
    Clock::time_point deadline;
    Clock::time_point started;  // the current request's first byte
    RequestReader reader;
    std::string in;  // read and not yet given to the reader
    std::string out;
    // How much of out has been written; Flush continues from here after a partial write.
    std::size_t sent = 0;
    bool closeAfter = false;
    bool linger = false;  // drain the rest of a refused request before closing
    std::size_t discarded = 0;
    int requests = 0;
    // The interest mask epoll holds now, so Watch can skip calls that change nothing.
    std::uint32_t events = 0;
    // Closed, with fd and ssl gone, but still in the map until the loop erases it.
    bool dead = false;
};

FrontStage::FrontStage(TlsContext tls, FrontStageLimits limits, int workers, Handler handler)
    : tls_(std::move(tls)), limits_(limits), handler_(std::move(handler)) {
    pool_ = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(workers));
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kWakeId;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
}

FrontStage::~FrontStage() {
    // Workers write to wake_ and to the answer queue, so they must have finished before either
    // goes away. After a completed Run the pool is already gone.
    if (pool_)
        pool_->shutdown();
    for (auto& [id, c] : connections_)
        Close(*c);
    if (listen_ >= 0)
        close(listen_);
    close(wake_);
    close(epoll_);
}

bool FrontStage::Bind(const std::string& host, int port, std::string* reason) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        *reason = fmt::format("cannot resolve {}", host);
        return false;
    }
    int fd = -1;
    int error = 0;
    // Takes the first resolved address that can be bound and listened on; the others are not used.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // SO_REUSEADDR only: with SO_REUSEPORT a second node on a taken port would bind too and
        // the kernel would split players between them.
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, limits_.listenBacklog) != 0) {
            // Saved before close, which may overwrite errno.
            error = errno;
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        *reason = fmt::format("cannot listen on {}:{}: {}", host, port,
                              error == EADDRINUSE ? "the port is in use" : std::strerror(error));
        return false;
    }
    listen_ = fd;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenId;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &ev);
    acceptWatched_ = true;
    return true;
}

// Only raises the flag and wakes the loop, which then closes the listener and drains on its own
// thread.
void FrontStage::Stop() {
    stopping_ = true;
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = write(wake_, &one, sizeof one);
}

// Loops until a stop has been seen and either no connection is left or the drain time is over.
// Returns how many connections were cut off with a request begun or an answer unsent.
std::size_t FrontStage::Run() {
    std::vector<epoll_event> events(256);
    auto lastCheck = Clock::now();
    for (;;) {
        if (stopping_ && !stopSeen_)
            BeginStopping();
        if (stopSeen_ && (connections_.empty() || Clock::now() >= drainUntil_))
            break;
        // The timeout keeps deadlines and the accept pause moving when no socket has anything to
        // report.
        int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                           static_cast<int>(kTick.count()));
        for (int i = 0; i < n; ++i) {
            std::uint64_t id = events[i].data.u64;
            if (id == kListenId) {
                Accept();
            } else if (id == kWakeId) {
                // The counter is cleared before the queue is taken, so an answer added afterwards
                // raises it again and brings another event. Several writes may merge into one
                // wake, which is why TakeAnswers empties the whole queue.
                std::uint64_t count = 0;
                [[maybe_unused]] auto r = read(wake_, &count, sizeof count);
                TakeAnswers();
            } else if (auto it = connections_.find(id); it != connections_.end() && !it->second->dead) {
                Step(*it->second);
            }
        }
        auto now = Clock::now();
        if (now - lastCheck >= kTick) {
            lastCheck = now;
            CheckDeadlines();
        }
        // Puts the listener back into epoll once the pause set by Accept is over, unless the
        // server is stopping.
        if (!acceptWatched_ && listen_ >= 0 && !stopSeen_ && now >= acceptPausedUntil_) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = kListenId;
            epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &ev);
            acceptWatched_ = true;
        }
        // Erasing waits until here because CheckDeadlines and TakeAnswers still hold iterators or
        // references when Close runs.
        for (std::uint64_t id : closed_)
            connections_.erase(id);
        closed_.clear();
    }
    // Workers still busy finish; their answers have nowhere to go.
    pool_->shutdown();
    pool_.reset();
    std::size_t left = 0;
    for (auto& [id, c] : connections_) {
        using State = Connection::State;
        // A connection idle between requests loses nothing and is not counted.
        left += !c->dead && (c->state == State::Working || c->state == State::Writing ||
                             (c->state == State::Reading && c->reader.State() != RequestReader::Phase::Idle));
        Close(*c);
    }
    connections_.clear();
    return left;
}

// Runs once, as stopSeen_ guards it, and starts the drain clock. Closing the listener makes the
// kernel refuse new clients while the begun requests finish.
void FrontStage::BeginStopping() {
    stopSeen_ = true;
    drainUntil_ = Clock::now() + limits_.drain;
    if (listen_ >= 0) {
        epoll_ctl(epoll_, EPOLL_CTL_DEL, listen_, nullptr);
        close(listen_);
        listen_ = -1;
    }
    // A connection waiting between requests is closed; one whose request has begun (or whose
    // handshake has, its first request to come) is answered and then closed, within the
    // phase deadlines and the drain.
    for (auto& [id, c] : connections_) {
        const bool between = c->state == Connection::State::Lingering ||
                             (c->state == Connection::State::Reading && c->requests > 0 &&
                              c->reader.State() == RequestReader::Phase::Idle && c->in.empty());
        if (between) {
            Close(*c);
        } else {
            // TakeAnswers keeps this flag even if the worker's answer does not ask for a close.
            c->closeAfter = true;
        }
    }
    for (std::uint64_t id : closed_)
        connections_.erase(id);
    closed_.clear();
}

// Accepts until the queue is empty, so one event can admit many clients.
void FrontStage::Accept() {
    for (;;) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                ServerLog(fmt::format("cannot accept: {}; pausing", std::strerror(errno)));
                // The waiting client keeps the listener readable, so epoll would report it at once
                // again; it is taken out until Run adds it back.
                epoll_ctl(epoll_, EPOLL_CTL_DEL, listen_, nullptr);
                acceptWatched_ = false;
                acceptPausedUntil_ = Clock::now() + kAcceptPause;
            }
            return;
        }
        Peer peer;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            auto* in4 = reinterpret_cast<sockaddr_in*>(&addr);
            inet_ntop(AF_INET, &in4->sin_addr, text, sizeof text);
            peer.port = ntohs(in4->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
            inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            peer.port = ntohs(in6->sin6_port);
        }
        peer.ip = text;
        // A reference into the map: the increment below is what Close later takes back.
        int& open = perAddress_[peer.ip];
        if (open >= limits_.connectionsPerAddress) {
            // Logged once per address, until Close of one of its connections clears the mark, so a
            // flood of attempts does not fill the log.
            if (capLogged_.insert(peer.ip).second) {
                ServerLog(fmt::format("refused connections from {}: {} already open", peer.ip, open));
            }
            close(fd);
            continue;
        }
        ++open;
        int yes = 1;
        // Headers and body leave in separate writes: without this each answer waits for a delayed ACK.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>(limits_.maxHead, limits_.maxBody);
        c->id = nextId_++;
        c->fd = fd;
        c->peer = std::move(peer);
        c->ssl = SSL_new(tls_.get());
        SSL_set_fd(c->ssl, fd);
        SSL_set_accept_state(c->ssl);
        c->deadline = Clock::now() + limits_.handshake;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = c->id;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
        c->events = EPOLLIN;
        connections_.emplace(c->id, std::move(c));
    }
}

void FrontStage::Watch(Connection& c, std::uint32_t events) {
    if (c.events == events)
        return;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = c.id;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
    c.events = events;
}

// Must directly follow the SSL call that returned ret. Either kind of call can need either
// direction, since TLS may have to write in order to read, so the wanted direction becomes the
// epoll interest. False means the connection is finished, whether by an error or by the peer's
// orderly close.
bool FrontStage::Wants(Connection& c, int ret) {
    switch (SSL_get_error(c.ssl, ret)) {
        case SSL_ERROR_WANT_READ:
            Watch(c, EPOLLIN);
            return true;
        case SSL_ERROR_WANT_WRITE:
            Watch(c, EPOLLOUT);
            return true;
        default:
            ERR_clear_error();
            return false;
    }
}

// Harmless to repeat thanks to the dead flag. It leaves the map entry alone because callers may be
// iterating over connections_.
void FrontStage::Close(Connection& c) {
    if (c.dead)
        return;
    c.dead = true;
    if (c.ssl) {
        // Best effort: a peer that does not read its close notice is not waited for.
        if (SSL_is_init_finished(c.ssl))
            SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
        c.ssl = nullptr;
    }
    ERR_clear_error();
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    // SSL_set_fd does not pass on ownership, so SSL_free left the descriptor open.
    close(c.fd);
    // Drops the entry at zero, so the map does not grow with each address ever seen.
    if (auto it = perAddress_.find(c.peer.ip); it != perAddress_.end() && --it->second <= 0)
        perAddress_.erase(it);
    capLogged_.erase(c.peer.ip);
    closed_.push_back(c.id);
}

// Writes what is left of out. On Wait, out must stay unchanged until the next call, because
// OpenSSL expects a retried SSL_write to present the same data.
FrontStage::Io FrontStage::Flush(Connection& c) {
    while (c.sent < c.out.size()) {
        ERR_clear_error();
        int n = SSL_write(c.ssl, c.out.data() + c.sent, static_cast<int>(c.out.size() - c.sent));
        if (n <= 0)
            return Wants(c, n) ? Io::Wait : Io::Failed;
        c.sent += static_cast<std::size_t>(n);
    }
    c.out.clear();
    c.sent = 0;
    return Io::Done;
}

// Advances the connection as far as it can go without blocking. A break goes round again in the
// possibly new state; a return hands control back until an event, an answer or a deadline.
void FrontStage::Step(Connection& c) {
    using State = Connection::State;
    while (!c.dead) {
        switch (c.state) {
            case State::Handshake: {
                ERR_clear_error();
                int r = SSL_do_handshake(c.ssl);
                if (r != 1) {
                    if (!Wants(c, r))
                        Close(c);
                    return;
                }
                c.state = State::Reading;
                c.deadline = Clock::now() + limits_.idle;
                break;
            }
            case State::Reading: {
                // A "100 Continue" may be waiting to go out.
                if (!c.out.empty()) {
                    Io io = Flush(c);
                    if (io == Io::Failed)
                        Close(c);
                    if (io != Io::Done)
                        return;
                }
                // Bytes left over from the previous request come first: they have already left the
                // socket, so no event would announce them.
                if (!c.in.empty()) {
                    Consume(c);
                    // The request was dispatched or refused, or a "100 Continue" has to go out
                    // before more is read.
                    if (c.state != State::Reading || !c.out.empty())
                        break;
                }
                char buffer[16 * 1024];
                ERR_clear_error();
                int n = SSL_read(c.ssl, buffer, sizeof buffer);
                if (n <= 0) {
                    if (!Wants(c, n))
                        Close(c);
                    return;
                }
                // The loop reads on until OpenSSL wants more input, since bytes it has already
                // decrypted would not make the socket readable.
                c.in.append(buffer, static_cast<std::size_t>(n));
                break;
            }
            case State::Working:
                // Nothing is read until the answer is out: a pipelined request waits in the socket.
                Watch(c, 0);
                return;
            case State::Writing: {
                Io io = Flush(c);
                if (io == Io::Failed)
                    Close(c);
                if (io != Io::Done)
                    return;
                if (c.closeAfter && c.linger) {
                    // Sends the close notice and ends our sending side, so the client sees the
                    // answer complete while the socket can still be drained.
                    SSL_shutdown(c.ssl);
                    SSL_free(c.ssl);
                    c.ssl = nullptr;
                    shutdown(c.fd, SHUT_WR);
                    c.state = State::Lingering;
                    c.deadline = Clock::now() + kLinger;
                    Watch(c, EPOLLIN);
                    break;
                }
                if (c.closeAfter) {
                    Close(c);
                    return;
                }
                // Only the reader is reset; pipelined bytes in c.in stay and start the next
                // request.
                c.reader.Reset();
                c.state = State::Reading;
                c.deadline = Clock::now() + limits_.idle;
                break;
            }
            case State::Lingering: {
                char buffer[16 * 1024];
                // The SSL object is gone, so the bytes are dropped without decrypting. End of
                // stream, an error or more than 32 MiB closes the connection.
                ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return;
                c.discarded += n > 0 ? static_cast<std::size_t>(n) : 0;
                if (n <= 0 || c.discarded > kLingerBytes)
                    Close(c);
                break;
            }
        }
    }
}

void FrontStage::Consume(Connection& c) {
    auto before = c.reader.State();
    std::size_t used = c.reader.Feed(c.in);
    // What the reader did not use belongs to a following request.
    c.in.erase(0, used);
    auto after = c.reader.State();
    auto now = Clock::now();
    using Phase = RequestReader::Phase;
    // One Feed may cross several phases: from Idle straight to Body, the head deadline set here is
    // replaced by the body deadline just below. Later bytes of the same phase do not extend it, so
    // trickling data gains no time.
    if (before == Phase::Idle && after != Phase::Idle) {
        c.deadline = now + limits_.head;
        c.started = now;
    }
    if (after == Phase::Body && before != Phase::Body)
        c.deadline = now + limits_.body;
    if (after == Phase::Refused) {
        Refuse(c, c.reader.RefusalStatus(), c.reader.Refusal());
    } else if (after == Phase::Done) {
        Dispatch(c);
    } else if (c.reader.TakeContinue()) {
        // Step sees a non-empty out and sends it before reading the body.
        c.out = "HTTP/1.1 100 Continue\r\n\r\n";
        c.sent = 0;
    }
}

// Logs and reports the refusal, then replaces the exchange with an error answer followed by a
// close. The caller has to run Step to start the writing.
void FrontStage::Refuse(Connection& c, int status, const std::string& reason) {
    ServerLog(fmt::format("refused a request from {}: {} ({})", c.peer.ip, reason, status));
    if (onRefusal_) {
        StageRefusal refusal;
        refusal.requestLine = c.reader.RequestLine();
        refusal.forwardedFor = c.reader.Header("x-forwarded-for");
        refusal.status = status;
        refusal.error = ErrorOf(status).error;
        refusal.seconds = std::chrono::duration<double>(Clock::now() - c.started).count();
        onRefusal_(c.peer, refusal);
    }
    // After a refused request it is unknown where the next would begin, so buffered input is
    // dropped.
    c.in.clear();
    c.out = ErrorAnswer(status);
    c.sent = 0;
    c.closeAfter = true;
    c.linger = true;
    c.state = Connection::State::Writing;
    c.deadline = Clock::now() + limits_.write;
}

void FrontStage::Dispatch(Connection& c) {
    c.state = Connection::State::Working;
    // With a limit of 3 the third request is the last. The handler is told, so its answer can be
    // written to match.
    bool last = ++c.requests >= limits_.requestsPerConnection || stopping_;
    // Captures the id and copies, because the connection may be closed and erased while the worker
    // runs.
    pool_->enqueue([this, id = c.id, request = c.reader.Request(), peer = c.peer, last] {
        StageAnswer answer = handler_(request, peer, last);
        answer.close = answer.close || last;
        {
            std::lock_guard lock(answersMutex_);
            answers_.emplace_back(id, std::move(answer));
        }
        // Written after the answer is queued; the other way round, the loop could wake to an empty
        // queue and leave the answer waiting.
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = write(wake_, &one, sizeof one);
    });
}

void FrontStage::TakeAnswers() {
    std::vector<std::pair<std::uint64_t, StageAnswer>> answers;
    {
        std::lock_guard lock(answersMutex_);
        // Swapping keeps the lock short, so workers do not wait while answers are being written.
        answers.swap(answers_);
    }
    for (auto& [id, answer] : answers) {
        auto it = connections_.find(id);
        if (it == connections_.end() || it->second->dead)
            continue;
        Connection& c = *it->second;
        // An empty answer means closing without a reply.
        if (answer.bytes.empty()) {
            Close(c);
            continue;
        }
        c.out = std::move(answer.bytes);
        c.sent = 0;
        c.closeAfter = c.closeAfter || answer.close;
        c.state = Connection::State::Writing;
        c.deadline = Clock::now() + limits_.write;
        // While Working the epoll interest was 0, so no writable event would come; the writing has
        // to start here.
        Step(c);
    }
}

void FrontStage::CheckDeadlines() {
    auto now = Clock::now();
    for (auto& [id, c] : connections_) {
        // A handler may take as long as it needs: Working has no deadline.
        if (c->dead || c->state == Connection::State::Working || now < c->deadline)
            continue;
        // A half-sent "100 Continue" in out must not be replaced by another answer, so such a
        // connection is simply closed, like one overdue in its handshake, between requests, in
        // writing or in draining.
        if (c->state == Connection::State::Reading && c->reader.State() != RequestReader::Phase::Idle &&
            c->out.empty()) {
            // Tell a client that was mid-request why; one that never writes back is dropped
            // when this answer's own deadline passes.
            Refuse(*c, 408, c->reader.State() == RequestReader::Phase::Body ? "body too slow" : "headers too slow");
            Step(*c);
        } else {
            Close(*c);
        }
    }
}

}  // namespace quillrun::server
