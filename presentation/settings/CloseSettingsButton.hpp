#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// A second way out of the settings screen (its backdrop): back to the bare home, as the
// screen's own close button does.
class CloseSettingsButton : public engine::Component {
public:
    std::string TypeName() const override { return "CloseSettingsButton"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
