#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.hpp"
#include "engine/core/SlotPool.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/object/Transform.hpp"

namespace engine {

// T carries a role flag of its own (not one inherited from a base with a flag).
template <typename T>
concept HasOwnRole = requires {
    typename T::RoleType;
    T::kRole;
}
&&std::is_same_v<typename T::RoleType, T>;

// A node of the scene tree: name, tag, active flag, transform, components, children.
// The tree owns its objects; everyone else keeps a Ref.
class GameObject final : public Object {
public:
    static void* operator new(std::size_t size) { return SlotPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SlotPool::Free(block, size); }
    // A new object under `parent`, or a root of the world. Activation (OnCreate/OnEnable
    // of its components) happens as components are added, while it is active in the hierarchy.
    static GameObject& Create(std::string name, GameObject* parent = nullptr, bool active = true);
    // Destruction happens at the end of the frame; until then the object still exists.
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    // Keeps a root object (moved to the root if needed) across scene changes.
    static void DontDestroyOnLoad(GameObject& object);
    // The first active object with the tag, or null.
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyQueued_; }
    bool IsPersistent() const;

    GameObject* Parent() const { return parent_; }
    // Moves the object under `parent` (null: to the root) at `siblingIndex` (-1: last).
    void SetParent(GameObject* parent, int siblingIndex = -1);
    size_t ChildCount() const { return Kids().size(); }
    GameObject& Child(size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A direct child by name, or a descendant by a path of names ("Panel/Title").
    GameObject* FindChild(std::string_view nameOrPath) const;
    // Names from the root down, joined by '/'.
    std::string Path() const;
    bool IsChildOf(const GameObject& ancestor) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::unique_ptr<Component>(std::move(component)));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get()); t && !c->destroyQueued_)
                return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get()); t && !c->destroyQueued_)
                found.push_back(t);
        }
        return found;
    }
    // The component as a T, or null; by its role flag where T has one.
    template <typename T>
    static T* As(Component* component) {
        if constexpr (HasOwnRole<T>) {
            return component->HasRole(T::kRole) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    // Depth first, this object included.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (const auto& child : Kids()) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // The same, appended to a caller's list (one kept between frames allocates nothing).
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        CollectInChildren<T>(found, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (auto* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    explicit GameObject(std::string name);
    using ChildList = std::vector<std::unique_ptr<GameObject>>;

    // A detached child leaves an empty place behind (O(1), so tearing down a long list is
    // linear); the places are closed up, in one pass, the next time the list is read.
    ChildList& Kids() const {
        if (holes_ != 0)
            CloseUp(children_, holes_);
        return children_;
    }
    static void CloseUp(ChildList& list, size_t& holes);
    // Gives list[from..] their indices again after an insertion or a move.
    static void Renumber(ChildList& list, size_t from);
    static void Insert(ChildList& list, std::unique_ptr<GameObject> object, int index);
    // Takes the object out of its place in `list`, leaving a hole unless it was last.
    static std::unique_ptr<GameObject> TakeOut(ChildList& list, size_t& holes, GameObject& object);

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get()); t && !c->destroyQueued_)
                found.push_back(t);
        }
        for (const auto& child : Kids())
            child->CollectInChildren<T>(found, includeInactive);
    }

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool persistent_ = false;
    GameObject* parent_ = nullptr;  // the owner; valid for the object's whole life
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    size_t siblingIndex_ = 0;  // place in the parent's (or the world's) raw list
    mutable ChildList children_;
    mutable size_t holes_ = 0;
};

}  // namespace engine
