#pragma once

#include "engine/core/Current.hpp"

#include <map>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Result.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneDescription.hpp"
#include "engine/task/Task.hpp"

namespace engine {

// Loads scenes ("scenes/<name>") and templates ("templates/<name>") from resources.
class SceneManager : public Current<SceneManager> {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Current() { return Get(); }

    static bool HasCurrent() { return Exists(); }

    // Reads and parses the scene on a worker, then, on the main thread, destroys the
    // current scene's objects (all but the survivors) and builds the new one. Completes
    // with false, after an error-log line, when the scene cannot be loaded.
    Task<bool> LoadSceneAsync(std::string name);
    // The same from text in hand (tests, tools).
    Task<bool> LoadSceneFromText(std::string name, std::string text);

    // Builds a template under `parent` (null: as a root), active as its data says.
    Result<Ref<GameObject>> Instantiate(const std::string& templateName, GameObject* parent);
    Result<Ref<GameObject>> Instantiate(const TemplateRef& ref, GameObject* parent) {
        return Instantiate(ref.name, parent);
    }

    const std::string& ActiveSceneName() const { return activeScene_; }
    bool IsLoading() const { return loading_ > 0; }
    // Raised with the scene's name once it is built and activated.
    Event<const std::string&> SceneLoaded;

    // Forgets parsed templates (after resources change).
    void ClearTemplateCache() { templates_.clear(); }

private:
    Task<bool> Load(std::string name, std::optional<std::string> text);
    bool Apply(const SceneDescription& scene);

    std::string activeScene_;
    int loading_ = 0;
    std::map<std::string, ObjectDescription> templates_;
};

}  // namespace engine
