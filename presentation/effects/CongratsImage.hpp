#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.hpp"

namespace quillrun {

// A congratulation picture in the player's language: a French one for French cultures,
// else an English one, drawn at random each time it shows. Scene field: CongratsSprites.
class CongratsImage : public engine::Component {
public:
    struct LocalizedImage {
        std::string LanguageCode;
        std::string Sprite;
    };
    std::vector<LocalizedImage> CongratsSprites;

    // The language code whose pictures a culture gets: "fr-FR" for any "fr...", else "en-GB".
    static std::string LanguageFor(const std::string& culture);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "CongratsImage"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
