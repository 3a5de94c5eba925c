#pragma once

#include <string>

namespace quillrun {

// What the failed-word popup shows: the letters of the failed word and the slots left
// after them. The popup's screen comes with the in-game score display; the game flow
// fills it here.
class InvalidWordPopup {
public:
    static void Init(std::string letters, int slotsLeft);
    static const std::string& Letters();
    static int SlotsLeft();
    static void Reset();
};

}  // namespace quillrun
