/*
 * Finds the smallest size that the enabled labels of a named group need, and remembers it by group
 * until the frame number changes.
 */
#include "presentation/layout/FontSizeGroup.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Clock.hpp"
#include "engine/object/GameObject.hpp"
#include "presentation/layout/ScaleFontSize.hpp"

namespace quillrun {

float FontSizeGroup::SizeOf(const std::string& group) {
    const std::uint64_t frame = engine::Clock::Current().FrameCount();
    if (frame != frame_) {
        frame_ = frame;
        sizes_.clear();
    }
    if (auto it = sizes_.find(group); it != sizes_.end())
        return it->second;
    // With no enabled member the size stays at the float maximum, so a caller taking the minimum
    // keeps its own size.
    float size = std::numeric_limits<float>::max();
    for (auto* member : gameObject().GetComponentsInChildren<ScaleFontSize>()) {
        if (member->Group == group && member->IsActiveAndEnabled())
            size = std::min(size, member->OwnSize());
    }
    sizes_[group] = size;
    return size;
}

}  // namespace quillrun
