#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace engine {

class GameObject;

// Marks a popup for the keyboard: while it is the latest scope to open and is still shown,
// Tab and the arrows stay among its own controls, and focus starts on its main button.
// Scene fields: Default ({"ref": path}, the main button; optional).
class FocusScope : public Component {
public:
    Ref<GameObject> Default;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "FocusScope"; }

protected:
    void OnEnable() override;
};

}  // namespace engine
