#pragma once

#include <cstddef>
#include <cstdint>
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
    // True when it told anyone of an overlap that began or ended (whose handler may have
    // changed anything).
    bool Check(World& world);
    // The pairs overlapping after the last check.
    size_t OverlapCount() const { return pairs_.size(); }
    void Reset() {
        pairs_.clear();
        listed_.clear();
        listedWorld_ = nullptr;
    }

private:
    std::vector<std::pair<Ref<TriggerArea>, Ref<TriggerArea>>> pairs_;
    // Scratch of each check, kept for its capacity.
    std::vector<std::pair<Ref<TriggerArea>, Ref<TriggerArea>>> previous_;
    std::vector<TriggerArea*> found_;
    // The areas of the tree as it stood at `listedVersion_`: finding them walks every
    // object, so it is done again only when the tree changed.
    std::vector<Ref<TriggerArea>> listed_;
    const World* listedWorld_ = nullptr;
    std::uint64_t listedVersion_ = 0;
    std::vector<TriggerArea*> areas_;
    std::vector<Quad> quads_;
};

}  // namespace engine
