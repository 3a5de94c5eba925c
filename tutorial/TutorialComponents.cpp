/*
 * Enters the tutorial's component classes in the registry, each under a string equal to its class
 * name. The string is the key, so a class renamed on one side only is no longer registered under
 * the name expected of it.
 */
#include "tutorial/TutorialComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "tutorial/ArrowBuilder.hpp"
#include "tutorial/TriggerHintTutoOnClick.hpp"
#include "tutorial/TutoBubble.hpp"
#include "tutorial/TutoReplayPopup.hpp"
#include "tutorial/TutorialArrow.hpp"
#include "tutorial/TutorialService.hpp"

namespace quillrun {

void RegisterTutorialComponents(engine::ComponentRegistry& registry) {
    registry.Register<TutorialService>("TutorialService");
    registry.Register<TutorialArrow>("TutorialArrow");
    registry.Register<TutoBubble>("TutoBubble");
    registry.Register<TutoReplayPopup>("TutoReplayPopup");
    registry.Register<TriggerHintTutoOnClick>("TriggerHintTutoOnClick");
    registry.Register<ArrowBuilder>("ArrowBuilder");
}

}  // namespace quillrun
