/*
 * Checks that a screen which keeps its draw list between frames redoes only what a change calls
 * for, and still ends up with the right list. Each case loads the same scene, lets it settle,
 * makes one change and builds the next frame. Version numbers and a render counter show what was
 * made again. The kept list is then compared with one drawn from nothing out of the same elements,
 * so a piece wrongly left as it was shows up as a difference.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/DrawList.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/TextLayout.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine {
namespace {

struct ChangeCase {
    const char* name;
    // Given the card, though some cases go through its parent to reach a sibling.
    std::function<void(GameObject& card)> change;
    // Speaks of the card's Image alone: a change to its label, or to another box, leaves this
    // false.
    bool rebuilds;  // the card's own geometry is made again
    // How far a kept vertex may be from a fresh one (a little stretch carries the kept
    // triangles: their one-pixel edges then differ by that share of a pixel).
    float tolerance = 1e-3f;
    bool rendersText = false;  // the label's picture is made again
};

class RetainedDrawListTest : public UiFixture, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // Back is never changed and shows that untouched geometry is left alone. Inside runs from -40
    // to 340 in a window 300 wide, so it sticks out 40 on both sides and the mask's clip matters.
    void SetUp() override {
        ASSERT_TRUE(Load(CanvasScene(
            Box("Back", 0, 0, 1080, 1920, R"({"type": "Image", "Color": "#203040"})") + "," +
            Box("Card", 200, 300, 300, 420,
                R"({"type": "Image", "Color": "#C05020", "Shape": 1, "Radius": 40, "ShadowColor": "#00000080"})",
                Box("Text", 20, 20, 260, 100, R"({"type": "Label", "Text": "Card", "FontSize": 48})")) +
            "," +
            Box("Window", 600, 1200, 300, 200,
                R"({"type": "Image", "Color": "#2050C0", "Shape": 1, "Radius": 20}, {"type": "Mask"})",
                Box("Inside", -40, 40, 380, 120,
                    R"({"type": "Image", "Color": "#F0F0F0", "Shape": 1, "Radius": 30})")))));
    }
    // The list as a window builds it right after a frame.
    const DrawList& Frame() {
        // The step comes first so that the list is built from a layout that has taken in the
        // latest change.
        Step();
        return GetScreen().BuildFrame(1.0f, true);
    }
    // Lays the positions out flat as x, y, x, y, so a mismatch at index 7 is the y of vertex 3.
    static std::vector<float> Positions(const DrawList& list) {
        std::vector<float> out;
        for (const auto& v : list.Vertices()) {
            out.push_back(v.position.x);
            out.push_back(v.position.y);
        }
        return out;
    }
};

// Kept geometry is made again exactly when what it shows changed, and the list then reads
// as one built from nothing.
TEST_P(RetainedDrawListTest, GeometryIsMadeAgainOnlyWhenWhatItShowsChanges) {
    const auto& c = GetParam();
    auto& card = Find("Canvas/Card");
    // These pointers stay good through the change, as no case removes either Image.
    auto* image = card.GetComponent<Image>();
    auto* back = Find("Canvas/Back").GetComponent<Image>();
    // Long enough still for every kept short cut to settle.
    for (int i = 0; i < 30; ++i)
        Frame();
    const auto cardVersion = image->GeometryVersion();
    const auto backVersion = back->GeometryVersion();
    // Read before the next frame is built, so an equal stamp afterwards means that the frame left
    // the list untouched.
    const auto stamp = GetScreen().BuildFrame(1.0f, true).Stamp();
    EXPECT_EQ(Frame().Stamp(), stamp) << "a still screen keeps its list as it is";

    // The counter is shared by all text layouts, so only its difference across the change says
    // anything. It is read after settling, so first-time renders are not counted.
    const auto rendersBefore = TextLayout::RenderCount();
    c.change(card);
    // Just one frame follows the change, so an update that came a frame late would fail.
    const DrawList& list = Frame();
    EXPECT_EQ(TextLayout::RenderCount() != rendersBefore, c.rendersText);
    EXPECT_EQ(image->GeometryVersion() != cardVersion, c.rebuilds);
    EXPECT_EQ(back->GeometryVersion(), backVersion) << "what did not change is not made again";

    // The same screen drawn from nothing, by a fresh list and a full layout.
    DrawList fresh;
    // The same scale as in BuildFrame; another one would give the soft edges a different width and
    // every position check would suffer.
    fresh.SetPixelSize(1.0f);
    for (const auto& element : GetScreen().Ui().Elements()) {
        // Each element carries its clip already worked out, so it is set outright instead of
        // pushed and popped.
        fresh.SetClip(element.clip);
        element.graphic->Draw(fresh, element.world, element.rect, element.alpha);
    }
    // Stops here if the counts differ, since the loops below use one index for both lists.
    ASSERT_EQ(list.Vertices().size(), fresh.Vertices().size());
    auto kept = Positions(list), made = Positions(fresh);
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_NEAR(kept[i], made[i], c.tolerance) << i;
    for (size_t i = 0; i < list.Vertices().size(); ++i) {
        // Colours have to match exactly, with no tolerance: they are not affected by carrying
        // triangles along.
        ASSERT_EQ(list.Vertices()[i].color.r, fresh.Vertices()[i].color.r) << i;
        ASSERT_EQ(list.Vertices()[i].color.a, fresh.Vertices()[i].color.a) << i;
    }
    // Equal indices also mean the same drawing order.
    EXPECT_EQ(list.Indices(), fresh.Indices());
    ASSERT_EQ(list.Commands().size(), fresh.Commands().size());
    for (size_t i = 0; i < list.Commands().size(); ++i) {
        EXPECT_EQ(list.Commands()[i].texture, fresh.Commands()[i].texture);
        EXPECT_EQ(list.Commands()[i].indexCount, fresh.Commands()[i].indexCount);
        // The clip is compared for each command, which is how a moved mask is noticed even when
        // the vertices are right.
        EXPECT_EQ(list.Commands()[i].clip, fresh.Commands()[i].clip) << "command " << i;
    }
}

// The bool is the card's rebuild; where given, the number is the vertex tolerance and the last
// bool says that text is rendered again. Cases that need the last one have to spell out the
// default tolerance before it.
INSTANTIATE_TEST_SUITE_P(
    Changes, RetainedDrawListTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](GameObject&) {}, false},
        ChangeCase{"Moved", [](GameObject& card) { card.transform().localPosition.x += 37.5f; }, true},
        ChangeCase{"Turned", [](GameObject& card) { card.transform().localRotation = 12; }, true},
        ChangeCase{"Shaken",
                   [](GameObject& card) {
                       // A small turn and a small move together, in the same frame.
                       card.transform().localRotation = 3;
                       card.transform().localPosition.y -= 4;
                   },
                   true},
        ChangeCase{"Stretched",
                   [](GameObject& card) {
                       // One percent wider puts a one-pixel edge off by about 0.01 pixel, within
                       // this case's 0.05 but beyond the default 0.001.
                       card.transform().localScale = {1.01f, 0.995f};
                   },
                   true, 0.05f},
        ChangeCase{"Grown",
                   [](GameObject& card) {
                       // Keeps the strict default tolerance: triangles merely stretched by half
                       // would have edges half a pixel off and fail.
                       card.transform().localScale = {1.5f, 1.5f};
                   },
                   true},
        ChangeCase{"MaskMoved",
                   [](GameObject& card) {
                       // The window is the card's sibling, so the card's geometry has to stay
                       // while the clip of what lies inside the window moves.
                       auto& window = card.Parent()->FindChild("Window")->transform();
                       window.localPosition.x -= 25;
                       window.localPosition.y += 60;
                   },
                   false},
        ChangeCase{"Recoloured",
                   [](GameObject& card) {
                       card.GetComponent<Image>()->color = {0, 1, 0, 1};
                   },
                   true},
        ChangeCase{"Reshaped", [](GameObject& card) { card.GetComponent<Image>()->radius = 10; }, true},
        ChangeCase{"Pictured",
                   [](GameObject& card) { card.GetComponent<Image>()->SetSprite("pictures/play/bin"); },
                   true},
        ChangeCase{"Retexted",
                   [](GameObject& card) { card.GetComponentInChildren<Label>()->SetText("Another card"); },
                   false, 1e-3f, true},
        ChangeCase{"Hidden", [](GameObject& card) { card.FindChild("Text")->SetActive(false); }, false},
        ChangeCase{"Tinted",
                   [](GameObject& card) {
                       card.GetComponent<Image>()->tint = {1, 0.5f, 0.5f, 1};
                   },
                   true},
        ChangeCase{"Outlined",
                   [](GameObject& card) {
                       // Width and colour are set together, so the outline is already visible in
                       // the one frame that is checked.
                       auto* image = card.GetComponent<Image>();
                       image->outlineWidth = 6;
                       image->outlineColor = {1, 1, 1, 1};
                   },
                   true},
        ChangeCase{"Filled",
                   [](GameObject& card) {
                       auto* image = card.GetComponent<Image>();
                       // Half filled from one side, so the card's shape changes though its
                       // rectangle does not.
                       image->fillMethod = Image::FillMethod::Horizontal;
                       image->fillAmount = 0.5f;
                   },
                   true},
        ChangeCase{"ShadowMoved",
                   [](GameObject& card) {
                       card.GetComponent<Image>()->shadowOffset = {4, -12};
                   },
                   true},
        ChangeCase{"TextRecoloured",
                   [](GameObject& card) {
                       // Unlike the Image's colour, a label's colour is part of its rendered
                       // picture, so the text is made again while the card is not.
                       card.GetComponentInChildren<Label>()->color = {1, 1, 0, 1};
                   },
                   false, 1e-3f, true},
        ChangeCase{"TextResized",
                   [](GameObject& card) { card.GetComponentInChildren<Label>()->fontSize = 30; }, false,
                   1e-3f, true},
        ChangeCase{"TextAligned",
                   [](GameObject& card) {
                       card.GetComponentInChildren<Label>()->alignment = HorizontalAlignment::Right;
                   },
                   false, 1e-3f, true},
        ChangeCase{"TextDestroyed", [](GameObject& card) { GameObject::Destroy(*card.FindChild("Text")); },
                   false},
        ChangeCase{"DeepInsideMaskRecoloured",
                   [](GameObject& card) {
                       // Neither watched version belongs to this box. Only the comparison with the
                       // fresh list can tell that its new colour got through, red going from 0xF0
                       // to 0.
                       card.Parent()->FindChild("Window/Inside")->GetComponent<Image>()->color = {0, 0, 0, 1};
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
