#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Button;
}

namespace quillrun {

class SettingsToggle;

// The settings screen: three switches bound to the player's stored preferences, and the
// links to rate the game, write to support and read the privacy policy.
// Scene fields: CloseButton, RateUsButton, ContactUsButton, PrivacyButton, SoundToggle,
// VibrationsToggle, NotificationsToggle.
class Settings : public engine::Component {
public:
    static constexpr const char* kProductName = "Quillrun";
    static constexpr const char* kPrivacyPath = "/quillrun/privacy";

    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Button> RateUsButton;
    engine::Ref<engine::Button> ContactUsButton;
    engine::Ref<engine::Button> PrivacyButton;
    engine::Ref<SettingsToggle> SoundToggle;
    engine::Ref<SettingsToggle> VibrationsToggle;
    engine::Ref<SettingsToggle> NotificationsToggle;

    // UTF-8 percent-encoding for mail links, spaces as "%20" and "+" as "%2B".
    static std::string EscapeURL(const std::string& text);
    static std::string SupportMailUrl();
    static std::string RateUrl();
    static std::string PrivacyUrl();
    static void ContactUs();
    static void OpenPrivacy();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "Settings"; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::ScopedConnection close_, rate_, contact_, privacy_;
};

}  // namespace quillrun
