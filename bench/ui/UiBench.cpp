// The presentation layer's cost for a busy screen: cards, each a rotated, semi-transparent
// rounded image with a label and an icon (three elements a card): 100 cards for a busy
// screen of 300 elements, 3 334 for 10 000. Frames are measured still and with one card
// moving (the list is then put together again from that card on).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/host/HeadlessHost.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/TextLayout.hpp"

namespace {

using namespace engine;

GameObject& Element(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().localPosition = position;
    o.transform().size = size;
    return o;
}

// Builds the busy screen in the host's world.
void BuildCards(int cards) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.SetTag("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < cards; ++i) {
        // Canvas units from the bottom-left corner: ten rows of ten overlapping cards.
        Vec2 at{140.0f + static_cast<float>(i % 10) * 90, 200.0f + static_cast<float>(i / 10) * 170};
        GameObject& card = Element("Card" + std::to_string(i), &canvas, at, {300, 420});
        card.transform().localRotation = static_cast<float>((i * 37) % 40) - 20;
        auto& image = card.AddComponent<Image>();
        image.shape = Image::Shape::RoundedRectangle;
        image.radius = 40;
        image.color = Color::Rgba8(80 + i % 160, 120, 220 - i % 100, 190);
        auto& label = Element("Label", &card, {0, 60}, {260, 200}).AddComponent<Label>();
        label.text = "Card <b>" + std::to_string(i) + "</b>";
        label.fontSize = 48;
        label.alignment = HorizontalAlignment::Center;
        Element("Icon", &card, {0, -120}, {120, 120}).AddComponent<Image>().color = {1, 1, 1, 0.6f};
    }
}

struct Fixture {
    HeadlessHost host;
    explicit Fixture(int cards = 100) {
        BuildCards(cards);
        host.Step();
        host.GetScreen().BuildFrame();  // renders the label pictures once
    }
    ~Fixture() { Font::Reset(); }
};

// The engine's own work for a frame: layout, updates, pointer and trigger passes, and the
// draw list, without rasterising.
void BM_EngineFrame(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const bool moving = state.range(1) != 0;
    GameObject* card =
        GameObject::FindWithTag("Canvas") ? &GameObject::FindWithTag("Canvas")->Child(0) : nullptr;
    auto rendersBefore = TextLayout::RenderCount();
    size_t vertices = 0;
    float x = 0;
    for (auto _ : state) {
        if (moving && card)
            card->transform().localPosition.x = 140.0f + (x = x > 100 ? 0 : x + 1);
        f.host.Step();
        vertices = f.host.GetScreen().BuildFrame(1.0f, true).Vertices().size();
    }
    state.counters["elements"] = static_cast<double>(f.host.GetScreen().Ui().Elements().size());
    state.counters["text_renders"] = static_cast<double>(TextLayout::RenderCount() - rendersBefore);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_EngineFrame)
    ->ArgNames({"cards", "moving"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({3334, 0})
    ->Args({3334, 1})
    ->Unit(benchmark::kMillisecond);

// A window's frame from one present to the next: the engine's frame, the draw list, handing
// it to OpenGL and presenting it, where Mesa's CPU rasteriser fills the pixels. The window
// is the canvas's full 1080 x 1920 (hidden, on the offscreen driver), one card moves so every
// frame is new, and vsync is off. `submit_ms` is the main-thread part before the present.
void BM_WindowFrame(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0
                             ? SDL_CreateWindow("bench", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)
                             : nullptr;
    auto renderer = window ? Renderer::ForWindow(window, Renderer::Backend::OpenGl, false) : nullptr;
    if (!renderer || renderer->Name() != "opengl") {
        renderer.reset();
        if (window)
            SDL_DestroyWindow(window);
        state.SkipWithError("renderer unavailable");
        return;
    }
    GameObject& card = GameObject::FindWithTag("Canvas")->Child(0);
    float x = 0;
    double submit = 0;
    for (auto _ : state) {
        auto began = std::chrono::steady_clock::now();
        card.transform().localPosition.x = 140.0f + (x = x > 100 ? 0 : x + 1);
        f.host.Step();
        renderer->DrawFrame(f.host.GetScreen().BuildFrame(1.0f, true), 1080, 1920, {0, 0, 0, 1}, {0, 0, 0, 1});
        submit += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        renderer->Show();
    }
    state.counters["submit_ms"] = submit / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["indices"] =
        static_cast<double>(f.host.GetScreen().BuildFrame(1.0f, true).Indices().size());
    renderer.reset();
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_WindowFrame)->ArgName("cards")->Arg(100)->Arg(3334)->Unit(benchmark::kMillisecond);

// Rasterising the same frame at 1080 x 1920 (includes reading the pixels back).
void BM_Rasterise(benchmark::State& state, Renderer::Backend backend) {
    Fixture f;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    auto renderer = Renderer::Offscreen(backend);
    if (!renderer || (backend == Renderer::Backend::OpenGl && renderer->Name() != "opengl")) {
        state.SkipWithError("renderer unavailable");
        return;
    }
    const DrawList& list = f.host.GetScreen().BuildFrame();
    for (auto _ : state) {
        SDL_Surface* pixels = renderer->Capture(list, 1080, 1920, 1080, 1920, {0, 0, 0, 1});
        benchmark::DoNotOptimize(pixels);
        SDL_FreeSurface(pixels);
    }
    state.SetLabel(renderer->Name() + " on " +
                   (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no video"));
}
BENCHMARK_CAPTURE(BM_Rasterise, software, Renderer::Backend::Software)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rasterise, opengl, Renderer::Backend::OpenGl)->Unit(benchmark::kMillisecond);

// Re-laying out a grid of 100 cells after its cell size changed.
void BM_GridRelayout(benchmark::State& state) {
    HeadlessHost host;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& gridObject = Element("Grid", &canvas, {}, {1000, 1800});
    auto& grid = gridObject.AddComponent<GridLayoutGroup>();
    grid.constraint = layout::Constraint::FixedColumnCount;
    grid.constraintCount = 10;
    grid.spacing = {4, 4};
    for (int i = 0; i < 100; ++i)
        Element("Cell" + std::to_string(i), &gridObject, {}, {10, 10}).AddComponent<Image>();
    host.Step();
    float size = 80;
    for (auto _ : state) {
        size = size == 80 ? 90 : 80;
        grid.cellSize = {size, size};
        grid.Arrange();
        benchmark::DoNotOptimize(gridObject.Child(99).transform().localPosition);
    }
    Font::Reset();
}
BENCHMARK(BM_GridRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
