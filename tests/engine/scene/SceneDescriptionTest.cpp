/*
 * Builds scene texts of a chosen nesting depth and checks how the parser treats them. Trees up to
 * the limit must come back with every level in place, and deeper ones must give an error instead
 * of exhausting the stack. A last test puts a faulty member in the deepest object to check the
 * path in the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneDescription.hpp"

namespace {

// A scene of `depth` objects each the only child of the one before, the deepest carrying
// `leafExtra` members.
std::string Chain(int depth, const std::string& leafExtra = "") {
    // Chain(2) gives {"objects": [{"name": "n0", "children": [{"name": "n1"}]}]}.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "n)" + std::to_string(i) + '"';
        if (i + 1 < depth)
            text += R"(, "children": [)";
    }
    // The deepest object is still open here, so the extra text lands in it and has to begin with a
    // comma.
    text += leafExtra;
    // Every closing step but the last also ends the children array of the object above; the last
    // closes the root object.
    for (int i = 0; i < depth; ++i)
        text += i + 1 < depth ? "}]" : "}";
    return text + "]}";
}

struct NestingCase {
    const char* name;
    int depth;
    bool accepted;
};

class SceneNestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(SceneNestingTest, DeepTreesAreReadOrRefusedWithoutCrashing) {
    auto scene = engine::ParseScene(Chain(GetParam().depth), "Deep", "scenes/Deep", {});
    ASSERT_EQ(scene.Ok(), GetParam().accepted) << (scene.Ok() ? "" : scene.Error());
    if (scene.Ok()) {
        const engine::ObjectDescription* object = &scene.Value().objects.at(0);
        int depth = 1;
        // Follows the only child down, counting objects, to prove that no level was dropped.
        while (!object->children.empty())
            object = &object->children[0], ++depth;
        EXPECT_EQ(depth, GetParam().depth);
    } else {
        // The printed message is cut to 200 characters because a path through thousands of levels
        // would flood the output.
        EXPECT_NE(scene.Error().find("nest deeper than"), std::string::npos) << scene.Error().substr(0, 200);
    }
}

// 128 and 129 pin the limit from both sides, while 20000 is deep enough to trouble a parser that
// recurses without a bound.
INSTANTIATE_TEST_SUITE_P(Depths, SceneNestingTest,
                         ::testing::Values(NestingCase{"Shallow", 3, true},
                                           NestingCase{"AtTheLimit", 128, true},
                                           NestingCase{"PastTheLimit", 129, false},
                                           NestingCase{"FileOfTwentyThousandLevels", 20000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The message names the whole path down to the faulty object.
TEST(SceneNestingTest, ErrorNamesTheFullPath) {
    auto scene = engine::ParseScene(Chain(4, R"(, "colour": 1)"), "Deep", "scenes/Deep", {});
    ASSERT_FALSE(scene.Ok());
    EXPECT_NE(scene.Error().find("scenes/Deep: n0/n1/n2/n3: unknown member colour"), std::string::npos)
        << scene.Error();
}

}  // namespace
