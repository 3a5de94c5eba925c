#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/object/Object.hpp"
#include "engine/trigger/Overlap.hpp"

namespace engine {

class TriggerArea;
class World;

// Finds which trigger areas overlap, once a frame, and raises enter and leave on both sides.
class TriggerSystem {
public:
    void Check(World& world);
    // The pairs overlapping after the last check.
    size_t OverlapCount() const { return pairs_.size(); }
    void Reset() { pairs_.clear(); }

private:
    std::vector<std::pair<Ref<TriggerArea>, Ref<TriggerArea>>> pairs_;
    // Scratch of each check, kept for its capacity.
    std::vector<std::pair<Ref<TriggerArea>, Ref<TriggerArea>>> previous_;
    std::vector<TriggerArea*> found_;
    std::vector<TriggerArea*> areas_;
    std::vector<Quad> quads_;
};

}  // namespace engine
