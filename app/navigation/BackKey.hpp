#pragma once

#include <cstdint>

#include "engine/object/Component.hpp"

namespace quillrun {

// Esc on the desktop is "back": it clicks the button carrying this component on the
// topmost screen showing (the last active one in drawing order), as a tap would.
class BackKey : public engine::Component {
public:
    std::string TypeName() const override { return "BackKey"; }

    // The button Esc would click now, or null.
    static BackKey* Topmost();
    // What the host's Esc does: clicks Topmost(); false when no back button shows.
    static bool Press();

protected:
    void Update() override;
};

}  // namespace quillrun
