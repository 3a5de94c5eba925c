/*
 * Starts a scriptable device from the current product's names and a folder path under the system
 * temp directory, which it does not create.
 */
#include "engine/device/FakeDevice.hpp"

#include "engine/core/Product.hpp"

namespace engine {

FakeDevice::FakeDevice()
    : dataDirectory_(std::filesystem::temp_directory_path() /
                     (Product::Current().folderName + "-fake-device")),
      applicationId_(Product::Current().applicationId),
      applicationVersion_(QUILLRUN_VERSION),
      deviceModel_("Fake Device"),
      operatingSystem_("Fake OS 1.0") {}

FakeDevice& FakeDevice::Install() {
    auto device = std::make_unique<FakeDevice>();
    // Taken before the move, which empties `device` but leaves the object where it is.
    auto& fake = *device;
    Device::Set(std::move(device));
    return fake;
}

bool FakeDevice::Launch(const std::string& url) {
    openedUrls_.push_back(url);
    return openSucceeds_;
}

}  // namespace engine
