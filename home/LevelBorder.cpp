/*
 * Moves a selection frame at constant speed towards the selected cell among those under its
 * parent. Update gathers the cells once, then looks for the one in state SELECTED and steps
 * towards it. The frame only reads cell states and never changes them.
 */
#include "home/LevelBorder.hpp"

#include <cmath>

#include "engine/core/Clock.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "home/LevelCell.hpp"

namespace quillrun {

void LevelBorder::OnCreate() {
    Image = gameObject().GetComponent<engine::Image>();
}

void LevelBorder::Update() {
    // The panel's cells are made after the frame itself, so it gathers them until it has some.
    if (Levels.empty()) {
        if (auto* parent = gameObject().Parent()) {
            for (auto* cell : parent->GetComponentsInChildren<LevelCell>(true))
                Levels.emplace_back(cell);
        }
        if (Levels.empty())
            return;
        // Runs once, when cells are first found: the later glide then starts from the first cell.
        // A filled list is not gathered again.
        transform().SetWorldPosition(Levels.front()->transform().WorldPosition());
        transform().SetAsLastSibling();
    }
    LevelCell* selected = nullptr;
    for (const auto& cell : Levels) {
        if (cell && cell->State == CellState::SELECTED) {
            selected = cell.Get();
            break;
        }
    }
    // Only the image is switched off, so Update keeps running and can show the frame again.
    if (Image)
        Image->SetEnabled(selected != nullptr);
    if (!selected)
        return;
    engine::Vec2 from = transform().WorldPosition();
    engine::Vec2 to = selected->transform().WorldPosition();
    engine::Vec2 d = to - from;
    float distance = std::sqrt(d.x * d.x + d.y * d.y);
    float step = kSpeed * engine::Clock::Current().DeltaTime();
    // At 1000 units a second a 0.016 s frame gives a step of 16: from 40 away the frame covers
    // 16/40 of the way, from 10 away it lands exactly.
    transform().SetWorldPosition(distance <= step || distance == 0 ? to : from + d * (step / distance));
}

}  // namespace quillrun
