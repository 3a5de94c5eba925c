/*
 * Shows the stored analytics switch on a toggle and writes the player's changes back.
 */
#include "presentation/analytics/AnalyticsToggle.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Toggle.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {

void AnalyticsToggle::OnEnable() {
    auto* toggle = gameObject().GetComponent<engine::Toggle>();
    if (!toggle)
        return;
    // Set while no handler is connected, so showing the value stores nothing.
    toggle->SetIsOn(AnalyticsService::IsEnabled(), false);
    changed_ = toggle->onValueChanged.Connect([](bool on) { AnalyticsService::SetEnabled(on); });
}

}  // namespace quillrun
