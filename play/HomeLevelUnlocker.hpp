#pragma once

#include <functional>

#include "engine/object/Component.hpp"

namespace quillrun {

// Until the home carousel exists: each time a home screen state opens, unlocks every level
// that can be (the one after a completed level) and selects the last one unlocked, so a
// player goes on from level to level.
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
};

}  // namespace quillrun
