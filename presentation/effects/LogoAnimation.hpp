#pragma once

#include <functional>
#include <optional>

#include "app/navigation/Navigator.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// Titles that move with the screens, from their open/close component's open position.
// The logo: at home at full size, over the level preview a little larger and raised.
class LogoAnimation : public engine::Component {
public:
    static constexpr float kSeconds = 0.2f;
    std::string TypeName() const override { return "LogoAnimation"; }

protected:
    void Start() override;
    void OnDestroy() override;
    virtual void OnStates(const StateSet& next);
    // The open position in the parent's space, or none without an open/close component.
    std::optional<engine::Vec2> OpenPosition() const;

private:
    std::function<void()> unsubscribe_;
};

// The level indicator: in place in the game, moved 100 units left on the results screen.
class LevelIndicatorAnimation : public LogoAnimation {
public:
    std::string TypeName() const override { return "LevelIndicatorAnimation"; }

protected:
    void OnStates(const StateSet& next) override;
};

}  // namespace quillrun
