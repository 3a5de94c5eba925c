/*
 * Converts points and scales between an object's own space and the canvas by walking its chain of
 * parents. ToWorld applies each level's scale, rotation and position from the object outwards;
 * FromWorld undoes the same steps from the root inwards. The public functions are thin uses of
 * this pair, and the re-parenting one measures on the canvas before the move and writes local
 * values back after it.
 */
#include "play/detail/Space.hpp"

#include <cmath>
#include <numbers>

namespace quillrun::detail {
namespace {

engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Maps a point of the object's own space to the canvas.
engine::Vec2 ToWorld(const engine::GameObject* object, engine::Vec2 local) {
    for (const engine::GameObject* o = object; o; o = o->Parent()) {
        const auto& t = o->transform();
        // The order is scale, rotate, then move. A local (1, 0) under scale 2, rotation 90 and
        // position (5, 0) becomes (2, 0), then (0, 2), then (5, 2).
        local =
            Rotate({local.x * t.localScale.x, local.y * t.localScale.y}, t.localRotation) + t.localPosition;
    }
    return local;
}

engine::Vec2 FromWorld(const engine::GameObject* object, engine::Vec2 world) {
    if (!object)
        return world;
    // The parents are undone first, so the point is already in the parent's space when this
    // object's own transform is taken off.
    world = FromWorld(object->Parent(), world);
    const auto& t = object->transform();
    engine::Vec2 v = Rotate(world - t.localPosition, -t.localRotation);
    // A zero scale has no inverse; that axis gives 0 instead of a division by zero.
    return {t.localScale.x != 0 ? v.x / t.localScale.x : 0, t.localScale.y != 0 ? v.y / t.localScale.y : 0};
}

}  // namespace

engine::Vec2 WorldPosition(const engine::GameObject& object) {
    // The walk starts at the parent because localPosition is already expressed in the parent's
    // space.
    return ToWorld(object.Parent(), object.transform().localPosition);
}

engine::Vec2 ToParentSpace(const engine::GameObject& object, engine::Vec2 world) {
    return FromWorld(object.Parent(), world);
}

engine::Vec2 WorldScale(const engine::GameObject& object) {
    engine::Vec2 scale{1, 1};
    for (const engine::GameObject* o = &object; o; o = o->Parent()) {
        scale.x *= o->transform().localScale.x;
        scale.y *= o->transform().localScale.y;
    }
    return scale;
}

void SetParentKeepingPlace(engine::GameObject& object, engine::GameObject* parent) {
    // Both values depend on the old parents, so they have to be read before SetParent.
    engine::Vec2 world = WorldPosition(object);
    engine::Vec2 scale = WorldScale(object);
    object.SetParent(parent);
    object.transform().localPosition = ToParentSpace(object, world);
    engine::Vec2 parentScale = parent ? WorldScale(*parent) : engine::Vec2{1, 1};
    object.transform().localScale = {parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                     parentScale.y != 0 ? scale.y / parentScale.y : scale.y};
}

}  // namespace quillrun::detail
