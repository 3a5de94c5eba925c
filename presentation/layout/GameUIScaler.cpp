/*
 * Copies the board's letter scale to the element on each Update, within the bounds switched on, so
 * a change of that scale needs no notice.
 */
#include "presentation/layout/GameUIScaler.hpp"

#include <algorithm>

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "play/GameUIScale.hpp"

namespace quillrun {

void GameUIScaler::Fields(engine::FieldVisitor& v) {
    v.Field("UseMinScale", UseMinScale)
        .Field("UseMaxScale", UseMaxScale)
        .Field("MinScale", MinScale)
        .Field("MaxScale", MaxScale);
}

engine::Vec2 GameUIScaler::Clamp(engine::Vec2 scale) const {
    if (UseMinScale)
        scale = {std::max(scale.x, MinScale.x), std::max(scale.y, MinScale.y)};
    // Applied after the minimum, so the maximum wins where bounds cross: a minimum of 2 and a
    // maximum of 1 give 1.
    if (UseMaxScale)
        scale = {std::min(scale.x, MaxScale.x), std::min(scale.y, MaxScale.y)};
    return scale;
}

void GameUIScaler::Update() {
    transform().localScale = Clamp(GameUIScale::GetLetterScale());
}

}  // namespace quillrun
