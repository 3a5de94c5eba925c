/*
 * Holds the process's one device and checks links before that device launches them. OpenUrl runs
 * IsOpenableUrl first and calls the derived class's Launch only when it passes. Set and Reset
 * destroy the device held before, so a reference taken from Current() must not be kept across
 * them; the slot has no lock.
 */
#include "engine/device/Device.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#if defined(__EMSCRIPTEN__)
#include "engine/web/BrowserDevice.hpp"
#else
#include "engine/device/DesktopDevice.hpp"
#endif

namespace engine {
namespace {

std::unique_ptr<Device>& Slot() {
    static std::unique_ptr<Device> device;
    return device;
}

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

// Control characters shown as '?' so a refused link cannot forge log lines.
std::string Printable(std::string_view text) {
    // Only the first 200 bytes are kept, so a huge link cannot flood the log.
    std::string out(text.substr(0, 200));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return out;
}

}  // namespace

bool Device::IsOpenableUrl(std::string_view url, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Must come first: front() below is undefined on an empty view.
    if (url.empty())
        return refuse("empty");
    if (url.front() == '-')
        return refuse("starts with '-' and would be read as an option");
    for (char c : url) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and count as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return refuse("contains a control character");
    }
    auto colon = url.find(':');
    bool alpha = (url.front() >= 'a' && url.front() <= 'z') || (url.front() >= 'A' && url.front() <= 'Z');
    if (colon == std::string_view::npos || !alpha)
        return refuse("has no scheme");
    for (char c : url.substr(0, colon)) {
        if (!IsSchemeChar(c))
            return refuse("has no scheme");
    }
    return true;
}

bool Device::OpenUrl(std::string_view url) {
    std::string reason;
    if (!IsOpenableUrl(url, &reason)) {
        Log::Errorf("Device: refusing to open link '{}': {}", Printable(url), reason);
        return false;
    }
    return Launch(std::string(url));
}

Device& Device::Current() {
    auto& device = Slot();
    if (!device)
#if defined(__EMSCRIPTEN__)
        device = std::make_unique<BrowserDevice>(BrowserDevice::kDataDirectory);
#else
        device = std::make_unique<DesktopDevice>();
#endif
    return *device;
}

void Device::Set(std::unique_ptr<Device> device) {
    ENGINE_ASSERT(device != nullptr,
                  "Device::Set needs a device; use Device::Reset to go back to the default");
    Slot() = std::move(device);
}

void Device::Reset() {
    Slot().reset();
}

}  // namespace engine
