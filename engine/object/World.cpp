/*
 * Runs the life of objects and components: activation, first start, per-frame updates and
 * destruction. Callbacks may change the tree while it is being walked, so flags are set before the
 * calls they guard, loops go by index, and queues hold handles that read null once their target is
 * gone. A component is updated only after RunStarts has started it, and a destroy request takes
 * effect in FlushDestroyed. Changes to the tree or to a component's state move the tree version,
 * which makes RunUpdates rebuild its list.
 */
#include "engine/object/World.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {
World::World() = default;

World::~World() {
    DestroyAll();
}

void World::LogCallbackFailure(Component& component, const char* step, const char* what) {
    Log::Errorf("{}: {} failed: {}", component.TypeName(), step, what);
}

void World::AddRoot(std::unique_ptr<GameObject> object, int index) {
    object->parent_ = nullptr;
    GameObject::Insert(RootList(), std::move(object), index);
    TreeChanged();
}

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    TreeChanged();
    // Uses the raw lists, not Kids() or RootList(), so that a run of removals does not close up
    // the list each time.
    if (GameObject* parent = object.parent_)
        return GameObject::TakeOut(parent->children_, parent->holes_, object);
    return GameObject::TakeOut(roots_, rootHoles_, object);
}

GameObject* World::FindRoot(std::string_view name) const {
    for (const auto& root : RootList()) {
        if (root->Name() == name && !root->destroyQueued_)
            return root.get();
    }
    return nullptr;
}

GameObject* World::FindPath(std::string_view path) const {
    auto slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos)
        return root;
    // "Canvas/Panel/Title" finds the root Canvas and passes on "Panel/Title". "Canvas/" gives
    // null, as FindChild does for an empty path.
    return root->FindChild(path.substr(slash + 1));
}

void World::Activate(GameObject& object) {
    // Set before the loops, because ActivateComponent checks it and components added by a callback
    // activate themselves by it. The loops stop if a callback turns the object off again.
    object.activeInHierarchy_ = true;
    // Index loops: callbacks may add components or children as we go.
    for (size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i) {
        ActivateComponent(*object.components_[i]);
    }
    for (size_t i = 0; i < object.Kids().size() && object.activeInHierarchy_; ++i) {
        GameObject& child = *object.Kids()[i];
        // A child created by a callback may have been activated already by GameObject::Create.
        if (child.activeSelf_ && !child.activeInHierarchy_ && !child.destroyQueued_)
            Activate(child);
    }
}

void World::Deactivate(GameObject& object) {
    // Children keep their activeSelf_, so the same ones come back when this object is activated
    // again.
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size() && !object.activeInHierarchy_; ++i) {
        DeactivateComponent(*object.components_[i]);
    }
    for (size_t i = 0; i < object.Kids().size() && !object.activeInHierarchy_; ++i) {
        GameObject& child = *object.Kids()[i];
        if (child.activeInHierarchy_)
            Deactivate(child);
    }
}

void World::ActivateComponent(Component& component) {
    if (component.destroyQueued_)
        return;
    if (!component.created_) {
        // Set before the call, so OnCreate cannot run twice even if it leads back here.
        component.created_ = true;
        Call(component, "OnCreate", [&] { component.OnCreate(); });
    }
    // Checked after OnCreate, which may have disabled the component or its object. A disabled
    // component on an active object still gets OnCreate, but no OnEnable yet.
    if (!component.owner_->activeInHierarchy_ || !component.enabled_ || component.enabledCalled_)
        return;
    component.enabledCalled_ = true;
    TreeChanged();
    Call(component, "OnEnable", [&] { component.OnEnable(); });
    // Disabling and enabling again before the first Start must not queue a second entry.
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        pendingStart_.emplace_back(component);
    }
}

void World::DeactivateComponent(Component& component) {
    if (!component.enabledCalled_)
        return;
    component.enabledCalled_ = false;
    TreeChanged();
    Call(component, "OnDisable", [&] { component.OnDisable(); });
    // Comes after OnDisable, so routines started in that callback are stopped as well.
    component.StopAllRoutines();
    ComponentDisabled.Invoke(component);
}

void World::RunStarts() {
    // The queue is taken out first: components enabled during these Start calls wait for the next
    // RunStarts.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* component = ref.Get();
        if (!component)
            continue;
        // Cleared before the checks, so a component skipped here can be queued again by its next
        // OnEnable.
        component->startQueued_ = false;
        // One disabled before its first frame starts when it is enabled again.
        if (component->started_ || component->destroyQueued_ || !component->enabledCalled_)
            continue;
        component->started_ = true;
        TreeChanged();
        Call(*component, "Start", [&] { component->Start(); });
    }
}

void World::CollectUpdatable(GameObject& object) {
    for (auto& component : object.components_) {
        if (component->started_ && component->enabledCalled_)
            updateList_.push_back(component.get());
    }
    for (auto& child : object.Kids()) {
        if (child->activeInHierarchy_)
            CollectUpdatable(*child);
    }
}

void World::RunUpdates() {
    // Changes made during the updates below are picked up by the next call, not this one.
    if (listedVersion_ != treeVersion_) {
        updateList_.clear();
        for (auto& root : RootList()) {
            if (root->activeInHierarchy_)
                CollectUpdatable(*root);
        }
        listedVersion_ = treeVersion_;
    }
    // Components lie all over the heap: asking for one a few places ahead hides most of the
    // wait for memory once they no longer fit the caches.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        if (i + kAhead < updateList_.size())
            __builtin_prefetch(updateList_[i + kAhead]);
        Component* component = updateList_[i];
        // An earlier Update in this pass may have disabled or destroyed this one. Destroy only
        // queues, so the pointer still holds and the flags are enough to skip it.
        if (!component->enabledCalled_ || component->destroyQueued_)
            continue;
        Call(*component, "Update", [&] { component->Update(); });
    }
}

void World::QueueDestroy(GameObject& object) {
    if (object.destroyQueued_)
        return;
    // The flag keeps out duplicates. The object's components are not flagged, so they go on being
    // updated until the flush.
    object.destroyQueued_ = true;
    pendingDestroyObjects_.emplace_back(object);
}

void World::QueueDestroy(Component& component) {
    if (component.destroyQueued_)
        return;
    component.destroyQueued_ = true;
    pendingDestroyComponents_.emplace_back(component);
}

void World::CallOnDestroy(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        component.destroyQueued_ = true;
        // Needed for components that were never enabled, since DeactivateComponent returns early
        // for them.
        component.StopAllRoutines();
        if (component.created_)
            Call(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    for (size_t i = 0; i < object.Kids().size(); ++i)
        CallOnDestroy(*object.Kids()[i]);
}

void World::DestroyNow(GameObject& object) {
    // The order matters: the flag bars new components and children on this object, OnDisable runs
    // before OnDestroy, and listeners hear of the object while it is still whole and in the tree.
    object.destroyQueued_ = true;
    if (object.activeInHierarchy_)
        Deactivate(object);
    CallOnDestroy(object);
    ObjectDestroyed.Invoke(object);
    auto owned = Detach(object);  // marks the tree changed
    owned.reset();
}

void World::DestroyComponentNow(Component& component) {
    GameObject& owner = *component.owner_;
    DeactivateComponent(component);
    component.StopAllRoutines();
    if (component.created_)
        Call(component, "OnDestroy", [&] { component.OnDestroy(); });
    TreeChanged();
    std::erase_if(owner.components_, [&](const auto& c) { return c.get() == &component; });
}

void World::FlushDestroyed() {
    // Callbacks may queue more, so this repeats until both queues are empty. If a parent and its
    // child are both queued, destroying the parent takes the child along and the child's handle
    // then reads null.
    while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
        auto components = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& ref : components) {
            if (auto* component = ref.Get())
                DestroyComponentNow(*component);
        }
        auto objects = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        for (auto& ref : objects) {
            if (auto* object = ref.Get())
                DestroyNow(*object);
        }
    }
}

void World::DestroySceneObjects() {
    // Collected first, because DestroyNow changes the root list. Only the root's flag is checked,
    // so a whole tree stays or goes together.
    std::vector<Ref<GameObject>> scene;
    for (auto& root : RootList()) {
        if (!root->persistent_)
            scene.emplace_back(*root);
    }
    for (auto& ref : scene) {
        if (auto* object = ref.Get())
            DestroyNow(*object);
    }
    FlushDestroyed();
}

void World::DestroyAll() {
    FlushDestroyed();
    // Reads the list afresh each time, since callbacks may add roots. Persistent roots go too, and
    // taking the last one leaves no hole.
    while (!RootList().empty())
        DestroyNow(*RootList().back());
    FlushDestroyed();
    pendingStart_.clear();
}

}  // namespace engine
