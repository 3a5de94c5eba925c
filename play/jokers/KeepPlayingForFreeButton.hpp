#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// The tutorial's free rescue: continues the failed game without coins or advert.
class KeepPlayingForFreeButton : public engine::Component {
public:
    // Raised after each free rescue; the tutorial counts its lives left on it.
    static engine::Event<> LifeUsed;

    void Rescue();

    std::string TypeName() const override { return "KeepPlayingForFreeButton"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
