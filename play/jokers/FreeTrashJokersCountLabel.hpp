#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// The selected level's free trashes, written each time it is shown.
class FreeTrashJokersCountLabel : public engine::Component {
public:
    std::string TypeName() const override { return "FreeTrashJokersCountLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
