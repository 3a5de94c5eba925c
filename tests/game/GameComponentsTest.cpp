#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/host/HeadlessHost.hpp"
#include "game/GameComponents.hpp"

namespace quillrun {
namespace {

namespace fs = std::filesystem;

// Registered game types no screen data names yet, each with the reason. The list only
// shrinks: a type placed on a screen, or one no longer registered, must leave it.
const std::map<std::string, std::string> kNotOnAScreen = {
    // Made by code, or put in a scene by a tester: not screen parts.
    {"DebugJumpToScene", "added by --level with the automatic player, or by a tester's scene"},
    {"Initializer", "service start-up helper that scene tests put on their own objects"},
    // Not placed yet: each belongs on the screen its comment names.
    {"BannerArea", "the advert banner's strip at the foot of the board"},
    {"ColorTheme", "elements coloured by the stage's theme"},
    {"ColorContrast", "texts contrasted against the stage's colour"},
    {"ScaleFontSizeTMP", "input fields whose text follows the text size"},
    {"GameStoreLink", "the settings screen's rating link"},
    {"TrackEventOnTouch", "buttons whose touch is an analytics event"},
};

void CollectTypes(const nlohmann::json& node, std::set<std::string>& types) {
    if (node.is_object()) {
        if (auto it = node.find("type"); it != node.end() && it->is_string())
            types.insert(it->get<std::string>());
        for (const auto& child : node)
            CollectTypes(child, types);
    } else if (node.is_array()) {
        for (const auto& child : node)
            CollectTypes(child, types);
    }
}

std::set<std::string> TypesInScreenData() {
    std::set<std::string> types;
    const fs::path resources = QUILLRUN_SOURCE_RESOURCES;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : fs::recursive_directory_iterator(resources / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            CollectTypes(nlohmann::json::parse(in), types);
        }
    }
    return types;
}

// A component type the game registers exists for screen data; one that no scene or
// template names is a part missing from its screen (or dead code).
TEST(GameComponentsTest, EveryRegisteredTypeIsOnAScreen) {
    engine::HeadlessHost host;
    auto& registry = host.GetEngine().GetRegistry();
    const auto engineNames = registry.Names();
    const std::set<std::string> engineTypes(engineNames.begin(), engineNames.end());
    RegisterGameComponents(registry);
    const auto used = TypesInScreenData();
    std::set<std::string> registered;
    for (const auto& name : registry.Names()) {
        if (engineTypes.contains(name))
            continue;
        registered.insert(name);
        if (!used.contains(name))
            EXPECT_TRUE(kNotOnAScreen.contains(name)) << name << " is registered but on no screen";
        else
            EXPECT_FALSE(kNotOnAScreen.contains(name)) << name << " is on a screen now: take it off the list";
    }
    for (const auto& [name, reason] : kNotOnAScreen)
        EXPECT_TRUE(registered.contains(name)) << name << " is no longer registered: take it off the list";
    for (const auto& name : used)
        EXPECT_TRUE(registry.Has(name)) << "screen data names " << name << ", which nothing registers";
}

}  // namespace
}  // namespace quillrun
