#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "player/AvatarPicture.hpp"

namespace quillrun {

// The account screen: a name, an avatar among the catalogue's, and a confirm that creates
// the account; on success the tournament game starts at once, on a refusal the reason
// shows. Children by name: Panel/Name (an InputField), Panel/Avatars (the icons' parent,
// with a ToggleGroup), Panel/Result (a label) and Panel/Validate (a button).
class CreateUserController : public engine::Component {
public:
    engine::TemplateRef IconTemplate{"account/AvatarIcon"};
    std::string _rootTranslate = "create-user.error.";
    std::string _invalidTranslate = "invalid";
    std::string _unavailableTranslate = "unavailable";
    std::string _unknownTranslate = "unknown";

    // The translation key of the message for a refusal; empty for codes it does not know.
    std::string MessageKey(std::string_view error) const;
    const std::optional<AvatarPicture>& CurrentSprite() const { return _currentSprite; }
    void SelectAvatar(bool value, const AvatarPicture& picture);
    void Confirm();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "CreateUserController"; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Task<void> WaitForResult();
    void ShowResult(bool shown, const std::string& text = {});

    std::optional<AvatarPicture> _currentSprite;
};

}  // namespace quillrun
