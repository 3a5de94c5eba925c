// Scene and template files are parsed before anything is built; bad text must give an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene/SceneDescription.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A template that names itself must end in an error, not a loop.
    engine::TemplateLoader loader = [text](const std::string&) { return std::optional<std::string>(text); };
    auto scene = engine::ParseScene(text, "Fuzz", "fuzz", loader);
    if (!scene.Ok() && scene.Error().empty())
        __builtin_trap();
    return 0;
}
