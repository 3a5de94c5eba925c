/*
 * Collects shapes as vertices, indices and commands, where a command is a run of indices drawn
 * with one texture and one clip. The shape methods call BeginShape first, which extends the last
 * command or opens a new one, then append vertices and indices and raise that command's count. A
 * Mark records how far the list had got, so that later content can be cut off, overwritten in
 * place or split into commands again. Changes to the content renew the stamp through Touch.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Channels are clamped before scaling, so values outside [0, 1] cannot wrap in a byte; 0.5 becomes
// 127.5 and rounds to 128.
SDL_Color ToSdl(const Color& c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Unit points of a quarter circle from -90 degrees, segments + 1 of them; made once per count.
const std::vector<Vec2>& QuarterArc(int segments) {
    constexpr int kMost = 64;
    // One slot per count in a fixed array, so a returned reference stays good while other counts
    // are filled in.
    static std::vector<Vec2> arcs[kMost + 1];
    segments = std::clamp(segments, 1, kMost);
    auto& arc = arcs[segments];
    if (arc.empty()) {
        constexpr double kPi = std::numbers::pi;
        for (int i = 0; i <= segments; ++i) {
            // Runs from (0, -1) to (1, 0), both ends included, which is the lower right corner
            // when y points up.
            double angle = -kPi * 0.5 + (kPi * 0.5) * static_cast<double>(i) / static_cast<double>(segments);
            arc.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))});
        }
    }
    return arc;
}

// Stamps come from one count for every list, so no two contents ever share one: a list
// made where another stood cannot pass for it. Lists are filled on the main thread only.
std::uint64_t NextStamp() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

// AddVertex and AddTriangle do not call this themselves; they rely on the BeginShape that comes
// before them.
void DrawList::Touch() {
    stamp_ = NextStamp();
}

// Also forgets open clips, so a PopClip for a PushClip made before this call has nothing to pop.
void DrawList::Clear() {
    Touch();
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clipStack_.clear();
    clip_.reset();
}

void DrawList::PushClip(const Rect& canvasRect) {
    // The clip in force is saved as it is, even when there is none, so PopClip restores it without
    // recomputing. Nested clips can only shrink.
    clipStack_.push_back(clip_);
    clip_ = clip_ ? clip_->Intersect(canvasRect) : canvasRect;
}

void DrawList::PopClip() {
    assert(!clipStack_.empty() && "DrawList: PopClip without PushClip");
    clip_ = clipStack_.back();
    clipStack_.pop_back();
}

// Must come before a shape's indices are added: a new command takes the present end of the index
// array as its start. Afterwards commands_.back() exists and has the wanted texture and clip.
void DrawList::BeginShape(Texture* texture) {
    Touch();
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (last.texture == texture && last.clip == clip_)
            return;
        // A command that never received indices is reused for the new state, so empty runs do not
        // pile up.
        if (last.indexCount == 0) {
            last.texture = texture;
            last.clip = clip_;
            return;
        }
    }
    commands_.push_back({texture, clip_, static_cast<int>(indices_.size()), 0});
}

// Tells whether the first thing drawn hides everything in `area`. Only the first six indices of
// the first command are examined, and a texture or a clip rules it out, since either could leave
// parts see-through or uncovered. A false answer means only that the cover was not recognised.
bool DrawList::OpensWithOpaqueCover(const Rect& area) const {
    if (commands_.empty() || commands_[0].texture != nullptr || commands_[0].clip ||
        commands_[0].indexCount < 6)
        return false;
    // Two triangles over four opaque corners of an axis-aligned rectangle (AddQuad's and
    // AddGradientQuad's shape, unrotated), the rectangle reaching past `area` on every side.
    const int* triangles = indices_.data() + commands_[0].firstIndex;
    float x0 = vertices_[triangles[0]].position.x, x1 = x0;
    float y0 = vertices_[triangles[0]].position.y, y1 = y0;
    for (int i = 0; i < 6; ++i) {
        const SDL_Vertex& v = vertices_[triangles[i]];
        // One corner below full alpha would let the background through by interpolation.
        if (v.color.a != 255)
            return false;
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    auto corner = [&](const SDL_Vertex& v) {
        // Exact comparison works because the bounds were copied from these same vertices. A
        // rotated rectangle has corners that miss them and is refused.
        return (v.position.x == x0 || v.position.x == x1) && (v.position.y == y0 || v.position.y == y1);
    };
    // Gives twice the area of a triangle, whichever way it winds, hence the factor 0.5 below.
    auto area2 = [&](int a, int b, int c) {
        const auto &p = vertices_[a].position, &q = vertices_[b].position, &r = vertices_[c].position;
        return std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
    };
    for (int i = 0; i < 6; ++i) {
        if (!corner(vertices_[triangles[i]]))
            return false;
    }
    // Corner triangles that add up to the whole rectangle leave none of it uncovered.
    const float whole = (x1 - x0) * (y1 - y0);
    // For a quad of 4 by 3, each triangle gives 12, and (12 + 12) * 0.5 equals the whole area of
    // 12.
    const float covered = (area2(triangles[0], triangles[1], triangles[2]) +
                           area2(triangles[3], triangles[4], triangles[5])) * 0.5f;
    // The tolerance is relative to the area, to absorb float rounding at any size, and a rectangle
    // without area never counts as a cover.
    return whole > 0 && std::abs(covered - whole) <= whole * 1e-5f && x0 <= area.x && y0 <= area.y &&
           x1 >= area.XMax() && y1 >= area.YMax();
}

// Returns the index of the new vertex, which is what AddTriangle expects.
int DrawList::AddVertex(Vec2 p, SDL_Color color, Vec2 uv) {
    vertices_.push_back({{p.x, p.y}, color, {uv.x, uv.y}});
    return static_cast<int>(vertices_.size()) - 1;
}

// Moves vertices only; the clip rectangles kept in the commands stay where they are.
void DrawList::Translate(Vec2 offset) {
    Touch();
    for (auto& v : vertices_) {
        v.position.x += offset.x;
        v.position.y += offset.y;
    }
}

// Clips stay put here as well. Soft edges are ordinary vertices, so their width is scaled along
// with the shape.
void DrawList::Transform(const Affine2& map) {
    Touch();
    for (auto& v : vertices_) {
        const Vec2 p = map.Apply({v.position.x, v.position.y});
        v.position.x = p.x;
        v.position.y = p.y;
    }
}

DrawList::Mark DrawList::GetMark() const {
    // The count of the last command is kept because a later shape may extend that command and add
    // none. If it stood at 6 and another quad raises it to 12, the number of commands alone would
    // not show the change.
    return {vertices_.size(), indices_.size(), commands_.size(),
            commands_.empty() ? 0 : commands_.back().indexCount};
}

// The mark must come from this list, with nothing before it removed since. The open clips are not
// part of a mark and stay as they are.
void DrawList::Truncate(const Mark& mark) {
    Touch();
    vertices_.resize(mark.vertices);
    indices_.resize(mark.indices);
    commands_.resize(mark.commands);
    if (!commands_.empty())
        commands_.back().indexCount = mark.lastCount;
}

// Replaces the vertices that an earlier Append of a list placed at `at`, leaving indices and
// commands alone. It therefore fits only when the triangles are unchanged: the caller vouches for
// that with `sameTriangles`, or the indices are compared here. Textures are not compared. On false
// nothing has changed, not even the stamp.
bool DrawList::Overwrite(const Mark& at, const DrawList& other, bool sameTriangles) {
    if (at.vertices + other.vertices_.size() > vertices_.size() ||
        at.indices + other.indices_.size() > indices_.size())
        return false;
    if (sameTriangles) {
        Touch();
        std::copy(other.vertices_.begin(), other.vertices_.end(),
                  vertices_.begin() + static_cast<std::ptrdiff_t>(at.vertices));
        return true;
    }
    // Append shifted every index by the number of vertices before it, so the same shift is applied
    // in comparing.
    const int base = static_cast<int>(at.vertices);
    const int* kept = indices_.data() + at.indices;
    // Runs on across commands, because Append lays their indices down one after another in command
    // order.
    size_t k = 0;
    for (const Command& command : other.commands_) {
        for (int i = 0; i < command.indexCount; ++i, ++k) {
            if (kept[k] != other.indices_[static_cast<size_t>(command.firstIndex + i)] + base)
                return false;
        }
    }
    Touch();
    std::copy(other.vertices_.begin(), other.vertices_.end(),
              vertices_.begin() + static_cast<std::ptrdiff_t>(at.vertices));
    return true;
}

// Rebuilds the commands for content of `other` that already stands at `at`, after its textures or
// the clip have changed. All commands past the mark are dropped, so whatever follows has to be
// recut as well, starting from the returned mark.
DrawList::Mark DrawList::Recut(const Mark& at, const DrawList& other) {
    Touch();
    commands_.resize(at.commands);
    if (!commands_.empty())
        commands_.back().indexCount = at.lastCount;
    // Walks the indices already in place: from 12, runs of 6 and 12 move it to 18 and then 30,
    // where the next content begins.
    int cursor = static_cast<int>(at.indices);
    for (const Command& command : other.commands_) {
        if (command.indexCount == 0)
            continue;
        // The same cut Append makes: a run goes on while texture and clip stay.
        if (!commands_.empty() && commands_.back().texture == command.texture &&
            commands_.back().clip == clip_ &&
            commands_.back().firstIndex + commands_.back().indexCount == cursor) {
            commands_.back().indexCount += command.indexCount;
        } else {
            // The clip is this list's current one; the clip stored in the other list's command is
            // not used.
            commands_.push_back({command.texture, clip_, cursor, command.indexCount});
        }
        cursor += command.indexCount;
    }
    return {at.vertices + other.vertices_.size(), static_cast<size_t>(cursor), commands_.size(),
            commands_.empty() ? 0 : commands_.back().indexCount};
}

void DrawList::Append(const DrawList& other) {
    // With an empty clip nothing could show, so nothing is added, and marks taken before and after
    // are equal.
    if (other.indices_.empty() || (clip_ && (clip_->w <= 0 || clip_->h <= 0)))
        return;
    // Taken before the insertion, as the indices of the other list count from its own first
    // vertex.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (const Command& command : other.commands_) {
        if (command.indexCount == 0)
            continue;
        // Comes before the resize below, so that a new command starts at the first copied index.
        // The command gets this list's current clip, not the other's.
        BeginShape(command.texture);
        const int* from = other.indices_.data() + command.firstIndex;
        const size_t at = indices_.size();
        indices_.resize(at + static_cast<size_t>(command.indexCount));
        // Fetched only after the resize, which may have moved the array.
        int* to = indices_.data() + at;
        for (int i = 0; i < command.indexCount; ++i)
            to[i] = from[i] + base;
        commands_.back().indexCount += command.indexCount;
    }
}

// Needs a command opened by BeginShape, and indices that already include any base offset.
void DrawList::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    commands_.back().indexCount += 3;
}

void DrawList::AddQuad(const Affine2& world, const Rect& rect, const Color& color, Texture* texture,
                       const Rect& uv) {
    // Leaving before BeginShape keeps an invisible quad from splitting the run or renewing the
    // stamp.
    if (color.a <= 0.0f || (clip_ && (clip_->w <= 0 || clip_->h <= 0)))
        return;
    BeginShape(texture);
    const SDL_Color c = ToSdl(color);
    // uv v runs down the picture while y runs up the canvas.
    int v0 = AddVertex(world.Apply({rect.x, rect.y}), c, {uv.x, uv.y + uv.h});
    int v1 = AddVertex(world.Apply({rect.XMax(), rect.y}), c, {uv.x + uv.w, uv.y + uv.h});
    int v2 = AddVertex(world.Apply({rect.XMax(), rect.YMax()}), c, {uv.x + uv.w, uv.y});
    int v3 = AddVertex(world.Apply({rect.x, rect.YMax()}), c, {uv.x, uv.y});
    // The two triangles share the diagonal from v0 to v2, a layout that OpensWithOpaqueCover can
    // recognise.
    AddTriangle(v0, v1, v2);
    AddTriangle(v0, v2, v3);
}

void DrawList::AddGradientQuad(const Affine2& world, const Rect& rect, const Color& top,
                               const Color& bottom) {
    // One visible end is enough to draw, so both alphas must be zero to skip.
    if ((top.a <= 0.0f && bottom.a <= 0.0f) || (clip_ && (clip_->w <= 0 || clip_->h <= 0)))
        return;
    BeginShape(nullptr);
    const SDL_Color b = ToSdl(bottom);
    const SDL_Color t = ToSdl(top);
    // y runs up the canvas, so the two corners at rect.y take the bottom colour and the renderer
    // blends towards the top.
    int v0 = AddVertex(world.Apply({rect.x, rect.y}), b);
    int v1 = AddVertex(world.Apply({rect.XMax(), rect.y}), b);
    int v2 = AddVertex(world.Apply({rect.XMax(), rect.YMax()}), t);
    int v3 = AddVertex(world.Apply({rect.x, rect.YMax()}), t);
    AddTriangle(v0, v1, v2);
    AddTriangle(v0, v2, v3);
}

int DrawList::CornerSegments(const Affine2& world, float radius) const {
    // The radius is measured in screen pixels along the larger scale. With scale 1 and a pixel
    // size of 1, a radius of 20 gives 8 segments, 4 is raised to the minimum of 3, and 100 is held
    // at 24.
    float pixels = radius * std::max(world.ScaleX(), world.ScaleY()) / pixelSize_;
    return std::clamp(static_cast<int>(pixels / 2.5f), 3, 24);
}

// Writes a closed outline, counter-clockwise with y up, starting at the lower right corner. A
// negative inset grows it. The number of points depends on `segments` alone, even when the shape
// collapses, so outlines made with the same count can be joined point by point.
void DrawList::RoundedPath(const Rect& rect, float radius, float inset, int segments,
                           std::vector<Vec2>& out) const {
    out.clear();
    float r = std::max(0.0f, radius - inset);
    float x0 = rect.x + inset;
    float y0 = rect.y + inset;
    float x1 = rect.XMax() - inset;
    float y1 = rect.YMax() - inset;
    // An inset past the middle would turn the rectangle inside out, so the side collapses to its
    // centre: from 0 to 10 with inset 6, the edges 6 and 4 both become 5.
    if (x1 < x0)
        x0 = x1 = (x0 + x1) * 0.5f;
    if (y1 < y0)
        y0 = y1 = (y0 + y1) * 0.5f;
    // Two corners share each side, so the radius may take at most half of it.
    r = std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
    // The order matches the quarter turns below: lower right, upper right, upper left, lower left.
    const Vec2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    const std::vector<Vec2>& arc = QuarterArc(segments);
    out.reserve(4 * arc.size());
    for (int corner = 0; corner < 4; ++corner) {
        // The arc of the first corner, turned a quarter per corner.
        for (Vec2 p : arc) {
            Vec2 turned = corner == 0   ? p
                          : corner == 1 ? Vec2{-p.y, p.x}
                          : corner == 2 ? Vec2{-p.x, -p.y}
                                        : Vec2{p.y, -p.x};
            out.push_back(centres[corner] + turned * r);
        }
    }
}

void DrawList::AddRoundedRect(const Affine2& world, const Rect& rect, float radius, const Color& color) {
    if (color.a <= 0.0f || rect.w <= 0 || rect.h <= 0)
        return;
    BeginShape(nullptr);
    // The smaller scale gives the wider feather, so the rim covers a pixel in the tighter
    // direction too. The lower bound avoids dividing by zero for a flattened map.
    float scale = std::max(1e-6f, std::min(world.ScaleX(), world.ScaleY()));
    float feather = pixelSize_ / scale;
    // A count of 0 is raised to 1 in QuarterArc, so square corners still have two points each and
    // the rings keep matching.
    int segments = radius > 0 ? CornerSegments(world, radius) : 0;
    // The solid body is inset by half a pixel and a transparent rim sits half a pixel
    // outside, so the edge is anti-aliased on every renderer.
    RoundedPath(rect, radius, feather * 0.5f, segments, scratchA_);
    RoundedPath(rect, radius, -feather * 0.5f, segments, scratchB_);
    // Both paths were made with the same segment count, so this holds for the outer ring as well.
    int n = static_cast<int>(scratchA_.size());
    const SDL_Color solid = ToSdl(color);
    const SDL_Color rim = ToSdl(WithAlpha(color, 0));
    int centre = AddVertex(world.Apply(rect.Center()), solid);
    int inner = static_cast<int>(vertices_.size());
    for (Vec2 p : scratchA_)
        AddVertex(world.Apply(p), solid);
    int outer = static_cast<int>(vertices_.size());
    for (Vec2 p : scratchB_)
        AddVertex(world.Apply(p), rim);
    // Written in place: three triangles a step, known in number beforehand.
    const size_t at = indices_.size();
    indices_.resize(at + static_cast<size_t>(9 * n));
    int* out = indices_.data() + at;
    for (int i = 0; i < n; ++i) {
        // The last point joins back to the first to close the ring.
        int j = i + 1 == n ? 0 : i + 1;
        // One triangle from the centre to the inner edge, then two across the rim between the
        // inner and outer points.
        const int triangles[9] = {centre,    inner + i, inner + j, inner + i, outer + i,
                                  outer + j, inner + i, outer + j, inner + j};
        std::copy(triangles, triangles + 9, out + 9 * i);
    }
    commands_.back().indexCount += 9 * n;
}

void DrawList::AddRoundedOutline(const Affine2& world, const Rect& rect, float radius, float width,
                                 const Color& color) {
    if (color.a <= 0.0f || width <= 0 || rect.w <= 0 || rect.h <= 0)
        return;
    BeginShape(nullptr);
    float scale = std::max(1e-6f, std::min(world.ScaleX(), world.ScaleY()));
    float feather = pixelSize_ / scale;
    // The lower bound of 1 affects only the number of segments; the rings themselves use the given
    // radius.
    int segments = CornerSegments(world, std::max(radius, 1.0f));
    const SDL_Color rim = ToSdl(WithAlpha(color, 0));
    const SDL_Color solid = ToSdl(color);
    // Four rings from outside in: clear, solid, solid, clear.
    const float insets[4] = {-feather * 0.5f, feather * 0.5f, width - feather * 0.5f, width + feather * 0.5f};
    const SDL_Color colors[4] = {rim, solid, solid, rim};
    int first[4];
    int n = 0;
    for (int ring = 0; ring < 4; ++ring) {
        // One scratch path serves all four rings because its points become vertices before the
        // next ring overwrites it.
        RoundedPath(rect, radius, insets[ring], segments, scratchA_);
        n = static_cast<int>(scratchA_.size());
        first[ring] = static_cast<int>(vertices_.size());
        for (Vec2 p : scratchA_)
            AddVertex(world.Apply(p), colors[ring]);
    }
    const size_t at = indices_.size();
    // Four rings bound three bands, and each band takes two triangles per point: 3 * 6 * n
    // indices.
    indices_.resize(at + static_cast<size_t>(18 * n));
    int* out = indices_.data() + at;
    for (int ring = 0; ring < 3; ++ring) {
        int a = first[ring];
        int b = first[ring + 1];
        for (int i = 0; i < n; ++i, out += 6) {
            int j = i + 1 == n ? 0 : i + 1;
            out[0] = a + i;
            out[1] = b + i;
            out[2] = b + j;
            out[3] = a + i;
            out[4] = b + j;
            out[5] = a + j;
        }
    }
    commands_.back().indexCount += 18 * n;
}

void DrawList::AddMesh(const Affine2& world, std::span<const Vec2> vertices, std::span<const int> triangles,
                       const Color& color) {
    if (color.a <= 0.0f || vertices.empty())
        return;
    BeginShape(nullptr);
    // The mesh indices count from its own first vertex, so this offset is added to each.
    int base = static_cast<int>(vertices_.size());
    const SDL_Color c = ToSdl(color);
    for (Vec2 p : vertices)
        AddVertex(world.Apply(p), c);
    int count = static_cast<int>(vertices.size());
    // One or two indices left over at the end form no triangle and are ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i];
        int b = triangles[i + 1];
        int c = triangles[i + 2];
        // An index outside the mesh would reach vertices of other shapes or none at all, so the
        // triangle is skipped and the rest still drawn.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            continue;
        AddTriangle(base + a, base + b, base + c);
    }
}

}  // namespace engine
