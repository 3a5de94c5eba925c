#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace quillrun {

class CharacterFlipper;

// A row of letter wheels showing a short text, padded with spaces.
class TextFlipper : public engine::Component {
public:
    std::string Text;
    std::string RequestedText;
    std::vector<engine::Ref<CharacterFlipper>> Flippers;

    void SetText(std::string text) { RequestedText = std::move(text); }
    const std::string& GetText() const { return RequestedText; }
    void DisplayText(const std::string& text);

    std::string TypeName() const override { return "TextFlipper"; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace quillrun
