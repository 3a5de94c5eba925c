/*
 * Puts a random picture for the player's language on the element's image. The pictures come from
 * the scene through the FieldCodec specialisation, and OnEnable filters them by language and draws
 * one, using the confetti's generator.
 */
#include "presentation/effects/CongratsImage.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"
#include "presentation/effects/ConfettiSpawn.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace engine {
// Must be declared before Fields uses the codec for this type. Read returns an empty text on
// success, otherwise the reason.
template <>
struct FieldCodec<quillrun::CongratsImage::LocalizedImage> {
    static std::string Read(const nlohmann::json& j, quillrun::CongratsImage::LocalizedImage& out,
                            FieldContext&) {
        // The order matters: operator[] on a const json needs the key to exist, so contains comes
        // first. A rejected entry leaves out unchanged.
        if (!j.is_object() || !j.contains("LanguageCode") || !j.contains("Sprite") ||
            !j["LanguageCode"].is_string() || !j["Sprite"].is_string())
            return "expected {\"LanguageCode\": text, \"Sprite\": picture}";
        out.LanguageCode = j["LanguageCode"].get<std::string>();
        out.Sprite = j["Sprite"].get<std::string>();
        return {};
    }
};
}  // namespace engine

namespace quillrun {

void CongratsImage::Fields(engine::FieldVisitor& v) {
    v.Field("CongratsSprites", CongratsSprites);
}

std::string CongratsImage::LanguageFor(const std::string& culture) {
    // "fr-CA" gives "fr-FR" and "de-DE" gives "en-GB"; the prefix test is case-sensitive.
    return culture.starts_with("fr") ? "fr-FR" : "en-GB";
}

void CongratsImage::OnEnable() {
    const std::string language = LanguageFor(LocalizationManager::GetSystemIsoLanguage(true));
    // Points into CongratsSprites, which must not change while these are in use.
    std::vector<const LocalizedImage*> choices;
    for (const auto& entry : CongratsSprites) {
        if (entry.LanguageCode == language)
            choices.push_back(&entry);
    }
    // No picture for the language: the element keeps the one it has.
    if (choices.empty())
        return;
    auto& random = ConfettiSpawn::Random();
    const auto* chosen = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)];
    if (auto* image = gameObject().GetComponent<engine::Image>())
        image->SetSprite(chosen->Sprite);
}

}  // namespace quillrun
