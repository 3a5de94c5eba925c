/*
 * Loads a scene by parsing it on a worker and applying it on the main thread, and instantiates
 * templates directly in the call from a cache of parsed descriptions. Both routes end in
 * SceneBuilder. A scene that does not parse is never applied, so the running one stays.
 */
#include "engine/scene/SceneManager.hpp"

#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/object/World.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/task/Awaitables.hpp"

namespace engine {
SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

Task<bool> SceneManager::LoadSceneAsync(std::string name) {
    // A scene load belongs to no component: the one that asked is usually destroyed by it.
    detail::AmbientOwnerScope noOwner(nullptr);
    return Load(std::move(name), std::nullopt);
}

Task<bool> SceneManager::LoadSceneFromText(std::string name, std::string text) {
    detail::AmbientOwnerScope noOwner(nullptr);
    return Load(std::move(name), std::move(text));
}

Task<bool> SceneManager::Load(std::string name, std::optional<std::string> text) {
    ++loading_;
    auto parsed = co_await OnWorker([name, text = std::move(text)]() -> Result<SceneDescription> {
        std::string source = "scenes/" + name;
        // An empty text still counts as given; only nullopt makes the resource be read.
        std::optional<std::string> body = text;
        if (!body) {
            if (auto file = Resources::Find(source)) source = *file;
            body = Resources::LoadText("scenes/" + name);
        }
        if (!body) return Result<SceneDescription>::Fail("no scene named " + name);
        return ParseScene(*body, name, source, ResourceTemplateLoader());
    });
    // Lowered before Apply, so with a single load under way SceneLoaded handlers see IsLoading()
    // as false. It is a count, not a flag, because loads may overlap.
    --loading_;
    if (!parsed) {
        Log::Errorf("Scene: {}", parsed.Error());
        co_return false;
    }
    co_return Apply(parsed.Value());
}

bool SceneManager::Apply(const SceneDescription& scene) {
    auto& world = World::Current();
    world.DestroySceneObjects();
    // Set before Build activates the new objects, so code run by their activation already sees the
    // new name.
    activeScene_ = scene.name;
    auto built = SceneBuilder::Build(scene.objects, scene.source, nullptr);
    if (!built) {
        Log::Errorf("Scene: {}", built.Error());
        return false;
    }
    Log::Debugf("Scene: {} loaded", scene.name);
    SceneLoaded.Invoke(scene.name);
    return true;
}

Result<Ref<GameObject>> SceneManager::Instantiate(const std::string& templateName, GameObject* parent) {
    using R = Result<Ref<GameObject>>;
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        std::string source = "templates/" + templateName;
        auto text = Resources::LoadText(source);
        if (!text) return R::Fail("Scene: no template " + templateName);
        auto parsed = ParseTemplate(*text, source, ResourceTemplateLoader());
        if (!parsed) return R::Fail("Scene: " + parsed.Error());
        // Only templates that parsed are cached; a missing or malformed one is read again on the
        // next call.
        it = templates_.emplace(templateName, std::move(parsed.Value())).first;
    }
    // The braces copy the cached description, so code run by activation may clear the cache
    // without touching what Build is reading.
    auto built = SceneBuilder::Build({it->second}, "templates/" + templateName, parent);
    if (!built) return R::Fail("Scene: " + built.Error());
    return built.Value().front();
}

}  // namespace engine
