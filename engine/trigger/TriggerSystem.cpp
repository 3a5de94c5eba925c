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

void TriggerSystem::Check(World& world) {
    std::vector<TriggerArea*> areas;
    for (auto* area : world.FindObjectsOfType<TriggerArea>()) {
        if (Live(area))
            areas.push_back(area);
    }
    std::vector<Quad> quads;
    quads.reserve(areas.size());
    for (auto* area : areas)
        quads.push_back(area->WorldQuad());

    std::vector<std::pair<Ref<TriggerArea>, Ref<TriggerArea>>> now;
    for (size_t i = 0; i < areas.size(); ++i) {
        for (size_t j = i + 1; j < areas.size(); ++j) {
            GameObject& a = areas[i]->gameObject();
            GameObject& b = areas[j]->gameObject();
            if (&a == &b || (!HasBody(a) && !HasBody(b)))
                continue;
            if (QuadsOverlap(quads[i], quads[j]))
                now.emplace_back(areas[i], areas[j]);
        }
    }
    auto contains = [](const auto& list, const auto& pair) {
        return std::any_of(list.begin(), list.end(), [&](const auto& p) {
            return (p.first == pair.first && p.second == pair.second) ||
                   (p.first == pair.second && p.second == pair.first);
        });
    };
    auto previous = std::exchange(pairs_, now);
    for (const auto& pair : previous) {
        if (contains(now, pair))
            continue;
        TriggerArea* a = pair.first.Get();
        TriggerArea* b = pair.second.Get();
        // A pair ended by removing an area or a body says nothing more.
        if (!Live(a) || !Live(b) || (!HasBody(a->gameObject()) && !HasBody(b->gameObject())))
            continue;
        Ref<GameObject> objectB(b->gameObject());
        Notify(a->gameObject(), b->gameObject(), false);
        if (GameObject* ob = objectB.Get(); ob && Live(pair.first.Get()))
            Notify(*ob, pair.first->gameObject(), false);
    }
    for (const auto& pair : now) {
        if (contains(previous, pair))
            continue;
        TriggerArea* a = pair.first.Get();
        TriggerArea* b = pair.second.Get();
        if (!Live(a) || !Live(b))
            continue;
        Ref<TriggerArea> second = pair.second;
        Notify(a->gameObject(), b->gameObject(), true);
        if (TriggerArea* b2 = second.Get(); b2 && Live(pair.first.Get()))
            Notify(b2->gameObject(), pair.first->gameObject(), true);
    }
}

}  // namespace engine
