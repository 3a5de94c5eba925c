#pragma once

namespace quillrun {

// Which of a theme's two colours an element takes.
enum class ColorType { BACKGROUND = 0, GAME = 1 };

}  // namespace quillrun
