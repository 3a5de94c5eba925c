/*
 * Passes a link from a second start of the game to the one already running, through a Unix socket
 * in the data folder. SendToRunning connects, writes the link and a newline, and closes.
 * LinkListener owns the other end: its constructor binds the socket, Poll gathers bytes per client
 * until a newline arrives, and then raises Activated. The launch link is separate, kept in a
 * static string that callers set and read.
 */
#include "engine/link/DeepLinks.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/Product.hpp"

namespace engine {

std::string DeepLinks::SocketName() {
    return Product::Current().folderName + ".link";
}

namespace {

// A sender that has not finished its line after this many frames is dropped.
constexpr int kClientFrames = 120;
// Further connections wait in the socket's backlog until a slot frees up.
constexpr int kMaxClients = 8;

std::string& Launch() {
    static std::string link;
    return link;
}

// Fills in the socket address, or fails if the path does not fit. The >= keeps one byte for the
// terminating zero: with Linux's 108-byte sun_path, 107 characters is the longest path.
bool Address(const std::filesystem::path& path, sockaddr_un& address, std::string* problem) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) {
        if (problem)
            *problem = "the data folder's path is too long for a local socket";
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

Event<std::string>& DeepLinks::Activated() {
    static Event<std::string> event;
    return event;
}
const std::string& DeepLinks::LaunchLink() {
    return Launch();
}
void DeepLinks::SetLaunchLink(std::string link) {
    Launch() = std::move(link);
}
// Clears the launch link only; handlers subscribed to Activated stay.
void DeepLinks::Reset() {
    Launch().clear();
}

bool DeepLinks::SendToRunning(const std::filesystem::path& dataDirectory, std::string_view link,
                              std::string* problem) {
    // A newline ends the message, so a link containing one would be cut short at the other end.
    if (link.size() > kMaxLinkBytes || link.find('\n') != std::string_view::npos) {
        if (problem)
            *problem = "the link is too long or holds a line break";
        return false;
    }
    sockaddr_un address;
    if (!Address(dataDirectory / SocketName(), address, problem))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // errno is read before close, which may overwrite it.
        if (problem)
            *problem = std::strerror(errno);
        ::close(fd);
        return false;
    }
    std::string line = std::string(link) + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        // send may take only part of the line, hence the loop. MSG_NOSIGNAL makes a closed peer an
        // error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (sent != line.size() && problem)
        *problem = "the running game closed the socket";
    // True means the bytes were handed to the socket, not that the game has acted on the link.
    return sent == line.size();
}

// Does not throw on a socket failure: fd_ stays or becomes -1, Problem tells why, and Poll then
// does nothing.
LinkListener::LinkListener(const std::filesystem::path& dataDirectory)
    : path_(dataDirectory / DeepLinks::SocketName()) {
    sockaddr_un address;
    if (!Address(path_, address, &problem_))
        return;
    // A socket file left by a game that ended is stale: only one game runs per folder.
    std::error_code ec;
    // bind fails if the path already exists. The error code is ignored because a missing file is
    // the usual case.
    std::filesystem::remove(path_, ec);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 4) != 0) {
        problem_ = std::strerror(errno);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return;
    }
    ::chmod(path_.c_str(), 0600);
}

LinkListener::~LinkListener() {
    for (auto& client : clients_)
        ::close(client.fd);
    // Only a listener that managed to bind removes the socket file.
    if (fd_ >= 0) {
        ::close(fd_);
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
}

// Runs without blocking: takes new connections, drains what each client has sent, then raises the
// events.
void LinkListener::Poll() {
    if (fd_ < 0)
        return;
    while (clients_.size() < kMaxClients) {
        int client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            break;
        clients_.push_back({client, {}, 0});
    }
    std::vector<std::string> links;
    for (auto it = clients_.begin(); it != clients_.end();) {
        char buffer[512];
        bool closed = false;
        while (true) {
            ssize_t n = ::recv(it->fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                it->text.append(buffer, static_cast<std::size_t>(n));
                // The limit is 2048 bytes plus the newline, so the longest link SendToRunning
                // allows still fits.
                if (it->text.size() > DeepLinks::kMaxLinkBytes + 1) {
                    closed = true;
                    it->text.clear();
                    Log::Warning("DeepLinks: a handed-over link is too long; dropped");
                    break;
                }
                continue;
            }
            // Zero means the sender closed its end. EAGAIN only means nothing more has arrived
            // yet, so that client is kept for the next frame.
            closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        // Searched even when the sender has closed, since it normally writes and closes at once.
        // Only the first line counts; a client without one is dropped on close or at its 121st
        // poll.
        auto end = it->text.find('\n');
        if (end != std::string::npos) {
            links.push_back(it->text.substr(0, end));
            closed = true;
        } else if (++it->frames > kClientFrames) {
            closed = true;
        }
        if (closed) {
            ::close(it->fd);
            it = clients_.erase(it);
        } else {
            ++it;
        }
    }
    // Raised after the client loop, so a handler that polls again cannot disturb the iteration.
    for (auto& link : links) {
        Log::Debug("DeepLinks: link handed over by a second start");
        DeepLinks::Activated().Invoke(link);
    }
}

}  // namespace engine
