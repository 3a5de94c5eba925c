#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

// A busy indicator: its Spinner turns clockwise at rotationSpeed degrees a second, and a
// tap on it raises the click event (the store uses it to stop waiting).
class Loader : public engine::Component {
public:
    engine::Ref<engine::GameObject> Spinner;
    float rotationSpeed = 360.0f;

    engine::Event<>& GetClickedEvent() { return clicked_; }
    // The pointer layer calls this for a tap on the loader's object.
    void Click() { clicked_.Invoke(); }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;

private:
    engine::Event<> clicked_;
};

// Marks the loading indicator among a screen's children.
class LoaderUI : public engine::Component {};

}  // namespace quillrun
