#pragma once

#include <string>

#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class CanvasGroup;
class Image;
class Label;
}  // namespace engine

namespace quillrun {

// One digit wheel of the score counter: a strip of characters, one per line, seen through
// a clipped window. The strip's last entry repeats its first, so positions wrap seamlessly.
class CharacterFlipper2 : public engine::Component {
public:
    static constexpr float kDisabledOpacity = 0.2f;

    std::string Characters = "01234567890";
    engine::Ref<engine::Label> Text;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> border;
    // Position on the strip, kept in [0, count - 1).
    float CharacterIndex = 0;
    engine::Ref<engine::CanvasGroup> CanvasGrp;
    float CharacterSize = 75.4f;
    // Where the last Animate was headed, before wrapping.
    int TargetIndex = 0;

    void Init(float characterSize);
    void SetPosition(float characterIndex);
    // The strip's local y that shows this position in the window.
    float GetYPosition(float characterIndex) const;
    engine::Task<void> Animate(int newCharacterIndex, float time);
    void SetAsEnabled();
    void SetAsDisabled();
    bool IsWheelEnabled() const { return wheelEnabled_; }
    // The character the window shows now.
    char ShownCharacter() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "CharacterFlipper2"; }

protected:
    void Start() override;

private:
    void FindParts();
    float Period() const { return static_cast<float>(Characters.size()) - 1.0f; }

    engine::Tween tween_;
    bool wheelEnabled_ = true;
};

}  // namespace quillrun
