#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace quillrun {

class Translator;

// The scene's message popup: a text and up to two buttons, each of which hides the popup
// before its own action. A touch anywhere but on its buttons hides it too.
class PopupController : public engine::Component {
public:
    engine::Ref<engine::Label> _text;
    engine::Ref<engine::GameObject> _obj;
    std::vector<engine::Ref<engine::Button>> _buttons;  // two; the first has a translated caption

    static PopupController* Instance();

    void Fields(engine::FieldVisitor& v) override;

    // The message with one button showing its translated caption, which only hides it.
    void Show(const std::string& text);
    // The message with one button captioned `nameBouton` that hides it, then runs `action`.
    void Show(const std::string& text, const std::string& nameBouton, std::function<void()> action);
    // The message with two captioned buttons, each hiding it and then running its action.
    void Show(const std::string& text, const std::string& nameBouton, std::function<void()> actionBouton1,
              const std::string& nameBouton2, std::function<void()> actionBouton2);
    // Hides the popup.
    void BasicAction();

protected:
    void OnCreate() override;
    void Update() override;

private:
    void ShowMessage(const std::string& text);
    void SetUpButton(size_t index, const std::string* caption, std::function<void()> action);
    engine::Button* ButtonAt(size_t index) const;
    Translator* TranslatedCaption() const;
    bool PointerOnAButton() const;
};

}  // namespace quillrun
