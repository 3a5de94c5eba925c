/*
 * Builds and lays out the board's rows and answers questions that span them. CreateRows resets the
 * row states of both the session and the shown state, then makes one WordRow per state, so a row's
 * index in WordRows is also the index of its state. The rows are static and held by handle, while
 * the instance supplies the template and the layout group. Update then narrows the board when its
 * rows are too wide.
 */
#include "play/WordList.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "play/GameManager.hpp"
#include "play/GameUIScale.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/WordRow.hpp"
#include "play/score/RowCurrentScore.hpp"

namespace quillrun {

std::vector<engine::Ref<WordRow>> WordList::WordRows;

void WordList::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("RowTemplate", RowTemplate);
}

void WordList::Reset() {
    WordRows.clear();
}

// Skips handles whose row has been destroyed, so callers need no null checks.
std::vector<WordRow*> WordList::Rows() {
    std::vector<WordRow*> rows;
    for (const auto& row : WordRows) {
        if (auto* r = row.Get())
            rows.push_back(r);
    }
    return rows;
}

void WordList::CreateRows(int count, int wordSize) {
    for (auto* row : Rows())
        engine::GameObject::Destroy(row->gameObject());
    WordRows.clear();
    // The board's rows are the session's rows: a new board starts them empty.
    GameManager::Session().Data().rows.assign(static_cast<size_t>(std::max(count, 0)), rules::RowState{});
    // The shown rows must match the session's in number, because a WordRow looks up its state
    // there by its board index.
    GameManager::Shown().rows = GameManager::Session().Data().rows;
    WordList* list = Instance();
    if (!list) {
        engine::Log::Error("WordList: no board in the scene to create rows on");
        return;
    }
    float slotWidth = GameUIScale::SlotTemplateWidth();
    float s = GameUIScale::GetLetterScale().x;
    for (int i = 0; i < count; ++i) {
        auto made = engine::SceneManager::Current().Instantiate(list->RowTemplate, &list->gameObject());
        engine::GameObject* object = made ? made.Value().Get() : nullptr;
        auto* row = object ? object->GetComponent<WordRow>() : nullptr;
        if (!row) {
            engine::Log::Errorf("WordList: row template {} gives no WordRow", list->RowTemplate.name);
            return;
        }
        row->Init(wordSize);
        // With a slot width of 100 and a scale of 0.8, the spacing is 82.4 - 103 = -20.6, which
        // draws the slots together, and the row height is 72. At scale 1 the spacing is 0 and the
        // height 90.
        list->ApplyRowLayout(*row, (slotWidth + 3) * s - (slotWidth + 3), s * 90);
        WordRows.emplace_back(row);
    }
    // Slots stand out of their rows (slot height against row height); the points badge of a
    // row sits over its cards, so rows leave its height free between them.
    float overhang = slotWidth * s - s * 90;
    list->ApplyListSpacing(std::max(kRowSpacing, overhang + RowCurrentScore::kRoom));
}

engine::Task<void> WordList::ServeCards() {
    // Loops over a copy, because WordRows may change during the waits and that would invalidate
    // the iterators. The card on offer is read afresh for each row, and serving stops when there
    // is none.
    for (const auto& rowRef : std::vector<engine::Ref<WordRow>>(WordRows)) {
        engine::Ref<LetterCell> card = LetterSpawn::CurrentLetter;
        if (!card || !rowRef)
            co_return;
        co_await card->GoTo(rowRef);
    }
}

std::vector<std::string> WordList::GetWords() {
    std::vector<std::string> words;
    for (auto* row : Rows())
        words.push_back(row->GetWord());
    return words;
}

std::vector<LetterCell*> WordList::GetInvalidLetters() {
    std::vector<LetterCell*> invalid;
    for (auto* row : Rows()) {
        for (auto* letter : row->GetLetters()) {
            if (letter->State == LetterState::WRONG)
                invalid.push_back(letter);
        }
    }
    return invalid;
}

// Counts places in WordRows itself, dead handles included, so the index stays in step with the
// session's rows. A null row gives -1.
int WordList::IndexOf(const WordRow* row) {
    for (size_t i = 0; i < WordRows.size(); ++i) {
        if (row && WordRows[i].Get() == row)
            return static_cast<int>(i);
    }
    return -1;
}

WordRow* WordList::GetRowWithValidWord() {
    for (auto* row : Rows()) {
        if (row->HasValidWord())
            return row;
    }
    return nullptr;
}

void WordList::ApplyRowLayout(WordRow& row, float spacing, float height) {
    if (auto* layout = row.gameObject().GetComponent<engine::HorizontalLayoutGroup>())
        layout->spacing = spacing;
    row.gameObject().transform().SetSizeWithCurrentAnchors(1, height);
}

void WordList::ApplyListSpacing(float spacing) {
    if (auto* layout = gameObject().GetComponent<engine::VerticalLayoutGroup>())
        layout->spacing = spacing;
}

void WordList::Update() {
    // A row wider than the board shrinks the board sideways until it fits.
    auto rows = Rows();
    if (rows.empty())
        return;
    auto* firstLayout = rows.front()->gameObject().GetComponent<engine::HorizontalLayoutGroup>();
    float W = firstLayout ? firstLayout->PreferredSize().x : rows.front()->transform().size.x;
    float L = transform().size.x;
    // The scale is 1 minus the excess share: for a board of 1000 and a row of 1100 it is (1000 -
    // 100) / 1000 = 0.9, which brings the row to 990. The L > 0 test avoids dividing by zero
    // before the board has a size.
    if (W > L && L > 0)
        transform().localScale = {(L - (W - L)) / L, 1};
}

}  // namespace quillrun
