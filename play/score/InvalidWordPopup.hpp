#pragma once

#include <string>

#include "base/services/AInGameSingleton.hpp"

namespace engine {
class Image;
}

namespace quillrun {

// The failure screen's word: a box per letter of the failed word, then an empty box per
// slot left after it, on a picture tinted with the stage colour; and why, in words.
class InvalidWordPopup : public AInGameSingleton<InvalidWordPopup> {
public:
    engine::TemplateRef GoodLetterTemplate;
    engine::TemplateRef BadLetterTemplate;
    engine::Ref<engine::GameObject> WrongWordContainer;
    engine::Ref<engine::Image> OopsImage;
    // Says why the word failed ("no word starts with ...").
    engine::Ref<engine::GameObject> Reason;

    // The game flow's call when a card does not fit: kept for the screen, which shows it
    // now if it exists and otherwise when it is next shown.
    static void Init(std::string goodPart, int badPartLen);
    static const std::string& Letters();
    static int SlotsLeft();
    static void Reset();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "InvalidWordPopup"; }

protected:
    void OnEnable() override;

private:
    void Build();
    int builtGeneration_ = -1;
};

}  // namespace quillrun
