#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The facts the game asks of the machine it runs on, and the one thing it asks it to do
// (open a link). Game code reaches it through Current() and never builds a platform itself.
class Device {
public:
    virtual ~Device() = default;

    // Where the game keeps what must survive a restart (store, logs).
    virtual const std::filesystem::path& DataDirectory() const = 0;
    virtual const std::string& ApplicationId() const = 0;
    virtual const std::string& ApplicationVersion() const = 0;
    virtual const std::string& DeviceModel() const = 0;
    virtual const std::string& OperatingSystem() const = 0;
    // Where files the player handles are put and looked for (an export of the progress);
    // the data directory where the machine has no such place.
    virtual std::filesystem::path DocumentsDirectory() const { return DataDirectory(); }

    // Hands the link to the system without waiting for it. False, with an error line, if the
    // link is refused (see IsOpenableUrl) or could not be handed over.
    bool OpenUrl(std::string_view url);

    // Refuses what no link the game opens looks like and what the opener could misread:
    // empty, control characters, a leading '-' (an option), no "scheme:" in front.
    static bool IsOpenableUrl(std::string_view url, std::string* reason = nullptr);

    // The process-wide device; the desktop one (from the environment) unless Set.
    static Device& Current();
    static void Set(std::unique_ptr<Device> device);
    // Drops the current device so the next Current() builds the default again (tests).
    static void Reset();

protected:
    // Called with links that passed IsOpenableUrl.
    virtual bool Launch(const std::string& url) = 0;
};

}  // namespace engine
