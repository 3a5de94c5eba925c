#pragma once

#include <string>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "engine/object/Object.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Task.hpp"

namespace quillrun {

class LetterCell;
class WordRow;

// The board: creates the rows of a game, serves the opening cards and answers
// board-wide questions. The rows are class-wide; the instance holds the row template.
class WordList : public AInGameSingleton<WordList> {
public:
    static constexpr float kRowSpacing = 30.0f;

    static std::vector<engine::Ref<WordRow>> WordRows;

    // Scene data: every row is made from it.
    engine::TemplateRef RowTemplate;

    static void CreateRows(int count, int wordSize);
    // Plays the card on offer into each row in turn.
    static engine::Task<void> ServeCards();
    static std::vector<WordRow*> Rows();
    static std::vector<std::string> GetWords();
    static std::vector<LetterCell*> GetInvalidLetters();
    static WordRow* GetRowWithValidWord();
    // The row's place on the board from the top, -1 when it is not one of the rows.
    static int IndexOf(const WordRow* row);

    static void Reset();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "WordList"; }

protected:
    void Update() override;

private:
    // Row spacing and height, and the list's vertical spacing, in the layout groups.
    void ApplyRowLayout(WordRow& row, float spacing, float height);
    void ApplyListSpacing(float spacing);
};

}  // namespace quillrun
