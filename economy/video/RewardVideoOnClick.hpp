#pragma once

#include "base/types/GameTypes.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

// A video for the level's coin reward; one press per showing of its screen.
class RewardVideoOnClick : public engine::Component {
public:
    engine::Ref<engine::GameObject> Coin;
    GameState StateToRemove = GameState::HOME;
    bool HasStateToRemove = false;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "RewardVideoOnClick"; }
    void Press();

protected:
    void OnEnable() override;
    void OnDisable() override { click_.Disconnect(); }
    // The coins this video pays.
    virtual int Amount() const;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
