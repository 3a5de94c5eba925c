#pragma once

namespace engine {

class ComponentRegistry;

// Registers the scene names of the presentation layer's components: Canvas, CanvasGroup,
// Image, Label, UIMesh, Mask, Button, Toggle, ToggleGroup, InputField, ScrollRect,
// HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup, LayoutElement,
// ContentSizeFitter, TriggerArea, PhysicsBody, AudioSource.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
