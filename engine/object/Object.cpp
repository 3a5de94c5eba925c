/*
 * Hands out slots in one table so that handles can tell a live object from a dead one. The
 * constructor takes a slot and stamps it with a new generation, the destructor empties it for
 * reuse, and Resolve compares the stamps.
 */
#include "engine/object/Object.hpp"

#include <vector>

#include "engine/core/Assert.hpp"
#include "engine/task/Task.hpp"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Never reset: generations only grow, so no old handle ever names a new object.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    detail::AssertMainThread("creating an engine object");
    auto& table = Table();
    if (table.free.empty()) {
        slot_ = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    } else {
        slot_ = table.free.back();
        table.free.pop_back();
    }
    auto& slot = table.slots[slot_];
    slot.object = this;
    // Counting starts at 1, which leaves 0 for the null Ref. If slot 3 is reused, generation 1
    // becomes 2 and an old handle (3, 1) reads null.
    generation_ = ++slot.generation;
}

Object::~Object() {
    auto& table = Table();
    table.slots[slot_].object = nullptr;
    table.free.push_back(slot_);
}

std::size_t Object::LiveCount() {
    const auto& table = Table();
    return table.slots.size() - table.free.size();
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    auto& table = Table();
    if (slot >= table.slots.size()) return nullptr;
    const auto& s = table.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
