/*
 * Ties the component names used in scenes to the C++ classes behind them. The one function here
 * hands the caller's registry each class as a template argument and its scene name as a string. It
 * keeps no state of its own, so a class missing from the list gets no name from here.
 */
#include "engine/ui/UiComponents.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/trigger/TriggerArea.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UIMesh.hpp"

namespace engine {

// Toggle, ToggleGroup and UIMesh return the same strings from TypeName, so a rename has to be made
// in both places, and in scenes that use the old name.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<Label>("Label");
    registry.Register<UIMesh>("UIMesh");
    registry.Register<Mask>("Mask");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<FocusScope>("FocusScope");
    registry.Register<InputField>("InputField");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<LayoutElement>("LayoutElement");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
    registry.Register<TriggerArea>("TriggerArea");
    // PhysicsBody has no header of its own among the includes; its declaration arrives through one
    // of them.
    registry.Register<PhysicsBody>("PhysicsBody");
    registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
