#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// The terms screen's link: opens the same privacy page as the settings screen's button.
class OpenTermsButton : public engine::Component {
public:
    std::string TypeName() const override { return "OpenTermsButton"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
