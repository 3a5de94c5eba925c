#include "engine/device/DesktopDevice.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/Product.hpp"

extern char** environ;

namespace engine {
namespace {

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string_view Trim(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::filesystem::path Absolute(const std::string& dir) {
    std::error_code ec;
    auto path = std::filesystem::absolute(dir, ec);
    return (ec ? std::filesystem::path(dir) : path).lexically_normal();
}

std::string ReadDeviceModel() {
    // Firmware placeholders name no real product.
    auto name = std::string(Trim(ReadText("/sys/devices/virtual/dmi/id/product_name")));
    if (name.empty() || name == "To Be Filled By O.E.M." || name == "System Product Name")
        return "Desktop";
    return name;
}

std::string ReadOperatingSystem() {
    auto pretty = DesktopDevice::PrettyNameFromOsRelease(ReadText("/etc/os-release"));
    if (pretty.empty())
        pretty = DesktopDevice::PrettyNameFromOsRelease(ReadText("/usr/lib/os-release"));
    std::string kernel;
    utsname u{};
    if (uname(&u) == 0)
        kernel = fmt::format("{} {} {}", u.sysname, u.release, u.machine);
    if (pretty.empty())
        return kernel.empty() ? "Linux" : kernel;
    return kernel.empty() ? pretty : pretty + "; " + kernel;
}

}  // namespace

std::optional<std::string> DesktopDevice::ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::filesystem::path DesktopDevice::ResolveDocumentsDirectory(const std::filesystem::path& dataDirectory,
                                                               const Environment& environment) {
    auto home = environment("HOME");
    std::error_code ec;
    // Only an absolute home: a relative one would put the file wherever the game was started.
    if (!home || home->empty() || home->front() != '/' || !std::filesystem::is_directory(*home, ec))
        return dataDirectory;
    // As xdg-user-dir DOCUMENTS answers: the user-dirs file of the config home, else the
    // environment's XDG_DOCUMENTS_DIR, else the home itself. The folder is named in the
    // desktop's language ("Dokumente"), so it is never guessed.
    auto configHome = environment("XDG_CONFIG_HOME");
    std::filesystem::path config = configHome && !configHome->empty() && configHome->front() == '/'
                                       ? std::filesystem::path(*configHome)
                                       : std::filesystem::path(*home) / ".config";
    std::optional<std::string> named = environment("XDG_DOCUMENTS_DIR");
    std::ifstream dirs(config / "user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        named = value;
    }
    if (named && named->rfind("$HOME", 0) == 0)
        named = *home + named->substr(5);
    if (named && !named->empty() && named->front() == '/' && std::filesystem::is_directory(*named, ec))
        return std::filesystem::path(*named).lexically_normal();
    return std::filesystem::path(*home).lexically_normal();
}

std::filesystem::path DesktopDevice::ResolveDataDirectory(std::string_view overrideDir,
                                                          const Environment& environment) {
    if (!overrideDir.empty())
        return Absolute(std::string(overrideDir));
    auto nonEmpty = [&](const char* name) {
        auto value = environment(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    const std::string folderName = Product::Current().folderName;
    if (auto dir = nonEmpty(Product::Current().Variable("DATA_DIR").c_str()))
        return Absolute(*dir);
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (auto xdg = nonEmpty("XDG_DATA_HOME"); xdg && xdg->front() == '/') {
        return (std::filesystem::path(*xdg) / folderName).lexically_normal();
    }
    auto home = nonEmpty("HOME");
    if (!home) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
            home = pw->pw_dir;
    }
    if (home)
        return (std::filesystem::path(*home) / ".local" / "share" / folderName).lexically_normal();
    return Absolute(std::string(folderName) + "-data");
}

std::string DesktopDevice::PrettyNameFromOsRelease(std::string_view osRelease) {
    constexpr std::string_view kKey = "PRETTY_NAME=";
    while (!osRelease.empty()) {
        auto end = osRelease.find('\n');
        auto line = Trim(osRelease.substr(0, end));
        osRelease = end == std::string_view::npos ? std::string_view() : osRelease.substr(end + 1);
        if (line.substr(0, kKey.size()) != kKey)
            continue;
        auto value = line.substr(kKey.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            char quote = value.front();
            value = value.substr(1, value.size() - 2);
            if (quote == '\'')
                return std::string(value);
        }
        // Shell-style escapes, as the format allows inside double quotes.
        std::string out;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            out += value[i];
        }
        return out;
    }
    return {};
}

DesktopDevice::DesktopDevice(std::filesystem::path dataDirectory, std::string opener)
    : dataDirectory_(std::move(dataDirectory)),
      opener_(std::move(opener)),
      applicationId_(Product::Current().applicationId),
      applicationVersion_(QUILLRUN_VERSION),
      deviceModel_(ReadDeviceModel()),
      operatingSystem_(ReadOperatingSystem()) {}

bool DesktopDevice::Launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so a Ctrl-C meant for the game does not close the browser;
    // default signal handling and an empty mask whatever the game's threads changed.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // The link is one argv entry: no shell ever sees it.
    char* argv[] = {const_cast<char*>(opener_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener_.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Errorf("Device: cannot start {} to open a link: {}", opener_, std::strerror(rc));
        return false;
    }
    Log::Debugf("Device: opening {} with {}", url, opener_);
    // A browser may keep the opener alive for as long as it runs: reap it on a thread of
    // its own rather than make the caller wait or leave a zombie behind. It touches nothing
    // else, so it may outlive everything at exit.
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the opener stays a zombie until the game exits.
    }
    return true;
}

}  // namespace engine
