/*
 * A component for a button's object that closes the store when clicked; the connection is made at
 * start and kept here.
 */
#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

class CloseStoreOnClick : public engine::Component {
public:
    std::string TypeName() const override { return "CloseStoreOnClick"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
