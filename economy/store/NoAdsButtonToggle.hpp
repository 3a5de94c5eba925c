#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

// Buys the removal of adverts (its target's button); the target is shown only to a player
// who has not.
class NoAdsButtonToggle : public engine::Component {
public:
    std::string TypeName() const override { return "NoAdsButtonToggle"; }
    // The object shown and hidden (its own object cannot wake itself up).
    engine::Ref<engine::GameObject> Target;
    // Optional: the block that holds the offer, shown and hidden with it, so a layout
    // closes up where it was.
    engine::Ref<engine::GameObject> Block;
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
