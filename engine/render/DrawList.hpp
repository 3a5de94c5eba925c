#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Affine2.hpp"
#include "engine/render/Rect.hpp"
#include "engine/render/VecMath.hpp"

namespace engine {

class Texture;

// One frame's drawing: coloured or textured triangles in canvas units (y up), in
// painter's order, cut into commands by texture and clip rectangle. Building it needs no
// renderer; Renderer turns it into pixels.
class DrawList {
public:
    struct Command {
        Texture* texture = nullptr;
        std::optional<Rect> clip;  // canvas units
        int firstIndex = 0;
        int indexCount = 0;
    };

    void Clear();
    // Canvas units per output pixel; geometry uses it for one-pixel soft edges.
    void SetPixelSize(float canvasUnitsPerPixel) { pixelSize_ = canvasUnitsPerPixel; }
    float PixelSize() const { return pixelSize_; }

    // Clip rectangles nest: a pushed one is intersected with the current one.
    void PushClip(const Rect& canvasRect);
    void PopClip();
    const std::optional<Rect>& CurrentClip() const { return clip_; }
    // Replaces the clip outright (the UI walk knows each element's clip).
    void SetClip(const std::optional<Rect>& canvasRect) { clip_ = canvasRect; }

    // A rectangle (local units) mapped by `world`, textured with `uv` (0..1, v down) when a
    // texture is given.
    void AddQuad(const Affine2& world, const Rect& rect, const Color& color, Texture* texture = nullptr,
                 const Rect& uv = {0, 0, 1, 1});
    // A rectangle shaded from `top` to `bottom`.
    void AddGradientQuad(const Affine2& world, const Rect& rect, const Color& top, const Color& bottom);
    // A filled rounded rectangle with soft edges one output pixel wide.
    void AddRoundedRect(const Affine2& world, const Rect& rect, float radius, const Color& color);
    // The outline of a rounded rectangle: `width` inwards from its edge.
    void AddRoundedOutline(const Affine2& world, const Rect& rect, float radius, float width,
                           const Color& color);
    // Free triangles (local units) in one colour.
    void AddMesh(const Affine2& world, std::span<const Vec2> vertices, std::span<const int> triangles,
                 const Color& color);
    // Adds another list's triangles (kept geometry of one element) under the current clip.
    void Append(const DrawList& other);
    // Moves every vertex by an offset (kept geometry whose element only moved).
    void Translate(Vec2 offset);
    // Maps every vertex by `map` (kept geometry whose element turned without changing size).
    void Transform(const Affine2& map);
    // How far the list has come: going back to a mark drops all that was added after it.
    struct Mark {
        size_t vertices = 0;
        size_t indices = 0;
        size_t commands = 0;
        int lastCount = 0;  // the index count of the last command at the mark
    };
    Mark GetMark() const;
    void Truncate(const Mark& mark);
    // Writes `other`'s vertices over those appended at `at` when its triangles are the ones
    // appended there (same numbering); false, changing nothing, when they are not. With
    // `sameTriangles` the caller knows they are (the same triangles moved) and the check is skipped.
    bool Overwrite(const Mark& at, const DrawList& other, bool sameTriangles = false);
    // Cuts the commands again over triangles left in place (an element whose clip changed
    // and nothing else): `other`'s triangles lie at `at`, now under the current clip. The
    // commands after `at` are dropped; returns the mark after `other`.
    Mark Recut(const Mark& at, const DrawList& other);
    bool Empty() const { return indices_.empty(); }
    // Whether the list's first shape is an opaque, untextured, unclipped quad over all of
    // `area`: whatever was drawn under it is hidden, so it need not be drawn.
    bool OpensWithOpaqueCover(const Rect& area) const;
    // Changes with every change of the list's contents, and is never shared by two lists'
    // contents (a list kept between frames can be told from one drawn into since).
    std::uint64_t Stamp() const { return stamp_; }

    const std::vector<SDL_Vertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<Command>& Commands() const { return commands_; }

private:
    void Touch();
    int AddVertex(Vec2 p, SDL_Color color, Vec2 uv = {});
    void AddTriangle(int a, int b, int c);
    void BeginShape(Texture* texture);
    // The outline of a rounded rectangle inset by `inset` (local units), counter-clockwise.
    void RoundedPath(const Rect& rect, float radius, float inset, int segments, std::vector<Vec2>& out) const;
    int CornerSegments(const Affine2& world, float radius) const;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Command> commands_;
    std::vector<std::optional<Rect>> clipStack_;
    std::optional<Rect> clip_;
    float pixelSize_ = 1.0f;
    std::uint64_t stamp_ = 0;
    std::vector<Vec2> scratchA_;
    std::vector<Vec2> scratchB_;
};

}  // namespace engine
