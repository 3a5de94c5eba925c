#pragma once

#include <optional>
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
    // Path is a group of plural forms: nothing shows until the owner gives the count.
    bool Plural = false;
    engine::Label* RichTextLabel = nullptr;
    engine::InputField* Text = nullptr;
    std::string IsoLanguageName;

    void Fields(engine::FieldVisitor& v) override;

    // Looks Path up and shows it; a new Path shows only through this call.
    void Translate();
    // Shows Path's plural form for `count`, with "{0}" filled by it, from now on (also after
    // a change of language); translates again only when the count changes.
    void SetCount(long long count);
    // Shows `text`, upper-cased when IsUppercase, in every label found.
    void SetText(const std::string& text);

protected:
    void Start() override;
    void Update() override;

private:
    std::optional<long long> count_;
    // Owners may translate before the start step.
    void FindLabels();
};

}  // namespace quillrun
