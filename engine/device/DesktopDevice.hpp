#pragma once

#include <functional>
#include <optional>

#include "engine/device/Device.hpp"

namespace engine {

// The Linux desktop: facts from the environment, /sys and /etc/os-release; links go to
// xdg-open, started without a shell and never waited for.
class DesktopDevice : public Device {
public:
    // Looks up an environment variable; empty optional when unset.
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static std::optional<std::string> ProcessEnvironment(const char* name);

    // The data directory: the override (the --data-dir flag) if given, else
    // <prefix>_DATA_DIR as is, else XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>, with
    // the product's environment prefix and folder name (Product).
    static std::filesystem::path ResolveDataDirectory(std::string_view overrideDir = {},
                                                      const Environment& environment = ProcessEnvironment);
    // PRETTY_NAME from the text of an os-release file, unquoted; empty if absent.
    static std::string PrettyNameFromOsRelease(std::string_view osRelease);
    // The desktop's documents folder (as `xdg-user-dir DOCUMENTS` finds it) when it exists,
    // else the home folder, else the data directory.
    static std::filesystem::path ResolveDocumentsDirectory(
        const std::filesystem::path& dataDirectory, const Environment& environment = ProcessEnvironment);

    // opener: the program that receives the link as its one argument.
    explicit DesktopDevice(std::filesystem::path dataDirectory = ResolveDataDirectory(),
                           std::string opener = "xdg-open");

    const std::filesystem::path& DataDirectory() const override { return dataDirectory_; }
    const std::string& ApplicationId() const override { return applicationId_; }
    const std::string& ApplicationVersion() const override { return applicationVersion_; }
    const std::string& DeviceModel() const override { return deviceModel_; }
    const std::string& OperatingSystem() const override { return operatingSystem_; }
    std::filesystem::path DocumentsDirectory() const override {
        return ResolveDocumentsDirectory(dataDirectory_);
    }

protected:
    bool Launch(const std::string& url) override;

private:
    std::filesystem::path dataDirectory_;
    std::string opener_;
    std::string applicationId_;
    std::string applicationVersion_;
    std::string deviceModel_;
    std::string operatingSystem_;
};

}  // namespace engine
