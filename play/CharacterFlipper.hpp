#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace quillrun {

// The rolling letter wheel of a card: a strip of characters, one per line, moved inside
// a clipped window so one character shows; it rolls when the requested one changes. It
// also carries the card's default and wrong styles.
class CharacterFlipper : public engine::Component {
public:
    static constexpr float kRollSeconds = 0.5f;

    // Scene data: the strip, as text ("ABC...Z "), the line height, face and outline.
    std::string Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    int CharacterSize = 80;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> border;
    // The strip's label, found among the children at start.
    engine::Ref<engine::Label> Text;
    char CurrentCharacter = ' ';
    char RequestedCharacter = ' ';

    void ChangeCharacter(char c) { RequestedCharacter = c; }
    void InstantChangeCharacter(char c);
    char GetCharacter() const { return RequestedCharacter; }
    // Rolls to c over animationTime seconds when it differs from the current character.
    void SetCharacter(char c, float animationTime);
    float GetYPosition(char c) const;
    void SetWrongStyle();
    void SetDefaultStyle();
    // How many rolls have started (tests).
    int RollCount() const { return rolls_; }

    // The styles' colours.
    static constexpr engine::Color kWrongColor{0.8f, 0.06f, 0.18f, 1.0f};
    static constexpr engine::Color kBlack{0, 0, 0, 1};
    static constexpr engine::Color kWhite{1, 1, 1, 1};
    engine::Color BackgroundColor() const { return wrong_ ? kBlack : faceColor_; }
    engine::Color BorderColor() const { return wrong_ ? kWrongColor : kBlack; }
    engine::Color LetterColor() const { return wrong_ ? kWrongColor : letterColor_; }
    // A card kind gives its face and letter colours of their own in the default style.
    void SetDefaultColors(engine::Color face, engine::Color letter);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "CharacterFlipper"; }

protected:
    void Start() override;
    void Update() override;

private:
    void ApplyStyle();
    void PlaceStrip(float y, float seconds);

    bool wrong_ = false;
    int rolls_ = 0;
    engine::Color faceColor_{1, 1, 1, 1};
    engine::Color letterColor_{0, 0, 0, 1};
    engine::Tween roll_;
};

}  // namespace quillrun
