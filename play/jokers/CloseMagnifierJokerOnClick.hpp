#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// A button that closes the hint list.
class CloseMagnifierJokerOnClick : public engine::Component {
public:
    std::string TypeName() const override { return "CloseMagnifierJokerOnClick"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
