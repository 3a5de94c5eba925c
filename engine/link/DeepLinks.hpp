#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"

namespace engine {

// Deep-link activation as the platform offers it: the link the application was launched
// with, and links handed over while it runs. On the desktop a second start with a link
// hands it to the running game over a local socket in the data folder.
class DeepLinks {
public:
    // The socket's name in the data folder: "<product folder name>.link".
    static std::string SocketName();
    // A link is a line of at most this many bytes; longer ones are dropped.
    static constexpr std::size_t kMaxLinkBytes = 2048;

    // Links handed over while the game runs (main thread, inside a frame).
    static Event<std::string>& Activated();
    static const std::string& LaunchLink();
    static void SetLaunchLink(std::string link);
    static void Reset();

    // Hands `link` to a game running on this data folder; false when none listens.
    static bool SendToRunning(const std::filesystem::path& dataDirectory, std::string_view link,
                              std::string* problem = nullptr);
};

// The running game's end of the socket: accepts without waiting and reads what has
// arrived, once a frame, raising DeepLinks::Activated for each whole line.
class LinkListener {
public:
    explicit LinkListener(const std::filesystem::path& dataDirectory);
    ~LinkListener();
    LinkListener(const LinkListener&) = delete;
    LinkListener& operator=(const LinkListener&) = delete;

    bool Listening() const { return fd_ >= 0; }
    const std::string& Problem() const { return problem_; }
    void Poll();

private:
    struct Client {
        int fd;
        std::string text;
        int frames = 0;
    };
    std::filesystem::path path_;
    int fd_ = -1;
    std::string problem_;
    std::vector<Client> clients_;
};

}  // namespace engine
