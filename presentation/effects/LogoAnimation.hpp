#pragma once

#include <functional>
#include <optional>

#include "app/navigation/Navigator.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/tween/Tween.hpp"

namespace quillrun {

class AOpenCloseAnimation;

// Titles that move with the screens, from their open/close component's open position.
// The logo: at home at full size, over the level preview a little larger and raised.
// The open/close component places its element each frame; this one comes after it in the
// element's components and adds its own offset and scale once the screen stands open.
class LogoAnimation : public engine::Component {
public:
    static constexpr float kSeconds = 0.2f;
    std::string TypeName() const override { return "LogoAnimation"; }

    // Where it is heading: offset from the open position and scale.
    engine::Vec2 Offset() const { return offset_; }
    float CurrentScale() const { return scale_; }

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    virtual void OnStates(const StateSet& next);
    // The open position in the parent's space, or none without an open/close component.
    std::optional<engine::Vec2> OpenPosition() const;
    // Moves (and scales, unless `scale` is none) to the open position plus `offset`.
    void AnimateTo(engine::Vec2 offset, std::optional<float> scale);

private:
    std::function<void()> unsubscribe_;
    engine::Vec2 offset_{0, 0};
    float scale_ = 1;
    bool scales_ = false;
    engine::Tween tween_;
};

}  // namespace quillrun
