/*
 * Turns parsed descriptions into live objects in passes: create every tree with its root inactive,
 * resolve the references the fields left pending, then activate the roots in order. One context is
 * shared by the whole run and gathers those pending references while the trees are walked depth
 * first. The first failure becomes the message, and the roots created so far are destroyed before
 * it is returned.
 */
#include "engine/scene/SceneBuilder.hpp"

#include <fmt/format.h>

#include "engine/object/World.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/TransformFields.hpp"

namespace engine {
namespace {

struct Build {
    std::string source;
    FieldContext context;
    std::string error;

    bool Fail(const GameObject& object, const std::string& message) {
        if (error.empty()) error = fmt::format("{}: {}: {}", source, object.Path(), message);
        return false;
    }

    // Sets `created` before anything can fail, so the caller can destroy a half-built tree through
    // its root. The transform comes before the children because a child's placement depends on its
    // parent's transform.
    bool Object(const ObjectDescription& description, GameObject* parent, bool active, GameObject*& created) {
        GameObject& object = GameObject::Create(description.name, parent, active);
        created = &object;
        // The tag goes in before the transform is visited, because VisitTransformFields tests it
        // for "Canvas" to set up the canvas root.
        object.SetTag(description.tag);
        context.holder = &object;
        // Visited even when absent: an element without transform data still takes its place
        // on its anchors (and the canvas root its place on the canvas).
        {
            static const nlohmann::json kNoFields = nlohmann::json::object();
            FieldVisitor visitor(description.transform.is_object() ? description.transform : kNoFields, context);
            VisitTransformFields(visitor, object.transform());
            if (!visitor.Errors().empty()) return Fail(object, "transform: " + visitor.Errors().front());
            if (auto unknown = visitor.UnknownMembers({}); !unknown.empty())
                return Fail(object, "transform: unknown member " + unknown.front());
        }
        auto& registry = ComponentRegistry::Current();
        for (const auto& componentDescription : description.components) {
            auto component = registry.Create(componentDescription.type);
            if (!component) return Fail(object, "unknown component type " + componentDescription.type);
            context.holder = &object;
            FieldVisitor visitor(componentDescription.fields, context);
            component->Fields(visitor);
            if (!visitor.Errors().empty())
                return Fail(object, componentDescription.type + ": " + visitor.Errors().front());
            if (auto unknown = visitor.UnknownMembers({"type"}); !unknown.empty())
                return Fail(object, componentDescription.type + ": unknown field " + unknown.front());
            object.AddComponent(std::move(component));
        }
        for (const auto& child : description.children) {
            GameObject* childObject = nullptr;
            if (!Object(child, &object, child.active, childObject)) return false;
        }
        return true;
    }
};

// Finds the object a reference path names. "./A/B" looks for A/B under the holder; "Hud/Score"
// splits into first = "Hud" and rest = "Score"; plain "Hud" leaves rest empty and yields the root
// itself. Roots of this build win over same-named objects elsewhere in the world, and once one
// matches, FindChild's answer is final, with no world search after it.
GameObject* Resolve(const std::vector<Ref<GameObject>>& built, GameObject& holder, std::string_view path) {
    if (path == ".") return &holder;
    if (path.starts_with("./")) return holder.FindChild(path.substr(2));
    auto slash = path.find('/');
    auto first = path.substr(0, slash);
    auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& ref : built) {
        if (GameObject* top = ref.Get(); top && top->Name() == first) return rest.empty() ? top : top->FindChild(rest);
    }
    return World::Current().FindPath(path);
}

}  // namespace

Result<std::vector<Ref<GameObject>>> SceneBuilder::Build(const std::vector<ObjectDescription>& objects,
                                                         const std::string& source, GameObject* parent) {
    using R = Result<std::vector<Ref<GameObject>>>;
    // `struct` is needed: inside this member function the plain name Build means
    // SceneBuilder::Build.
    struct Build build{source, {}, {}};
    std::vector<Ref<GameObject>> built;
    auto abandon = [&] {
        // Never activated, so no component of it ever ran; destroy at once.
        for (auto& ref : built) {
            if (auto* object = ref.Get()) GameObject::Destroy(*object);
        }
        World::Current().FlushDestroyed();
    };
    for (const auto& description : objects) {
        GameObject* created = nullptr;
        bool ok = build.Object(description, parent, false, created);
        if (created) built.emplace_back(*created);
        if (!ok) {
            abandon();
            return R::Fail(build.error);
        }
    }
    ObjectResolver resolver = [&built](GameObject& holder, std::string_view path) {
        return Resolve(built, holder, path);
    };
    // Runs once all roots exist, so the first object may refer to the last.
    for (auto& pending : build.context.pendingRefs) {
        if (auto error = pending(resolver); !error.empty()) {
            abandon();
            return R::Fail(source + ": reference: " + error);
        }
    }
    // built[i] belongs to objects[i], since each description that got this far added one entry.
    // Activating one root can run code that destroys a later one, hence the null check.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = built[i].Get();
        if (!object) continue;
        if (objects[i].persistent && !parent) GameObject::DontDestroyOnLoad(*object);
        object->SetActive(objects[i].active);
    }
    return built;
}

}  // namespace engine
