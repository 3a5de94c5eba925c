/*
 * Lets a layout give a button its analytics event by name alone.
 */
#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

// Each click of its element's button tracks EventName.
class TrackEventOnTouch : public engine::Component {
public:
    // Read at the click, so a changed name applies from the next one.
    std::string EventName;
    void Fields(engine::FieldVisitor& visitor) override { visitor.Field("EventName", EventName); }
    std::string TypeName() const override { return "TrackEventOnTouch"; }

protected:
    void Start() override;

private:
    // Stays empty when the element has no button.
    engine::ScopedConnection click_;
};

}  // namespace quillrun
