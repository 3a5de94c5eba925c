#pragma once

#include <vector>

#include "engine/device/Device.hpp"

namespace engine {

// A device for tests: facts are whatever the test sets, links are recorded, not opened.
class FakeDevice : public Device {
public:
    FakeDevice();
    // Makes a fake the current device and returns it for the test to script and read.
    static FakeDevice& Install();

    const std::filesystem::path& DataDirectory() const override { return dataDirectory_; }
    const std::string& ApplicationId() const override { return applicationId_; }
    const std::string& ApplicationVersion() const override { return applicationVersion_; }
    const std::string& DeviceModel() const override { return deviceModel_; }
    const std::string& OperatingSystem() const override { return operatingSystem_; }

    void SetDataDirectory(std::filesystem::path dir) { dataDirectory_ = std::move(dir); }
    // Empty (the default): the data directory.
    void SetDocumentsDirectory(std::filesystem::path dir) { documentsDirectory_ = std::move(dir); }
    std::filesystem::path DocumentsDirectory() const override {
        return documentsDirectory_.empty() ? dataDirectory_ : documentsDirectory_;
    }
    void SetApplicationId(std::string id) { applicationId_ = std::move(id); }
    void SetApplicationVersion(std::string version) { applicationVersion_ = std::move(version); }
    void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }
    void SetOperatingSystem(std::string os) { operatingSystem_ = std::move(os); }
    // What OpenUrl answers for links that pass the guard (true by default).
    void SetOpenSucceeds(bool succeeds) { openSucceeds_ = succeeds; }

    // Links that passed the guard, in order, whether or not "opening" succeeded.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    void ClearOpenedUrls() { openedUrls_.clear(); }

protected:
    bool Launch(const std::string& url) override;

private:
    std::filesystem::path dataDirectory_;
    std::filesystem::path documentsDirectory_;
    std::string applicationId_;
    std::string applicationVersion_;
    std::string deviceModel_;
    std::string operatingSystem_;
    bool openSucceeds_ = true;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
