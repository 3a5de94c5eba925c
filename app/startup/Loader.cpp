/*
 * Turns the spinner each frame and exposes the button's click event. An unset Spinner is simply
 * skipped.
 */
#include "app/startup/Loader.hpp"

#include "engine/core/Clock.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

void Loader::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Spinner", Spinner).Field("rotationSpeed", rotationSpeed);
}

engine::Event<>& Loader::GetClickedEvent() {
    auto* button = gameObject().GetComponent<engine::Button>();
    // Checked first because the next line dereferences the button.
    ENGINE_ASSERT(button, "a Loader needs a Button on its own object: add one in the scene data");
    return button->onClick;
}

void Loader::Update() {
    // Scaled by frame time: 360 degrees a second at 60 frames gives 6 a frame.
    if (auto* spinner = Spinner.Get()) {
        // Positive angles turn counter-clockwise on screen.
        spinner->transform().localRotation -= rotationSpeed * engine::Clock::Current().DeltaTime();
    }
}

}  // namespace quillrun
