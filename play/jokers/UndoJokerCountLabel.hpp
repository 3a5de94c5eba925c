#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// The paid rescue's price in coins, written each time it is shown.
class UndoJokerCountLabel : public engine::Component {
public:
    std::string TypeName() const override { return "UndoJokerCountLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
