#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun::detail {

// Canvas positions of objects, through every parent's position, rotation and scale.
engine::Vec2 WorldPosition(const engine::GameObject& object);
// A canvas position in the space of the object's parent (where its localPosition lives).
engine::Vec2 ToParentSpace(const engine::GameObject& object, engine::Vec2 world);
// The product of the scales of the object and all its parents.
engine::Vec2 WorldScale(const engine::GameObject& object);
// Moves the object under a new parent keeping its place and size on the canvas.
void SetParentKeepingPlace(engine::GameObject& object, engine::GameObject* parent);

}  // namespace quillrun::detail
