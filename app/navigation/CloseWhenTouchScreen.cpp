/*
 * Checks the touch count on each update and deactivates its object above zero.
 */
#include "app/navigation/CloseWhenTouchScreen.hpp"

#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

void CloseWhenTouchScreen::Update() {
    if (engine::Input::TouchCount() > 0)
        gameObject().SetActive(false);
}

}  // namespace quillrun
