#pragma once

#include <string>

#include "engine/object/Component.hpp"

namespace engine {
class Label;
class InputField;
}  // namespace engine

namespace quillrun {

// Shows the translation of Path in the label beside it (a rich-text label, a text field's
// plain text, or both), and shows it again when the device language changes.
class Translator : public engine::Component {
public:
    std::string Path;
    bool IsUppercase = false;
    engine::Label* RichTextLabel = nullptr;
    engine::InputField* Text = nullptr;
    std::string IsoLanguageName;

    void Fields(engine::FieldVisitor& v) override;

    // Looks Path up and shows it; a new Path shows only through this call.
    void Translate();
    // Shows `text`, upper-cased when IsUppercase, in every label found.
    void SetText(const std::string& text);

protected:
    void Start() override;
    void Update() override;

private:
    // Owners may translate before the start step.
    void FindLabels();
};

}  // namespace quillrun
