/*
 * Builds and edits the scene tree, where an object is owned by its parent's child list or by the
 * world's root list. Edits that can change activity alter the list first and then hand the object
 * to World, which runs the callbacks. siblingIndex_ mirrors an object's place in its list, so
 * removal needs no search but an insertion or move must renumber what follows. Removal may leave
 * null holes, which Kids() closes before a list is read; Insert and Renumber need a list already
 * closed up.
 */
#include "engine/object/GameObject.hpp"

#include <algorithm>

#include "engine/object/World.hpp"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go with their object; their handles read null from here on.
    children_.clear();
    components_.clear();
}

GameObject& GameObject::Create(std::string name, GameObject* parent, bool active) {
    auto& world = World::Current();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject& ref = *object;
    ref.activeSelf_ = active;
    if (parent) {
        ENGINE_ASSERT(!parent->destroyQueued_, "GameObject::Create under an object being destroyed");
        object->parent_ = parent;
        Insert(parent->Kids(), std::move(object), -1);
        ref.activeInHierarchy_ = false;
        if (active && parent->activeInHierarchy_)
            world.Activate(ref);
    } else {
        world.AddRoot(std::move(object), -1);
        if (active)
            world.Activate(ref);
    }
    return ref;
}

void GameObject::Destroy(GameObject& object) {
    World::Current().QueueDestroy(object);
}
void GameObject::Destroy(Component& component) {
    World::Current().QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    if (object.parent_)
        object.SetParent(nullptr);
    object.persistent_ = true;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto& world = World::Current();
    GameObject* found = nullptr;
    // Depth first, parent before children. An inactive or destroy-pending object hides its whole
    // subtree, and once found is set the remaining calls return at once.
    auto visit = [&](auto& self, GameObject& o) -> void {
        if (found || !o.activeInHierarchy_ || o.destroyQueued_)
            return;
        if (o.tag_ == tag) {
            found = &o;
            return;
        }
        for (auto& child : o.Kids())
            self(self, *child);
    };
    for (auto& root : world.Roots())
        visit(visit, *root);
    return found;
}

bool GameObject::IsPersistent() const {
    const GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->persistent_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // activeSelf_ is stored even under an inactive parent; World::Activate reads it when the
    // parent comes on. A root counts as having an active parent.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (!parentActive || destroyQueued_)
        return;
    auto& world = World::Current();
    if (active) {
        world.Activate(*this);
    } else {
        world.Deactivate(*this);
    }
}

void GameObject::SetParent(GameObject* parent, int siblingIndex) {
    ENGINE_ASSERT(parent != this && !(parent && parent->IsChildOf(*this)),
                  "GameObject::SetParent would make a cycle: pick a parent outside this subtree");
    auto& world = World::Current();
    bool wasActive = activeInHierarchy_;
    // Detach picks the list from parent_, so it must run before parent_ changes. siblingIndex then
    // counts places without this object: in A B C D, moving A to 2 under the same parent gives B C
    // A D.
    auto self = world.Detach(*this);
    parent_ = parent;
    if (parent) {
        Insert(parent->Kids(), std::move(self), siblingIndex);
        world.TreeChanged();
    } else {
        world.AddRoot(std::move(self), siblingIndex);
    }
    bool nowActive = activeSelf_ && (!parent || parent->activeInHierarchy_) && !destroyQueued_;
    // Callbacks run only if the effective state flips, and after the move, so they see the new
    // parent.
    if (wasActive && !nowActive) {
        world.Deactivate(*this);
    } else if (!wasActive && nowActive) {
        world.Activate(*this);
    }
}

GameObject& GameObject::Child(size_t index) const {
    const auto& children = Kids();
    ENGINE_ASSERT(index < children.size(), "GameObject::Child index out of range: check ChildCount()");
    return *children[index];
}

void GameObject::CloseUp(ChildList& list, size_t& holes) {
    std::erase_if(list, [](const auto& p) { return p == nullptr; });
    holes = 0;
    Renumber(list, 0);
}

void GameObject::Renumber(ChildList& list, size_t from) {
    for (size_t i = from; i < list.size(); ++i)
        list[i]->siblingIndex_ = i;
}

void GameObject::Insert(ChildList& list, std::unique_ptr<GameObject> object, int index) {
    // A negative index, or one at or past the end, appends and so touches no other index.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        object->siblingIndex_ = list.size();
        list.push_back(std::move(object));
        return;
    }
    list.insert(list.begin() + index, std::move(object));
    Renumber(list, static_cast<size_t>(index));
}

std::unique_ptr<GameObject> GameObject::TakeOut(ChildList& list, size_t& holes, GameObject& object) {
    const size_t at = object.siblingIndex_;
    ENGINE_ASSERT(at < list.size() && list[at].get() == &object,
                  "object not found under its parent: the tree is damaged");
    auto owned = std::move(list[at]);
    if (at + 1 == list.size()) {
        list.pop_back();
        // Holes just before the removed last entry go too: taking out place 2 of 4 leaves one
        // hole, then taking out place 3 pops both and holes is 0 again.
        while (holes != 0 && !list.empty() && list.back() == nullptr) {
            list.pop_back();
            --holes;
        }
    } else {
        // Later siblings keep their raw places, so their siblingIndex_ stays right until CloseUp
        // renumbers them.
        ++holes;
    }
    return owned;
}

int GameObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->Kids() : World::Current().Roots();
    const size_t at = siblingIndex_;
    return at < siblings.size() && siblings[at].get() == this ? static_cast<int>(at) : -1;
}

void GameObject::SetSiblingIndex(int index) {
    int from = SiblingIndex();
    auto& siblings = parent_ ? parent_->Kids() : World::Current().RootList();
    int last = static_cast<int>(siblings.size()) - 1;
    int to = std::clamp(index, 0, last);
    if (from < 0 || from == to)
        return;
    auto moving = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    // After the erase, to may equal the size, which inserts at the end: in A B C D, from 1 to 3
    // gives A C D, then A C D B, renumbered from 1.
    siblings.insert(siblings.begin() + to, std::move(moving));
    Renumber(siblings, static_cast<size_t>(std::min(from, to)));
    World::Current().TreeChanged();
}

// Takes one name per pass: "Panel/Title" looks for Panel, then for Title inside it. Only the first
// live child of a name is followed, with no second try in a later namesake. An empty path gives
// null.
GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
    const GameObject* current = this;
    while (!nameOrPath.empty() && current) {
        auto slash = nameOrPath.find('/');
        auto name = nameOrPath.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->Kids()) {
            if (child->name_ == name && !child->destroyQueued_) {
                next = child.get();
                break;
            }
        }
        current = next;
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor)
            return true;
    }
    return false;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    ENGINE_ASSERT(component && !component->owner_,
                  "AddComponent needs a new component that has no object yet");
    ENGINE_ASSERT(!destroyQueued_, "AddComponent on an object being destroyed");
    // Owner and list are set before OnAttached, so the callback can already reach both. ref stays
    // good if the list grows, since the component itself does not move.
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    auto& world = World::Current();
    world.Call(ref, "OnAttached", [&] { ref.OnAttached(); });
    // Read after OnAttached, which may have changed either flag. If World::Activate is looping
    // over this object now, its later visit repeats no callback, because created_ and
    // enabledCalled_ guard them.
    if (activeInHierarchy_ && !ref.destroyQueued_)
        world.ActivateComponent(ref);
    return ref;
}

}  // namespace engine
