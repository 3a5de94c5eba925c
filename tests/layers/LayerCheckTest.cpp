/*
 * Holds the include rules of the build map against two trees: the real sources, where the report
 * must come out empty, and a small planted tree whose wrong includes are known in advance. Both
 * tests turn a text map into layers with ReadLayers, hand them to CheckIncludes with a root
 * folder, and compare the lines Describe makes of the result. The second test shows that an empty
 * report in the first one means something.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/layers/LayerCheck.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun::testing {
namespace {

// A file that cannot be opened reads as an empty string, with no error raised, so the caller has
// to check what came out of it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LayerCheck, EveryIncludeOfTheTreeStaysInsideItsLayers) {
    const auto layers = ReadLayers(ReadFile(QUILLRUN_LAYERS_FILE));
    // A map that was not read could give an empty report and pass for the wrong reason, so more
    // than ten targets are required first.
    ASSERT_GT(layers.size(), 10u) << "no layer map at " << QUILLRUN_LAYERS_FILE;
    std::string report;
    for (const auto& v : CheckIncludes(QUILLRUN_SOURCE_ROOT, layers))
        report += Describe(v) + "\n";
    EXPECT_EQ(report, "");
}

// A small tree with wrong includes planted: the check names each one.
TEST(LayerCheck, PlantedWrongIncludesAreNamed) {
    testsupport::TempDir dir;
    // The parent folders come first because an ofstream creates none. The stream is a temporary,
    // so the text is flushed and closed before CheckIncludes reads it.
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir.File(path)).parent_path());
        std::ofstream(dir.File(path)) << text;
    };
    write("engine/core/Clock.hpp", "#include \"engine/core/Log.hpp\"\n#include \"play/Score.hpp\"\n");
    write("engine/core/Log.hpp", "#pragma once\n");
    write("engine/core/detail/Slots.hpp", "#pragma once\n");
    write("dictionary/Words.cpp",
          "#include \"dictionary/Words.hpp\"\n#include <vector>\n#include \"rules/Game.hpp\"\n");
    write("dictionary/Words.hpp", "#include \"engine/core/Log.hpp\"\n");
    write("rules/Game.cpp", "#include \"dictionary/Words.hpp\"\n#include \"rules/types/Kinds.hpp\"\n");
    write("rules/types/Kinds.hpp", "#pragma once\n");
    // Two targets in one folder: the base may not include its neighbour's service.
    write("rules/Service.cpp", "#include \"rules/Game.hpp\"\n#include \"play/Score.hpp\"\n");
    write("rules/Base.cpp", "#include \"rules/Service.hpp\"\n");
    write("rules/Service.hpp", "#pragma once\n");
    // The comment on the fourth line mentions engine::detail and must not be reported; the code on
    // the fifth must.
    write("play/Score.cpp",
          "#include \"rules/Game.hpp\"\n#include \"engine/core/Log.hpp\"\n#include "
          "\"engine/core/detail/Slots.hpp\"\n"
          "// engine::detail::Slots is not for us\n"
          "int n = engine::detail::SlotCount();\n");
    const auto layers = ReadLayers(
        "fake_engine|engine/core|\n"
        "fake_dictionary|dictionary|\n"
        "fake_rules|rules|fake_dictionary|rules/Game.cpp,rules/Base.cpp\n"
        "fake_service|rules|fake_rules,fake_play|rules/Service.cpp\n"
        "fake_play|play|fake_rules,fake_engine\n");
    std::vector<std::string> found;
    for (const auto& v : CheckIncludes(dir.Path(), layers))
        found.push_back(Describe(v));
    // Sorting keeps the comparison independent of the order in which the folders are walked.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(
        found,
        (std::vector<std::string>{
            "dictionary/Words.cpp:3: \"rules/Game.hpp\": its folder belongs to fake_rules, which "
            "fake_dictionary does not list",
            "dictionary/Words.hpp:1: \"engine/core/Log.hpp\": its folder belongs to fake_engine, which "
            "fake_dictionary does not list",
            "engine/core/Clock.hpp:2: \"play/Score.hpp\": engine/ includes nothing outside engine/",
            "play/Score.cpp:3: \"engine/core/detail/Slots.hpp\": game code uses no engine detail header",
            "play/Score.cpp:5: \"engine::detail\": game code uses nothing of engine::detail",
            "rules/Base.cpp:1: \"rules/Service.hpp\": its folder belongs to fake_service, which fake_rules "
            "does "
            "not list",
        }));
}

}  // namespace
}  // namespace quillrun::testing
