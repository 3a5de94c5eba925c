/*
 * Connects a button's clicks to AnalyticsService; an element without a button tracks nothing.
 */
#include "presentation/analytics/TrackEventOnTouch.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {

void TrackEventOnTouch::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    // The Ref lets a click that arrives after the component has gone do nothing.
    auto self = engine::Ref<TrackEventOnTouch>(this);
    click_ = button->onClick.Connect([self] {
        if (auto* me = self.Get())
            AnalyticsService::TrackEvent(me->EventName);
    });
}

}  // namespace quillrun
