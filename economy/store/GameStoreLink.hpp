#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

// Opens a page (the game's page in a store) on a click.
class GameStoreLink : public engine::Component {
public:
    engine::Ref<engine::Button> Button;
    std::string Link;
    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "GameStoreLink"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
