#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// The bin's price in coins, written each time it is shown.
class TrashJokerCountLabel : public engine::Component {
public:
    std::string TypeName() const override { return "TrashJokerCountLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
