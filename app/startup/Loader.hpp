#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

// A busy indicator: its Spinner turns clockwise at rotationSpeed degrees a second, and a
// tap on it raises the click event of the button on its object (the store uses it to
// stop waiting).
class Loader : public engine::Component {
public:
    engine::Ref<engine::GameObject> Spinner;
    float rotationSpeed = 360.0f;

    // The click event of the button on the loader's own object.
    engine::Event<>& GetClickedEvent();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
};

// Marks the loading indicator among a screen's children.
class LoaderUI : public engine::Component {};

}  // namespace quillrun
