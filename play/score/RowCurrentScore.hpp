#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Label;
}

namespace quillrun {

class WordRow;

// The points of a row's word, beside the right edge of its last card; shown only while
// the row holds a valid word.
class RowCurrentScore : public engine::Component {
public:
    // Between the top of the cards and the badge.
    static constexpr float kGap = 8.0f;
    // The height rows leave between them for the badge (WordList spaces its rows by it).
    static constexpr float kRoom = 50.0f + 2 * kGap;
    // Left and right of the points inside the badge.
    static constexpr float kPadding = 14.0f;
    // The row it belongs to; its parent row when the layout names none.
    engine::Ref<WordRow> Row;
    engine::Ref<engine::Label> ScoreLabel;
    // What is shown and hidden with the label (the label's own element by default).
    engine::Ref<engine::GameObject> Badge;

    bool IsShown() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "RowCurrentScore"; }

protected:
    void Start() override;

private:
    void Show(bool shown);
    void OnLetterAttached(WordRow* row);

    float baseWidth_ = -1;
    engine::ScopedConnection attached_;
    engine::ScopedConnection cashing_;
};

}  // namespace quillrun
