/*
 * Drives toggles, a button and an input field through loaded scenes, with pointer and keyboard
 * input instead of calls to their handlers. Each test builds a canvas from JSON text, finds its
 * components by path, sends clicks or typed text, and reads back state, tint and event counts.
 * Click points are written by hand to fall inside the boxes, so moving a box means moving its
 * points too.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Toggle.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    std::string toggles;
    for (int i = 0; i < 3; ++i) {
        if (i)
            toggles += ",";
        // The boxes start at x 100, 300 and 500 and are 150 wide, so the clicks at 575 land in the
        // middle of T2. T0 starts on, which gives the first click something to switch off.
        toggles += Box("T" + std::to_string(i), 100 + 200.0f * i, 100, 150, 100,
                       R"({"type": "Image"}, {"type": "Toggle", "Group": {"ref": "Canvas/Group"}, "IsOn": )" +
                           std::string(i == 0 ? "true" : "false") + "}");
    }
    ASSERT_TRUE(
        Load(CanvasScene(R"({"name": "Group", "components": [{"type": "ToggleGroup"}]},)" + toggles)));
    auto on = [&](int i) { return Find("Canvas/T" + std::to_string(i)).GetComponent<Toggle>()->IsOn(); };
    int changes = 0;
    auto c = Find("Canvas/T2").GetComponent<Toggle>()->onValueChanged.Connect([&](bool) { ++changes; });
    Click({575, 150});
    EXPECT_FALSE(on(0));
    EXPECT_TRUE(on(2));
    EXPECT_EQ(changes, 1);
    Click({575, 150});  // the only one on cannot be switched off
    EXPECT_TRUE(on(2));
    // With the flag set, the same click that was refused above now leaves the whole group off.
    Find("Canvas/Group").GetComponent<ToggleGroup>()->allowSwitchOff = true;
    Click({575, 150});
    EXPECT_FALSE(on(0) || on(1) || on(2));
}

TEST_F(WidgetTest, ButtonTransitionsAndIgnoresClicksWhenNotInteractable) {
    ASSERT_TRUE(Load(CanvasScene(Box("B", 100, 100, 200, 100,
                                     R"({"type": "Image"}, {"type": "Button", "PressedColor": "#808080",
                                         "FadeDuration": 0})"))));
    auto& button = *Find("Canvas/B").GetComponent<Button>();
    auto& image = *Find("Canvas/B").GetComponent<Graphic>();
    int clicks = 0;
    int presses = 0;
    auto c1 = button.onClick.Connect([&] { ++clicks; });
    auto c2 = button.onPress.Connect([&] { ++presses; });
    GetScreen().PointerDown({150, 150});
    Step(2);
    // #808080 is 128/255, about 0.502, hence the tolerance. A FadeDuration of 0 keeps the fade
    // from still being under way when the tint is read.
    EXPECT_NEAR(image.tint.r, 0.5f, 0.01f);
    GetScreen().PointerUp({150, 150});
    Step();
    EXPECT_EQ(image.tint, button.normalColor);
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    Click({150, 150});
    EXPECT_EQ(clicks, 1);
    // The one press is from the first PointerDown; the click on the disabled button adds neither a
    // press nor a click.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(image.tint, button.disabledColor);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhileFocused) {
    std::string scene =
        CanvasScene(Box("Field", 100, 100, 600, 100,
                        R"({"type": "Image"}, {"type": "InputField", "TextComponent": {"ref": "./Text"},
                "Placeholder": {"ref": "./Hint"}, "CharacterLimit": 5})",
                        Box("Text", 0, 0, 600, 100, R"({"type": "Label"})") + "," +
                            Box("Hint", 0, 0, 600, 100, R"({"type": "Label", "Text": "Name"})")) +
                    "," + Box("Elsewhere", 100, 800, 100, 100, R"({"type": "Image"})"));
    ASSERT_TRUE(Load(scene));
    auto& field = *Find("Canvas/Field").GetComponent<InputField>();
    Input::TextTyped("x");  // before the focus: nobody's
    Click({200, 150});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(Input::TextInputWanted());
    Input::TextTyped("Zoé");
    Input::TextTyped("abcd");
    Step();
    // "Zoé" takes three of the five places, so only "ab" of "abcd" fits. Counted in UTF-8 bytes,
    // the é would take two and leave room for "a" alone.
    EXPECT_EQ(field.Text(), "Zoéab");  // five characters, the é counts as one
    // Both key presses come before one Step and both must count: "Zoéab" loses b, then a.
    Input::KeyPressed(Input::Key::Backspace);
    Input::KeyPressed(Input::Key::Backspace);
    Step();
    EXPECT_EQ(field.Text(), "Zoé");
    EXPECT_EQ(Find("Canvas/Field/Text").GetComponent<Label>()->text, "Zoé");
    EXPECT_FALSE(Find("Canvas/Field/Hint").ActiveSelf());
    std::string ended;
    auto c = field.onEndEdit.Connect([&](const std::string& text) { ended = text; });
    // A click on another graphic takes the focus away, which ends the edit and reports the final
    // text.
    Click({150, 850});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(Input::TextInputWanted());
    EXPECT_EQ(ended, "Zoé");
}

}  // namespace
}  // namespace engine
