#pragma once

namespace quillrun {

// A level cell's look: locked, unlocked, or the selected level.
enum class CellState { DISABLED = 0, AVAILABLE = 1, SELECTED = 2 };

}  // namespace quillrun
