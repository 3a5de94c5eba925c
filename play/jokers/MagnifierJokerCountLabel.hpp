#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// The hint's price in coins, written each time it is shown.
class MagnifierJokerCountLabel : public engine::Component {
public:
    std::string TypeName() const override { return "MagnifierJokerCountLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
