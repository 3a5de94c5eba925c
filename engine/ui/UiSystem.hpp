#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Current.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/EventSystem.hpp"
#include "engine/object/Object.hpp"
#include "engine/render/Affine2.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Rect.hpp"
#include "engine/trigger/TriggerSystem.hpp"
#include "engine/ui/KeyboardFocus.hpp"

namespace engine {

class DrawList;
class Engine;
class GameObject;
class Graphic;

// One graphic as the last layout pass saw it, in drawing order.
struct UiElement {
    Ref<GameObject> object;
    Ref<Graphic> graphic;
    Affine2 world;
    Rect rect;  // in its own space
    float alpha = 1;
    std::optional<Rect> clip;  // canvas units
    bool raycast = false;
};

// The presentation layer of one engine: each frame it hands pointer input to the event
// system (before updates), then lays out the UI, moves nothing else, checks trigger areas
// and records what would be drawn (after updates). Drawing itself happens only when a host
// asks for a frame: every frame in the window, only for screenshots in headless runs.
class UiSystem : public Current<UiSystem> {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Current() { return Get(); }
    static bool HasCurrent() { return Exists(); }

    // Records the elements as they are placed now.
    void Collect();
    // Lays out every root (anchors, size fitters, layout groups) and records the elements,
    // in one pass over the tree.
    void LayOutAndCollect();
    const std::vector<UiElement>& Elements() const { return elements_; }
    // Lays out, then fills the draw list with the current frame. `afterFrame`: called
    // right after the engine's frame, whose layout pass stands unless the tree changed.
    void BuildDrawList(DrawList& list, bool afterFrame = false);
    // The topmost element that takes the pointer at a canvas point, or null.
    GameObject* Raycast(Vec2 canvasPoint) const;
    // The background of the first canvas (what the frame is cleared to).
    Color BackgroundColor() const;

    EventSystem& Events() { return events_; }
    KeyboardFocus& Focus() { return focus_; }
    TriggerSystem& Triggers() { return triggers_; }

private:
    void CollectInto(std::vector<UiElement>& out) const;

    // What the last draw list was made of, element by element.
    struct Drawn {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        std::uint64_t version = 0;
        std::optional<Rect> clip;
        // The shape of its geometry: new triangles of the same shape are written over the
        // old ones in place.
        std::size_t vertices = 0;
        std::size_t indices = 0;
        std::uint64_t runs = 0;
        std::uint64_t made = 0;
        bool operator==(const Drawn&) const = default;
        // The same triangles in number and runs; the clip may differ (the commands are cut again).
        bool SameShape(const Drawn& o) const {
            return slot == o.slot && generation == o.generation && vertices == o.vertices &&
                   indices == o.indices && runs == o.runs;
        }
    };
    std::vector<Drawn> drawn_;
    std::vector<Drawn> frameDrawn_;
    // Where the list stood after each drawn element, so an unchanged front is kept.
    std::vector<DrawList::Mark> marks_;
    std::vector<const DrawList*> frameGeometry_;
    // The tree as the last frame's layout pass saw it.
    std::uint64_t laidOutVersion_ = 0;
    std::uint64_t laidOutFrame_ = ~std::uint64_t{0};
    const DrawList* lastList_ = nullptr;
    std::uint64_t lastStamp_ = 0;

    Engine& engine_;
    EventSystem events_;
    TriggerSystem triggers_;
    KeyboardFocus focus_;
    std::vector<UiElement> elements_;
    ScopedConnection beforeUpdate_;
    ScopedConnection afterUpdate_;
};

}  // namespace engine
