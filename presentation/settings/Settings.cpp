/*
 * Ties the settings screen to the player's preferences and to links the device opens. OnEnable
 * copies the stored preferences into the toggles, and Update writes the toggles back on each call.
 * OnEnable therefore has to come first, or the toggles' own starting values would overwrite what
 * the player had chosen.
 */
#include "presentation/settings/Settings.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/device/Device.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "player/Deployment.hpp"
#include "player/Player.hpp"
#include "presentation/settings/SettingsToggle.hpp"

namespace quillrun {

void Settings::Fields(engine::FieldVisitor& v) {
    v.Field("CloseButton", CloseButton)
        .Field("RateUsButton", RateUsButton)
        .Field("ContactUsButton", ContactUsButton)
        .Field("PrivacyButton", PrivacyButton)
        .Field("SoundToggle", SoundToggle)
        .Field("VibrationsToggle", VibrationsToggle)
        .Field("NotificationsToggle", NotificationsToggle);
}

// Works byte by byte, so a character of several UTF-8 bytes gets one escape for each: "é" becomes
// "%C3%A9".
std::string Settings::EscapeURL(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would give a negative index into kHex after the
    // shift.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a newline is 10, which splits into 0 and 10 and gives "%0A".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Settings::SupportMailUrl() {
    auto& device = engine::Device::Current();
    // The parentheses matter, as braces would build a two-character string from 20 and '-'.
    const std::string dashes(20, '-');
    std::string body = "\n\n\n\n\n" + dashes + "\nAndroid version: " + device.OperatingSystem() +
                       "\nApp version: " + device.ApplicationVersion() + "\nDevice: " + device.DeviceModel() +
                       "\n" + dashes;
    // Only the values are escaped. The "?", "=" and "&" between them stay raw so that the mail app
    // still sees separate subject and body fields.
    return "mailto:" + Deployment::Settings().support_mail + "?subject=" + EscapeURL(kProductName) +
           "&body=" + EscapeURL(body);
}

std::string Settings::RateUrl() {
    return "market://details?id=" + engine::Device::Current().ApplicationId();
}

std::string Settings::PrivacyUrl() {
    // The scheme is added here and kPrivacyPath brings its leading slash, so web_host has to be a
    // bare host name.
    return "https://" + Deployment::Settings().web_host + kPrivacyPath;
}

void Settings::ContactUs() {
    (void)engine::Device::Current().OpenUrl(SupportMailUrl());
}

void Settings::OpenPrivacy() {
    (void)engine::Device::Current().OpenUrl(PrivacyUrl());
}

void Settings::Start() {
    // Each button is optional, and the handlers capture nothing because they call only static
    // functions.
    if (CloseButton)
        close_ = CloseButton->onClick.Connect([] { Navigator::ResetStates({GameState::HOME}); });
    if (RateUsButton)
        rate_ = RateUsButton->onClick.Connect([] { (void)engine::Device::Current().OpenUrl(RateUrl()); });
    if (ContactUsButton)
        contact_ = ContactUsButton->onClick.Connect([] { ContactUs(); });
    if (PrivacyButton)
        privacy_ = PrivacyButton->onClick.Connect([] { OpenPrivacy(); });
}

// Runs on each activation, so a preference changed while the screen was inactive is picked up here
// before Update can write an outdated toggle value over it.
void Settings::OnEnable() {
    if (VibrationsToggle)
        VibrationsToggle->SetValue(Player::GetIsUsingVibrate());
    if (SoundToggle)
        SoundToggle->SetValue(Player::GetIsUsingSound());
    if (NotificationsToggle)
        NotificationsToggle->SetValue(Player::GetIsReceivingNotification());
}

void Settings::Update() {
    // The profile stores a value only when it changed, so this costs nothing at rest.
    if (VibrationsToggle)
        Player::SetIsUsingVibrate(VibrationsToggle->Value());
    if (NotificationsToggle)
        Player::SetIsReceivingNotifications(NotificationsToggle->Value());
    if (SoundToggle)
        Player::SetIsIsUsingSound(SoundToggle->Value());
}

}  // namespace quillrun
