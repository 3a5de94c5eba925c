#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Current.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/GameObject.hpp"

namespace engine {

// Owns the root objects and drives the component lifecycle: starts, updates and the
// deferred destruction at the end of each frame.
class World : public Current<World> {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() { return Get(); }

    static bool HasCurrent() { return Exists(); }

    // Frame steps, called by the engine in this order.
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    // Destroys every root not kept across scene changes, at once (the scene switch).
    void DestroySceneObjects();
    // Destroys everything, survivors included.
    void DestroyAll();

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return RootList(); }
    GameObject* FindRoot(std::string_view name) const;
    // A descendant of any root by a path of names ("Canvas/Panel/Title").
    GameObject* FindPath(std::string_view path) const;

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : RootList()) {
            if (auto* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : RootList()) {
            for (auto* t : root->GetComponentsInChildren<T>(includeInactive))
                found.push_back(t);
        }
        return found;
    }
    // The same into a caller's list, emptied first.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        for (const auto& root : RootList())
            root->GetComponentsInChildren<T>(found, includeInactive);
    }

    // Raised when a component stops being active-and-enabled (tweens linked to it end).
    Event<Component&> ComponentDisabled;
    // Raised just before an object is freed.
    Event<GameObject&> ObjectDestroyed;

    // Changes whenever objects or components come, go, move in the tree or change state.
    std::uint64_t TreeVersion() const { return treeVersion_; }

    // True while a lifecycle callback runs; structural operations that cannot happen then assert.
    bool InCallback() const { return callbackDepth_ > 0; }

private:
    friend class GameObject;
    friend class Component;

    std::vector<std::unique_ptr<GameObject>>& RootList() const {
        if (rootHoles_ != 0)
            GameObject::CloseUp(roots_, rootHoles_);
        return roots_;
    }
    void AddRoot(std::unique_ptr<GameObject> object, int index);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CallOnDestroy(GameObject& object);
    // Runs one lifecycle callback: no routine owner is inherited, and a failure is logged.
    template <typename Fn>
    void Call(Component& component, const char* step, Fn&& fn) {
        detail::AmbientOwnerScope noOwner(nullptr);
        ++callbackDepth_;
        try {
            fn();
        } catch (const std::exception& e) {
            LogCallbackFailure(component, step, e.what());
        } catch (...) {
            LogCallbackFailure(component, step, "unknown failure");
        }
        --callbackDepth_;
    }
    static void LogCallbackFailure(Component& component, const char* step, const char* what);
    void CollectUpdatable(GameObject& object);

    mutable std::vector<std::unique_ptr<GameObject>> roots_;  // read through RootList()
    mutable size_t rootHoles_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    // Rebuilt when the tree or a component's state changed since the last walk; valid for a
    // frame because destruction is deferred.
    std::vector<Component*> updateList_;
    std::uint64_t treeVersion_ = 1;
    std::uint64_t listedVersion_ = 0;
    void TreeChanged() { ++treeVersion_; }
    int callbackDepth_ = 0;
};

}  // namespace engine
