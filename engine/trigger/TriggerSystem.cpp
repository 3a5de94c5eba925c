#include "engine/trigger/TriggerSystem.hpp"

#include <algorithm>

#include "engine/object/World.hpp"
#include "engine/trigger/TriggerArea.hpp"

namespace engine {
namespace {

bool HasBody(const GameObject& object) {
    auto* body = object.GetComponent<PhysicsBody>();
    return body != nullptr && body->IsActiveAndEnabled();
}

// Alive, enabled and not waiting for destruction (a component being destroyed is no
// longer listed by its object).
bool Live(TriggerArea* area) {
    return area != nullptr && area->IsActiveAndEnabled() && !area->IsDestroyPending() &&
           !area->gameObject().IsDestroyPending();
}

void Notify(GameObject& object, GameObject& other, bool enter) {
    std::vector<Ref<Component>> components;
    for (const auto& c : object.Components())
        components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (c == nullptr || !c->IsActiveAndEnabled())
            continue;
        if (enter) {
            c->OnTriggerEnter(Ref<GameObject>(other));
        } else {
            c->OnTriggerExit(Ref<GameObject>(other));
        }
    }
}

}  // namespace

bool TriggerSystem::Check(World& world) {
    // The lists are kept between frames: once grown, a frame allocates nothing.
    if (listedWorld_ != &world || listedVersion_ != world.TreeVersion()) {
        world.FindObjectsOfType<TriggerArea>(found_);
        listed_.assign(found_.begin(), found_.end());
        listedWorld_ = &world;
        listedVersion_ = world.TreeVersion();
    }
    areas_.clear();
    for (const auto& ref : listed_) {
        if (TriggerArea* area = ref.Get(); Live(area))
            areas_.push_back(area);
    }
    quads_.clear();
    for (auto* area : areas_)
        quads_.push_back(area->WorldQuad());

    previous_.clear();
    for (size_t i = 0; i < areas_.size(); ++i) {
        for (size_t j = i + 1; j < areas_.size(); ++j) {
            GameObject& a = areas_[i]->gameObject();
            GameObject& b = areas_[j]->gameObject();
            if (&a == &b || (!HasBody(a) && !HasBody(b)))
                continue;
            if (QuadsOverlap(quads_[i], quads_[j]))
                previous_.emplace_back(areas_[i], areas_[j]);
        }
    }
    auto contains = [](const auto& list, const auto& pair) {
        return std::any_of(list.begin(), list.end(), [&](const auto& p) {
            return (p.first == pair.first && p.second == pair.second) ||
                   (p.first == pair.second && p.second == pair.first);
        });
    };
    bool told = false;
    // The pairs found now become the kept ones; the last frame's are read from previous_.
    std::swap(pairs_, previous_);
    const auto& now = pairs_;
    const auto& previous = previous_;
    for (size_t i = 0; i < previous.size(); ++i) {
        const auto pair = previous[i];
        if (contains(now, pair))
            continue;
        TriggerArea* a = pair.first.Get();
        TriggerArea* b = pair.second.Get();
        // A pair ended by removing an area or a body says nothing more.
        if (!Live(a) || !Live(b) || (!HasBody(a->gameObject()) && !HasBody(b->gameObject())))
            continue;
        Ref<GameObject> objectB(b->gameObject());
        told = true;
        Notify(a->gameObject(), b->gameObject(), false);
        if (GameObject* ob = objectB.Get(); ob && Live(pair.first.Get()))
            Notify(*ob, pair.first->gameObject(), false);
    }
    // A handler may reset the system: the pairs are read by index, each copied first.
    for (size_t i = 0; i < now.size(); ++i) {
        const auto pair = now[i];
        if (contains(previous, pair))
            continue;
        TriggerArea* a = pair.first.Get();
        TriggerArea* b = pair.second.Get();
        if (!Live(a) || !Live(b))
            continue;
        Ref<TriggerArea> second = pair.second;
        told = true;
        Notify(a->gameObject(), b->gameObject(), true);
        if (TriggerArea* b2 = second.Get(); b2 && Live(pair.first.Get()))
            Notify(b2->gameObject(), pair.first->gameObject(), true);
    }
    return told;
}

}  // namespace engine
