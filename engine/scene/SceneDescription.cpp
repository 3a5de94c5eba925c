/*
 * Reads scene and template JSON into plain descriptions by recursive descent. Both entry points
 * parse the text and hand objects to a Parser, which alternates between reading an object,
 * expanding the template it names into the same description, and reading its children. Source and
 * path are swapped while a template is read, so a message names the template and the path inside
 * it. The first error is kept and ends the whole read.
 */
#include "engine/scene/SceneDescription.hpp"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "engine/core/Resources.hpp"

namespace engine {
namespace {

constexpr int kMaxTemplateDepth = 16;
// Objects nested deeper than this are refused, as the JSON reader refuses deep documents:
// no screen comes near it, and the reader recurses once per level.
constexpr int kMaxObjectDepth = 128;

// Holds a reference to the loader, so a Parser must not outlive the call that made it. After a
// failed read `source` may still name a template, so a Parser is not used again after an error.
struct Parser {
    std::string source;
    const TemplateLoader& loadTemplate;
    std::string error;
    int templateDepth = 0;
    int objectDepth = 0;
    // The path of the object being read, grown and cut back in place so a deep tree costs
    // linear time, not a copy per level.
    std::string current;

    bool Fail(std::string_view path, const std::string& message) {
        if (error.empty())
            error = fmt::format("{}: {}: {}", source, path.empty() ? "(top)" : path, message);
        return false;
    }

    // Reads one object whose parent's path is `current`; `current` is as before on return.
    bool ReadObject(const nlohmann::json& j, ObjectDescription& out) {
        // Template roots count too: an object that names a template takes one level and the
        // template's root another. Levels 1 to 128 are read and the next is refused.
        if (objectDepth >= kMaxObjectDepth)
            return Fail(current, fmt::format("objects nest deeper than {} levels", kMaxObjectDepth));
        ++objectDepth;
        const size_t parentLength = current.size();
        bool ok = ReadObjectAt(j, out);
        // Cuts off what ReadObjectAt appended, after a failure as well: "Menu" grows to
        // "Menu/Title" for a child and shrinks back to 4 characters.
        current.resize(parentLength);
        --objectDepth;
        return ok;
    }

    bool ReadObjectAt(const nlohmann::json& j, ObjectDescription& out) {
        if (!j.is_object())
            return Fail(current, "an object must be a JSON object");
        // The template fills `out` first, so the members beside it override or extend what it set,
        // whatever their order in the file.
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string())
                return Fail(current, "template must be a name");
            if (!ExpandTemplate(it->get<std::string>(), out))
                return false;
        }
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string())
                return Fail(current, "name must be a text");
            out.name = it->get<std::string>();
        }
        // Checked only now because the name may come from the template alone.
        if (out.name.empty())
            return Fail(current, "an object needs a name");
        if (!current.empty())
            current += '/';
        current += out.name;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto& key = it.key();
            const auto& value = it.value();
            if (key == "name" || key == "template")
                continue;
            if (key == "tag") {
                if (!value.is_string())
                    return Fail(current, "tag must be a text");
                out.tag = value.get<std::string>();
            } else if (key == "active") {
                if (!value.is_boolean())
                    return Fail(current, "active must be true or false");
                out.active = value.get<bool>();
            } else if (key == "persistent") {
                if (!value.is_boolean())
                    return Fail(current, "persistent must be true or false");
                out.persistent = value.get<bool>();
            } else if (key == "transform") {
                if (!value.is_object())
                    return Fail(current, "transform must be an object");
                if (out.transform.is_object()) {
                    // Merges by top-level key: a template's {"size": [10, 10], "pivot": [0, 0]}
                    // updated with {"size": [20, 10]} keeps the pivot and replaces the whole size.
                    out.transform.update(value);
                } else {
                    out.transform = value;
                }
            } else if (key == "components") {
                if (!value.is_array())
                    return Fail(current, "components must be a list");
                for (size_t i = 0; i < value.size(); ++i) {
                    const auto& c = value[i];
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                        return Fail(current, fmt::format("components[{}] needs a \"type\" name", i));
                    // Appended after the template's components, even when one has the same type;
                    // nothing is merged. Children are added in the same way.
                    out.components.push_back({c["type"].get<std::string>(), c});
                }
            } else if (key == "children") {
                if (!value.is_array())
                    return Fail(current, "children must be a list");
                for (const auto& child : value) {
                    ObjectDescription description;
                    if (!ReadObject(child, description))
                        return false;
                    out.children.push_back(std::move(description));
                }
            } else {
                return Fail(current, "unknown member " + key);
            }
        }
        return true;
    }

    bool ExpandTemplate(const std::string& name, ObjectDescription& out) {
        // A template that names itself, directly or through others, would otherwise expand without
        // end. Depths 0 to 15 pass and the next one fails.
        if (templateDepth >= kMaxTemplateDepth)
            return Fail(current, "templates nest too deeply (a cycle?): " + name);
        auto text = loadTemplate ? loadTemplate(name) : std::nullopt;
        if (!text)
            return Fail(current, "no template " + name);
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded())
            return Fail(current, "template " + name + " is not valid JSON");
        std::string outer = source;
        // The path starts afresh inside the template: with current = "Menu", an error in the
        // template's root "Button" is reported at "Button", not "Menu/Button".
        std::string outerPath = std::exchange(current, std::string());
        source = "templates/" + name;
        ++templateDepth;
        bool ok = ReadObject(j, out);
        --templateDepth;
        current = std::move(outerPath);
        if (ok)
            source = outer;
        return ok;
    }
};

}  // namespace

Result<SceneDescription> ParseScene(std::string_view text, std::string name, std::string source,
                                    const TemplateLoader& loadTemplate) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded())
        return Result<SceneDescription>::Fail(source + ": not valid JSON");
    // The order of these tests matters: j["objects"] would insert a null for a missing key and
    // throw on an array.
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        return Result<SceneDescription>::Fail(source + ": a scene is {\"objects\": [...]}");
    // One parser serves all the objects. A successful ReadObject leaves path and depths as they
    // were, so each root starts from an empty path.
    Parser parser{source, loadTemplate, {}, 0, 0, {}};
    SceneDescription scene;
    scene.name = std::move(name);
    scene.source = source;
    for (const auto& object : j["objects"]) {
        ObjectDescription description;
        if (!parser.ReadObject(object, description))
            return Result<SceneDescription>::Fail(parser.error);
        scene.objects.push_back(std::move(description));
    }
    return scene;
}

// Templates named inside this one are expanded here as well, so the result can be built without
// the loader.
Result<ObjectDescription> ParseTemplate(std::string_view text, const std::string& source,
                                        const TemplateLoader& loadTemplate) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded())
        return Result<ObjectDescription>::Fail(source + ": not valid JSON");
    Parser parser{source, loadTemplate, {}, 0, 0, {}};
    ObjectDescription description;
    if (!parser.ReadObject(j, description))
        return Result<ObjectDescription>::Fail(parser.error);
    return description;
}

TemplateLoader ResourceTemplateLoader() {
    return [](const std::string& name) { return Resources::LoadText("templates/" + name); };
}

}  // namespace engine
