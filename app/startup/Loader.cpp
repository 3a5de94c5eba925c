#include "app/startup/Loader.hpp"

#include "engine/core/Clock.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void Loader::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Spinner", Spinner).Field("rotationSpeed", rotationSpeed);
}

void Loader::Update() {
    if (auto* spinner = Spinner.Get()) {
        // Positive angles turn counter-clockwise on screen.
        spinner->transform().localRotation -= rotationSpeed * engine::Clock::Current().DeltaTime();
    }
}

}  // namespace quillrun
