/*
 * Fills the sibling label and input field with the translation of Path, and again whenever the
 * device culture or the count changes. Update compares the culture each frame, and both kinds of
 * change go through Translate, which logs a failed lookup and leaves the shown text as it was.
 */
#include "presentation/localization/Translator.hpp"

#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void Translator::Fields(engine::FieldVisitor& v) {
    v.Field("Path", Path).Field("IsUppercase", IsUppercase).Field("Plural", Plural);
}

void Translator::FindLabels() {
    if (!RichTextLabel)
        RichTextLabel = gameObject().GetComponent<engine::Label>();
    if (!Text)
        Text = gameObject().GetComponent<engine::InputField>();
}

void Translator::Start() {
    IsoLanguageName = LocalizationManager::GetSystemIsoLanguage(true);
    FindLabels();
    if (!RichTextLabel && !Text) {
        engine::Log::Errorf("Translator component requires a sibling text component ({})",
                            gameObject().Path());
        return;
    }
    Translate();
}

void Translator::Update() {
    std::string language = LocalizationManager::GetSystemIsoLanguage(true);
    if (language == IsoLanguageName)
        return;
    // The new name is kept even if the lookup fails, so a bad key is logged once per change of
    // language and not every frame.
    IsoLanguageName = std::move(language);
    Translate();
}

void Translator::Translate() {
    // Repeated here because SetCount can come before Start; references already found are kept.
    FindLabels();
    // A plural text stays untouched until SetCount supplies a number.
    if (Plural && !count_)
        return;
    try {
        SetText(count_ ? LocalizationManager::GetCountString(Path, *count_) : LocalizationManager::GetString(Path));
    } catch (const std::exception& e) {
        engine::Log::Errorf("Translator: {} on {}: {}", Path, gameObject().Path(), e.what());
    }
}

void Translator::SetCount(long long count) {
    // An unset count equals no number, so a first SetCount(0) still translates.
    if (count_ == count)
        return;
    count_ = count;
    Translate();
}

void Translator::SetText(const std::string& text) {
    std::string shown =
        IsUppercase ? LocalizationManager::ToUpper(text, LocalizationManager::GetSystemIsoLanguage(true))
                    : text;
    if (RichTextLabel)
        RichTextLabel->SetText(shown);
    if (Text)
        Text->SetText(shown);
}

}  // namespace quillrun
