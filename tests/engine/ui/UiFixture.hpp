#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/host/HeadlessHost.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/World.hpp"
#include "engine/ui/Font.hpp"

namespace engine {

// A headless engine with the UI components registered; scenes come from JSON text.
// Captures use the software renderer: the sanitizer build must not load Mesa's driver.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() { host_.GetScreen().SetBackend(Renderer::Backend::Software); }
    ~UiFixture() override { Font::Reset(); }

    bool Load(const std::string& json) {
        auto task = host_.GetEngine().GetScenes().LoadSceneFromText("Test", json);
        while (host_.GetEngine().GetScenes().IsLoading()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host_.Step();
        }
        host_.Step();  // lay out once
        return engine::World::Current().FindPath("Canvas") != nullptr;
    }
    GameObject& Find(const std::string& path) {
        GameObject* o = World::Current().FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Screen& GetScreen() { return host_.GetScreen(); }
    void Step(int frames = 1) { host_.RunFrames(static_cast<std::uint64_t>(frames)); }
    // A press, moves in `steps` frames, and a release, each handled on its own frame.
    void Drag(Vec2 from, Vec2 to, int steps) {
        GetScreen().PointerDown(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            GetScreen().PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        GetScreen().PointerUp(to);
        Step();
    }
    void Click(Vec2 at) {
        GetScreen().PointerDown(at);
        Step();
        GetScreen().PointerUp(at);
        Step();
    }

    HeadlessHost host_;
};

// The canvas object of a test scene with the given children (JSON objects, comma-separated).
inline std::string CanvasScene(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]},
        "components": [{"type": "Canvas", "BackgroundColor": "#000000"}], "children": [)" +
           children + "]}]}";
}

// A box anchored at the canvas's bottom-left corner: x, y of its bottom-left corner.
inline std::string Box(const std::string& name, float x, float y, float w, float h,
                       const std::string& components, const std::string& children = "") {
    return R"({"name": ")" + name +
           R"(", "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " +
           std::to_string(h) + R"(]}, "components": [)" + components + R"(], "children": [)" + children +
           "]}";
}

}  // namespace engine
