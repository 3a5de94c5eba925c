#pragma once

#include "engine/device/Device.hpp"

namespace engine {

// A browser page: the data folder is the page's file system over IndexedDB, the model is
// the browser's user agent, links open in a new tab.
class BrowserDevice : public Device {
public:
    // Where the page mounts its IndexedDB-backed folder.
    static constexpr const char* kDataDirectory = "/quillrun/data";

    explicit BrowserDevice(std::filesystem::path dataDirectory);

    const std::filesystem::path& DataDirectory() const override { return dataDirectory_; }
    const std::string& ApplicationId() const override { return applicationId_; }
    const std::string& ApplicationVersion() const override { return applicationVersion_; }
    const std::string& DeviceModel() const override { return deviceModel_; }
    const std::string& OperatingSystem() const override { return operatingSystem_; }

protected:
    bool Launch(const std::string& url) override;

private:
    std::filesystem::path dataDirectory_;
    std::string applicationId_;
    std::string applicationVersion_;
    std::string deviceModel_;
    std::string operatingSystem_;
};

}  // namespace engine
