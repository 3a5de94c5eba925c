#pragma once

#include <cstdint>
#include <string>

#include "engine/core/SlotPool.hpp"
#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;
class World;
struct PointerEvent;

// A behaviour attached to a GameObject. The engine drives it through a fixed lifecycle:
//   construction; OnAttached once, when it joins its object (after its scene fields are
//   read, before any activation); OnCreate once, when its object is first active in the hierarchy;
//   OnEnable / OnDisable as it becomes active-and-enabled or stops being so;
//   Start once, at the beginning of the first frame after it was first enabled;
//   Update every frame while active and enabled and started;
//   OnDestroy at the end of the frame in which it (or its object) was destroyed, if OnCreate ran.
// Routines started with StartRoutine stop when it is disabled or destroyed.
// Kinds of component that the engine's per-frame passes look for. A flag test is far cheaper
// than dynamic_cast (which compares type names); a type with `static constexpr std::uint32_t
// kRole` sets its flag in its constructor and GetComponent<T> uses it.
namespace roles {
inline constexpr std::uint32_t kCanvas = 1u << 0;
inline constexpr std::uint32_t kContentSizeFitter = 1u << 1;
inline constexpr std::uint32_t kLayoutGroup = 1u << 2;
inline constexpr std::uint32_t kCanvasGroup = 1u << 3;
inline constexpr std::uint32_t kMask = 1u << 4;
inline constexpr std::uint32_t kGraphic = 1u << 5;
inline constexpr std::uint32_t kTriggerArea = 1u << 6;
inline constexpr std::uint32_t kPhysicsBody = 1u << 7;
}  // namespace roles

class Component : public Object, public RoutineOwner {
public:
    // Components of one kind made together lie together: an update pass walks them in order.
    static void* operator new(std::size_t size) { return SlotPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SlotPool::Free(block, size); }
    bool HasRole(std::uint32_t role) const { return (roles_ & role) != 0; }

    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledCalled_; }
    bool Started() const { return started_; }
    // Destroyed this frame: gone at its end, and no longer listed by its object.
    bool IsDestroyPending() const { return destroyQueued_; }

    // Declares the fields a scene file may set, once: v.Field("speed", speed_).
    virtual void Fields(FieldVisitor& visitor);
    // The name used in scene files and logs.
    virtual std::string TypeName() const;

    // Pointer notifications from the event system (engine/input). A handler returns true
    // when it takes the event; the event then goes no further up the parents. Drag and drag
    // end go to the components that took the drag begin.
    virtual bool OnPointerDown(const PointerEvent&) { return false; }
    virtual bool OnPointerUp(const PointerEvent&) { return false; }
    virtual bool OnPointerClick(const PointerEvent&) { return false; }
    virtual bool OnBeginDrag(const PointerEvent&) { return false; }
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Trigger areas (engine/trigger) of this object and `other` began or stopped overlapping.
    virtual void OnTriggerEnter(Ref<GameObject> other) { (void)other; }
    virtual void OnTriggerExit(Ref<GameObject> other) { (void)other; }

protected:
    void AddRole(std::uint32_t role) { roles_ |= role; }

    virtual void OnAttached() {}
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;  // set by GameObject, which owns the component
    std::uint32_t roles_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
};

}  // namespace engine
