#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

// The results screen's bonus video: the video coins, then back home.
class WinVideoBonusButton : public engine::Component {
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::GameObject> Coin;

    void Press();
    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "WinVideoBonusButton"; }

protected:
    void OnEnable() override;
    void OnDisable() override { click_.Disconnect(); }

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
