#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.hpp"

namespace engine {

// A scene or template file read into plain data, before anything is created. Parsing
// needs no engine state, so it may run on a worker thread.
struct ComponentDescription {
    std::string type;
    nlohmann::json fields;  // the component's object in the file, "type" included
};

struct ObjectDescription {
    std::string name;
    std::string tag;
    bool active = true;
    bool persistent = false;  // kept across scene changes (roots only)
    nlohmann::json transform;  // null when absent
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

struct SceneDescription {
    std::string name;
    std::string source;  // the file it came from, for messages
    std::vector<ObjectDescription> objects;
};

// Reads scene text. Templates named by "template" members are loaded through `loadTemplate`
// (resource text by template name) and expanded in place.
using TemplateLoader = std::function<std::optional<std::string>(const std::string& name)>;
Result<SceneDescription> ParseScene(std::string_view text, std::string name, std::string source,
                                    const TemplateLoader& loadTemplate);
// A template file holds one object.
Result<ObjectDescription> ParseTemplate(std::string_view text, const std::string& source,
                                        const TemplateLoader& loadTemplate);
// The resource loader used by the game: "templates/<name>".
TemplateLoader ResourceTemplateLoader();

}  // namespace engine
