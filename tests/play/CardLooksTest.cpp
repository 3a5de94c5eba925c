/*
 * Renders cards and measures the picture, so that a change of artwork or layout which makes two
 * cards hard to tell apart fails a test. The first test lays out one card per look, captures a
 * single frame, and compares the middle of each card with the others as seen under four kinds of
 * vision. The second puts multiplier cards into slots of a real board and checks by geometry that
 * the factor's text does not cover the card's corner mark. Both can save a screenshot when an
 * environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Label.hpp"
#include "play/LetterSlot.hpp"
#include "play/WordRow.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/ModifierCell.hpp"
#include "tests/engine/render/PixelProbe.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// Every look a card can have must stay apart from every other for players who do not see
// some colours: the board is rendered, each card's pixels are passed through a simulation
// of the three kinds of dichromacy (Machado, Oliveira and Fernandes, 2009, full severity),
// and every pair of looks must still differ by a clear amount. (A played regular card looks
// as it did on offer; the chosen card is told by its ring and size.)
struct Look {
    const char* name;
    const char* cardTemplate;
    CardType kind;
    bool onBoard;  // the look after the card was played
    bool wrong;
};

// The order fixes each card's place in the grid and, by the same index, its name in a failure. Ten
// looks make 45 pairs, so the four visions give 180 comparisons.
constexpr Look kLooks[] = {
    {"regular", "LetterCard", CardType::REGULAR, false, false},
    {"wrong", "LetterCard", CardType::REGULAR, true, true},
    {"double", "ModifierCard", CardType::DOUBLE, false, false},
    {"triple", "ModifierCard", CardType::TRIPLE, false, false},
    {"more-cards", "ModifierCard", CardType::MORE_CARDS, false, false},
    {"mystery", "ModifierCard", CardType::MYSTERY, false, false},
    {"bomb", "ModifierCard", CardType::BOMB, false, false},
    {"double-played", "ModifierCard", CardType::DOUBLE, true, false},
    {"triple-played", "ModifierCard", CardType::TRIPLE, true, false},
    {"more-cards-played", "ModifierCard", CardType::MORE_CARDS, true, false},
};

using Matrix = std::array<std::array<float, 3>, 3>;
// Each row of the matrix gives one output channel from linear red, green and blue. The rows sum to
// 1, within rounding, so greys stay grey and only hues shift.
struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};

// Undoes the sRGB curve, because the matrices mix amounts of light and not stored values: a stored
// 0.5 is about 0.21 of full light.
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToSrgb(float c) {
    // The matrices can leave the range: under protanopia pure green gives a red of 1.05 and pure
    // red a slightly negative blue. Both are brought back before the curve is applied.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

using Pixels = std::vector<std::array<float, 3>>;
// Less than the spacing of the cards, 260 across and 300 down, so two crops never share a pixel.
constexpr int kCrop = 150;  // the card's middle, canvas pixels

Pixels Seen(SDL_Surface* frame, engine::Vec2 centre, const Matrix& m) {
    Pixels out;
    const int x0 = static_cast<int>(centre.x) - kCrop / 2;
    // The canvas counts y upwards and the frame downwards, so the centre is flipped within the
    // height of 1920: a card at y 1700 has its crop start at 1920 - 1700 - 75 = 145.
    const int y0 = 1920 - static_cast<int>(centre.y) - kCrop / 2;
    for (int y = y0; y < y0 + kCrop; ++y) {
        for (int x = x0; x < x0 + kCrop; ++x) {
            engine::Color c = engine::PixelAt(frame, x, y);
            const float lin[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
            std::array<float, 3> s{};
            for (int i = 0; i < 3; ++i)
                s[static_cast<size_t>(i)] =
                    ToSrgb(m[static_cast<size_t>(i)][0] * lin[0] + m[static_cast<size_t>(i)][1] * lin[1] +
                           m[static_cast<size_t>(i)][2] * lin[2]);
            out.push_back(s);
        }
    }
    return out;
}

// The mean distance between two crops, 0 (the same) to about 1.7 (black against white).
float Difference(const Pixels& a, const Pixels& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const float dr = a[i][0] - b[i][0], dg = a[i][1] - b[i][1], db = a[i][2] - b[i][2];
        sum += std::sqrt(dr * dr + dg * dg + db * db);
    }
    return static_cast<float>(sum / static_cast<double>(a.size()));
}

class CardLooksTest : public PlayFixture {};

TEST_F(CardLooksTest, EveryPairOfLooksStaysApartForEveryKindOfColourVision) {
    // The generated card pictures are in a folder of their own, which has to be among the roots
    // before the board and the cards are loaded.
    auto roots = engine::Resources::Roots();
    roots.push_back(QUILLRUN_GENERATED_RESOURCES);
    engine::Resources::SetRoots(roots);
    host_.GetScreen().SetBackend(engine::Renderer::Backend::Software);
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    auto* canvas = engine::World::Current().FindPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    // The board itself stays out of the picture: only the cards are compared.
    if (auto* board = canvas->FindChild("Board"))
        board->SetActive(false);
    std::vector<engine::Vec2> centres;
    for (size_t i = 0; i < std::size(kLooks); ++i) {
        const Look& look = kLooks[i];
        auto made = engine::SceneManager::Current().Instantiate(look.cardTemplate, canvas);
        ASSERT_TRUE(made) << made.Error();
        auto& object = *made.Value().Get();
        const engine::Vec2 at{150.0f + static_cast<float>(i % 4) * 260.0f,
                              1700.0f - static_cast<float>(i / 4) * 300.0f};
        object.transform().SetWorldPosition(at);
        object.transform().localScale = {LetterDragNDrop::INITIAL_SCALE, LetterDragNDrop::INITIAL_SCALE};
        centres.push_back(at);
        // One step lets the new card's components start before their letter and kind are changed.
        host_.Step();
        auto* cell = object.GetComponent<LetterCell>();
        ASSERT_NE(cell, nullptr);
        cell->SetCharacter('A');
        // A regular card has no such component, so its kind and onBoard change nothing. For the
        // others the kind is set first and the played style put on top of it, as in a game.
        if (auto* modifier = object.GetComponent<ModifierCell>()) {
            modifier->SetModifierType(look.kind);
            if (look.onBoard)
                modifier->ApplyStyleAfterDrop();
        }
        if (look.wrong)
            cell->SetWrong();
    }
    host_.RunFor(600ms);  // letters settle on their wheels
    if (const char* folder = std::getenv("QUILLRUN_SHOTS"))
        host_.GetScreen().SaveScreenshot(std::string(folder) + "/card-looks.png");
    engine::SurfacePtr frame(host_.GetScreen().Capture());
    ASSERT_NE(frame, nullptr);
    // A mean over the whole crop, so a small mark must differ strongly to count: one that covers a
    // tenth of the crop and differs by 0.6 gives 0.06 and just passes.
    constexpr float kApart = 0.05f;
    for (const Vision& vision : kVisions) {
        std::vector<Pixels> seen;
        for (const auto& centre : centres)
            seen.push_back(Seen(frame.get(), centre, vision.m));
        for (size_t a = 0; a < seen.size(); ++a) {
            // Starting after a takes each pair once and never compares a card with itself.
            for (size_t b = a + 1; b < seen.size(); ++b) {
                EXPECT_GT(Difference(seen[a], seen[b]), kApart)
                    << vision.name << ": " << kLooks[a].name << " and " << kLooks[b].name << " look alike";
            }
        }
    }
}

// On the board a multiplier card's slot names its factor ("X2") in a corner of the card, clear
// of the corner mark its picture draws (top right: x 58-94, y 6-42 of 100, y down).
TEST_F(CardLooksTest, TheFactorOfAPlayedMultiplierStaysClearOfItsCornerMark) {
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    StartGame("CDHA");
    for (const auto& [kind, text] : {std::pair{CardType::DOUBLE, "X2"}, std::pair{CardType::TRIPLE, "X3"}}) {
        // The two cards go to different rows, so the second does not meet the slot filled by the
        // first.
        auto* slot = Row(static_cast<int>(kind == CardType::DOUBLE ? 1 : 2))->NextSlot();
        ASSERT_NE(slot, nullptr);
        auto made = engine::SceneManager::Current().Instantiate("ModifierCard", &slot->gameObject());
        ASSERT_TRUE(made) << made.Error();
        auto* card = made.Value()->GetComponent<ModifierCell>();
        card->SetCharacter('A');
        card->SetModifierType(kind);
        card->ApplyStyleAfterDrop();
        // The card is put into the slot by hand instead of being dropped; the time run afterwards
        // lets the slot write its factor before the label is read.
        slot->Letter = card;
        host_.RunFor(300ms);
        auto* label = slot->Score.Get();
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->Text(), text);
        const engine::Rect face = made.Value()->FindChild("Badge")->transform().WorldRect();
        const float unit = face.w / 100.0f;
        // The mark's numbers count y from the top of the face, while world y grows upwards, so its
        // lower edge is 42 units below the face's top. The side is 94 - 58 = 36 units.
        const engine::Rect mark{face.x + 58 * unit, face.y + face.h - 42 * unit, 36 * unit, 36 * unit};
        // The label's rectangle can be larger than its text, so the text's own size is taken,
        // brought to world scale, and centred in that rectangle.
        const engine::Vec2 need = label->PreferredSize(0) * label->transform().LossyScale().x;
        const engine::Rect box = label->transform().WorldRect();
        const engine::Rect textBox{box.x + (box.w - need.x) / 2, box.y + (box.h - need.y) / 2, need.x, need.y};
        // Two boxes are apart if one lies wholly left of, right of, below or above the other;
        // boxes that just touch count as apart.
        const bool apart = textBox.x + textBox.w <= mark.x || mark.x + mark.w <= textBox.x ||
                           textBox.y + textBox.h <= mark.y || mark.y + mark.h <= textBox.y;
        EXPECT_TRUE(apart) << text << " at " << textBox.x << "," << textBox.y << " " << textBox.w << "x" << textBox.h
                           << ", mark at " << mark.x << "," << mark.y << " " << mark.w;
    }
    if (const char* folder = std::getenv("QUILLRUN_SHOTS"))
        host_.GetScreen().SaveScreenshot(std::string(folder) + "/multiplier-factors.png");
}

}  // namespace
}  // namespace quillrun::testing
