/*
 * Checks which links the device layer agrees to open, and that the current device can be swapped
 * for a fake and back. Tests install a FakeDevice, which becomes what Device::Current() returns,
 * then act through Device and inspect the fake. The current device is shared by the whole process,
 * so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/device/DesktopDevice.hpp"
#include "engine/device/Device.hpp"
#include "engine/device/FakeDevice.hpp"

namespace {

using engine::Device;
using engine::FakeDevice;
using engine::Log;

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override { Device::Reset(); }
};

struct UrlCase {
    std::string url;
    bool openable;
};

// A link needs a scheme that starts with a letter, in either case, followed by a colon. Spaces are
// accepted after the scheme but not before or inside it, and control characters are refused
// anywhere. The length 27 keeps the text beyond the embedded NUL: 20 characters, the NUL, then 6
// more.
const UrlCase kUrlCases[] = {
    {"https://example.com/store?id=1&x=$(touch%20p)", true},
    {"http://example.com", true},
    {"HTTPS://EXAMPLE.COM", true},
    {"mailto:support@example.com?subject=Hello there", true},
    {"market://details?id=com.quillrun.game", true},
    {"x-custom+scheme.v2:anything", true},
    {"", false},
    {"-", false},
    {"--help", false},
    {"--manual https://example.com", false},
    {" https://example.com", false},  // would reach the opener as a file name
    {"example.com", false},
    {"/etc/passwd", false},
    {"1http://example.com", false},
    {":no-scheme", false},
    {"ht tp://example.com", false},
    {"https://example.com/\nforged log line", false},
    {std::string("https://example.com/\0hidden", 27), false},
    {"https://example.com/\x7f", false},
};

// The guard lives in Device, so every implementation, fakes included, refuses the same links.
TEST_F(DeviceTest, OpenUrlRefusesWhatTheOpenerCouldMisread) {
    auto& fake = FakeDevice::Install();
    for (const auto& c : kUrlCases) {
        SCOPED_TRACE("url '" + c.url + "'");
        // Starts each link with an empty log, so the single error line expected below belongs to
        // this link.
        Log::Reset();
        EXPECT_EQ(Device::IsOpenableUrl(c.url), c.openable);
        fake.ClearOpenedUrls();
        EXPECT_EQ(Device::Current().OpenUrl(c.url), c.openable);
        if (c.openable) {
            EXPECT_EQ(fake.OpenedUrls(), std::vector<std::string>{c.url});
            EXPECT_TRUE(Log::Lines(Log::Level::Error).empty());
        } else {
            EXPECT_TRUE(fake.OpenedUrls().empty());
            ASSERT_EQ(Log::Lines(Log::Level::Error).size(), 1u);
            auto line = Log::Lines(Log::Level::Error)[0];
            // rfind with position 0 tests for a prefix.
            EXPECT_EQ(line.rfind("Device: refusing to open link", 0), 0u) << line;
            // A newline inside the link must not split the log entry in two.
            EXPECT_EQ(line.find('\n'), std::string::npos);
        }
    }
}

TEST_F(DeviceTest, FakeAnswersWithTheFactsItWasGiven) {
    auto& fake = FakeDevice::Install();
    EXPECT_EQ(&Device::Current(), &fake);
    fake.SetDataDirectory("/data/test");
    fake.SetApplicationId("com.example.other");
    fake.SetApplicationVersion("9.8.7");
    fake.SetDeviceModel("Pixel Test");
    fake.SetOperatingSystem("Android 14");
    // Opening now fails, yet the fake still records the link, as the last check shows.
    fake.SetOpenSucceeds(false);

    const Device& device = Device::Current();
    EXPECT_EQ(device.DataDirectory(), "/data/test");
    EXPECT_EQ(device.ApplicationId(), "com.example.other");
    EXPECT_EQ(device.ApplicationVersion(), "9.8.7");
    EXPECT_EQ(device.DeviceModel(), "Pixel Test");
    EXPECT_EQ(device.OperatingSystem(), "Android 14");
    EXPECT_FALSE(Device::Current().OpenUrl("https://example.com/a"));
    EXPECT_EQ(fake.OpenedUrls(), std::vector<std::string>{"https://example.com/a"});
}

TEST_F(DeviceTest, ResetGoesBackToTheDesktopDevice) {
    FakeDevice::Install();
    Device::Reset();
    auto* desktop = dynamic_cast<engine::DesktopDevice*>(&Device::Current());
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->ApplicationId(), "com.quillrun.game");
    // The expected version is a macro set by the build.
    EXPECT_EQ(desktop->ApplicationVersion(), QUILLRUN_VERSION);
    EXPECT_FALSE(desktop->DeviceModel().empty());
    EXPECT_FALSE(desktop->OperatingSystem().empty());
    EXPECT_EQ(desktop->DataDirectory(), engine::DesktopDevice::ResolveDataDirectory());
}

}  // namespace
