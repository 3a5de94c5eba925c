#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Shows the current level's card count whenever it becomes visible.
class DeckInitialSizeLabel : public engine::Component {
public:
    std::string TypeName() const override { return "DeckInitialSizeLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
