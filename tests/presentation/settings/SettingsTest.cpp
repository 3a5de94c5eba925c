/*
 * Checks the escaping of mail link text, then drives the settings and terms screens without a
 * display: a scene is built from text, a simulated pointer taps it, and the tests read the stored
 * preferences, the navigator's states and the URLs that reached the fake device. Navigator,
 * player, audio, deployment, store and device are reached through statics, so the fixture prepares
 * them before each test and resets them after it. Preferences are set before LoadSettings, which
 * builds the switches that show them.
 */
#include <gtest/gtest.h>

#include "app/navigation/Navigator.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "game/GameComponents.hpp"
#include "player/Deployment.hpp"
#include "player/Player.hpp"
#include "presentation/settings/OpenTermsButton.hpp"
#include "presentation/settings/Settings.hpp"
#include "presentation/settings/SettingsToggle.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

struct EscapeCase {
    const char* text;
    const char* escaped;
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, MailLinkTextIsPercentEncodedWithSpacesAsPercentTwenty) {
    EXPECT_EQ(Settings::EscapeURL(GetParam().text), GetParam().escaped);
}

// The escapes work on bytes, not on characters: an accented e is C3 A9 in UTF-8 and becomes
// %C3%A9. A plus sign has to become %2B, since some readers take a bare plus for a space.
INSTANTIATE_TEST_SUITE_P(Settings, EscapeTest,
                         ::testing::Values(EscapeCase{"Quillrun", "Quillrun"},
                                           EscapeCase{"Word game help", "Word%20game%20help"},
                                           EscapeCase{"1+1=2", "1%2B1%3D2"}, EscapeCase{"a\nb", "a%0Ab"},
                                           EscapeCase{"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
                                           EscapeCase{"a&b?c", "a%26b%3Fc"}));

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::Reset();
        Player::ResetStatics();
        AudioPlayer::Reset();
        // The file lies under dir_, and TearDown closes the store before that member is destroyed.
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        device_ = &engine::FakeDevice::Install();
        // The link test finds these values again in its URLs: the id in the store link, the
        // version, model and system in the mail body.
        device_->SetApplicationId("org.quillrun.game");
        device_->SetApplicationVersion("1.2.3");
        device_->SetDeviceModel("Desk Top");
        device_->SetOperatingSystem("Linux 6");
        DeploymentSettings settings;
        settings.support_mail = "help@example.org";
        settings.web_host = "example.org";
        Deployment::Set(settings);
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        // The preference is read when the hook is called, not when it is set, so a switch tapped
        // later in the test counts.
        AudioPlayer::IsSoundOn() = [] { return Player::GetIsUsingSound(); };
    }
    void TearDown() override {
        AudioPlayer::IsSoundOn() = nullptr;
        AudioPlayer::Reset();
        Navigator::Reset();
        Player::ResetStatics();
        Deployment::Reset();
        engine::PrefsStore::Close();
        engine::Device::Reset();
    }
    // The ASSERT macros return from the function they stand in, so this helper has to return void.
    // It leaves SETTINGS as the one state set; a test that needs the home beneath it sets the
    // states again.
    void LoadSettings() {
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Settings", R"({"objects": [
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
           "children": [{"name": "Settings", "template": "screens/Settings"}]}]})");
        // Loading takes several steps of the host, so the result is read only after the operation
        // reports that it is completed.
        ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
        ASSERT_TRUE(loaded.Result()) << ::testing::PrintToString(
            engine::Log::Lines(engine::Log::Level::Error));
        Navigator::ResetStates({GameState::SETTINGS});
        host_.RunFor(500ms);
        settings_ = engine::World::Current().FindObjectOfType<Settings>();
        ASSERT_NE(settings_, nullptr);
    }
    // Press and release each get a step of their own, so that the screen sees them one after the
    // other. The second step after the release gives its effects time to show before the caller
    // checks them.
    void Tap(const engine::Component& component) {
        auto at = component.transform().WorldPosition();
        host_.GetScreen().PointerDown(at);
        host_.Step();
        host_.GetScreen().PointerUp(at);
        host_.Step();
        host_.Step();
    }

    // Declared before the host and so destroyed after it: the directory outlives the engine.
    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
    engine::FakeDevice* device_ = nullptr;
    // Null until LoadSettings has found the component in the loaded scene; the fixture does not
    // own it.
    Settings* settings_ = nullptr;
};

TEST_F(SettingsScreenTest, SwitchesShowTheStoredPreferencesAndATapIsStoredAndObeyed) {
    Player::SetIsIsUsingSound(true);
    // Vibration is off while the other two are on, so switches that all show one fixed value
    // cannot pass.
    Player::SetIsUsingVibrate(false);
    Player::SetIsReceivingNotifications(true);
    LoadSettings();
    EXPECT_TRUE(settings_->SoundToggle->Value());
    EXPECT_FALSE(settings_->VibrationsToggle->Value());
    EXPECT_TRUE(settings_->NotificationsToggle->Value());

    Tap(*settings_->SoundToggle);
    Tap(*settings_->VibrationsToggle);
    EXPECT_FALSE(Player::GetIsUsingSound());
    EXPECT_TRUE(Player::GetIsUsingVibrate());
    // Sound off silences the next effect without leaving the screen.
    AudioPlayer::Reset();
    AudioPlayer::PlaySound(Clip::CASH_IN);
    EXPECT_TRUE(AudioPlayer::History().empty());

    // It survives a restart: the profile reads the store again.
    Player::ResetStatics();
    EXPECT_FALSE(Player::GetIsUsingSound());
    EXPECT_TRUE(Player::GetIsUsingVibrate());
    EXPECT_TRUE(Player::GetIsReceivingNotification());
}

// A tap beside the panel, on the backdrop, closes the screen as its cross does.
TEST_F(SettingsScreenTest, ATapOnTheBackdropGoesBackToTheHome) {
    LoadSettings();
    // Puts the home under the settings, so that closing has a state to go back to.
    Navigator::ResetStates({GameState::HOME, GameState::SETTINGS});
    host_.RunFor(500ms);
    // 540 is half the canvas width of 1080; at 60 the point is clear of the panel.
    host_.GetScreen().PointerDown({540, 60});
    host_.Step();
    host_.GetScreen().PointerUp({540, 60});
    host_.RunFor(100ms);
    EXPECT_FALSE(Navigator::HasState({GameState::SETTINGS}));
    EXPECT_TRUE(Navigator::HasState({GameState::HOME}));
}

TEST_F(SettingsScreenTest, TheLinksGoThroughTheDevice) {
    LoadSettings();
    Tap(*settings_->RateUsButton);
    Tap(*settings_->PrivacyButton);
    Tap(*settings_->ContactUsButton);
    // The URLs stand in the order of the taps, so index 0 belongs to the rating, 1 to the privacy
    // page and 2 to the mail.
    const auto& opened = device_->OpenedUrls();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "market://details?id=org.quillrun.game");
    EXPECT_EQ(opened[1], "https://example.org/quillrun/privacy");
    // %0A is a line feed and %3A a colon: the body starts with five line feeds, which leave room
    // for the player's text above the device details.
    EXPECT_EQ(opened[2],
              "mailto:help@example.org?subject=Quillrun&body=%0A%0A%0A%0A%0A--------------------"
              "%0AAndroid%20version%3A%20Linux%206%0AApp%20version%3A%201.2.3%0ADevice%3A%20Desk%20Top"
              "%0A--------------------");
    // LoadSettings set no home beneath the screen, yet closing it still ends at the home.
    Tap(*settings_->CloseButton);
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{GameState::HOME}));
}

// The terms screen asks the player to accept the terms, so it links to them.
TEST_F(SettingsScreenTest, TheTermsScreenLinksToTheTerms) {
    auto loaded = engine::SceneManager::Current().LoadSceneFromText("Terms", R"({"objects": [
      {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
       "children": [{"name": "Eula", "template": "screens/Eula"}]}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    Navigator::ResetStates({GameState::HOME, GameState::EULA});
    host_.RunFor(1000ms);
    auto* link = engine::World::Current().FindObjectOfType<OpenTermsButton>();
    ASSERT_NE(link, nullptr);
    Tap(*link);
    // This is the page the privacy button opens too. Comparing the whole list also shows that one
    // tap opens one URL.
    EXPECT_EQ(device_->OpenedUrls(), std::vector<std::string>{"https://example.org/quillrun/privacy"});
    EXPECT_TRUE(Navigator::HasState({GameState::EULA})) << "reading the terms does not accept them";
}

}  // namespace
}  // namespace quillrun::testing
