#pragma once

#include <functional>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// Until the home carousel exists: coming back to a home screen after a win unlocks every
// level that can be (the one after a completed level) and selects the last one unlocked, so
// a player goes on from level to level.
class HomeLevelUnlocker : public engine::Component {
public:
    std::string TypeName() const override { return "HomeLevelUnlocker"; }

    // One pass of the unlock rule over the catalogue; true when a level was unlocked.
    static bool UnlockReachedLevels();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::function<void()> unsubscribe_;
    engine::ScopedConnection won_;
    bool afterWin_ = false;
};

}  // namespace quillrun
