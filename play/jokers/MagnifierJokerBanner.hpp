#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "dictionary/WordRange.hpp"
#include "engine/core/Event.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace quillrun {

// The hint list: every word a row's beginning can still become, grouped by length. The
// words are looked up on a worker thread and handed over without a copy; the list then
// grows by one line per frame. Only the lines in sight exist as objects: the banner places
// them itself and gives a row that scrolls out to the line that scrolls in, so a frame
// costs the same with ten lines or a million.
class MagnifierJokerBanner : public AInGameSingleton<MagnifierJokerBanner> {
public:
    engine::Ref<engine::GameObject> ScrollViewContent;
    engine::TemplateRef SectionTemplate;
    engine::TemplateRef WordTemplate;
    engine::TemplateRef SeparatorTemplate;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Label> Title;
    // Space around the entries and between them, in canvas units.
    float Padding = 24;
    float Spacing = 0;

    // Fills the list for this beginning; owned by the banner, so hiding it ends the filling.
    engine::Task<void> Populate(std::string partialWord);
    // Removes every entry of the list.
    void Cleanup();

    // The continuations of a beginning grouped by length, shortest first, each group in
    // dictionary order (safe on a worker thread).
    static std::vector<std::vector<std::string>> GroupByLength(const std::string& partialWord);

    // The same grouping as views into the dictionary's lists, which it keeps alive.
    struct Groups {
        struct Group {
            size_t length = 0;
            size_t first = 0;  // into words
            size_t count = 0;
        };
        WordRange range;
        std::vector<std::string_view> words;
        std::vector<Group> groups;
    };
    static std::shared_ptr<const Groups> LookUp(const std::string& partialWord);
    // Lines of the list so far (headers, words and separators) and the rows made for them.
    size_t LineCount() const { return revealed_; }
    size_t RowCount() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "MagnifierJokerBanner"; }

protected:
    // A start step of its own: the banner has nothing to initialise.
    void Start() override;
    void OnDisable() override { Cleanup(); }
    void Update() override { ShowEntriesInSight(); }

private:
    enum Kind { kSection, kWord, kSeparator, kKinds };
    struct Line {
        Kind kind = kWord;
        size_t group = 0;
        size_t word = 0;  // within the group
    };
    struct Row {
        engine::Ref<engine::GameObject> object;
        Kind kind = kWord;
        size_t line = 0;
        bool used = false;
    };

    // What stands at a line, and where it starts and ends below the content's top.
    Line LineAt(size_t line) const;
    float LineTop(size_t line) const;
    float LineHeight(Kind kind) const;
    // The line at a depth below the content's top (the last one below the end).
    size_t LineAtDepth(float depth) const;
    // Shows one more line of the list.
    void Reveal();
    // Gives the lines in sight a row each, reusing the rows of lines gone out of sight.
    void ShowEntriesInSight();
    // The lines [first, last) that overlap the viewport.
    std::pair<size_t, size_t> EntriesInSight() const;
    engine::GameObject* MakeRow(Kind kind);
    // Learns the height of each kind of line from its template, once.
    void MeasureRows();
    void Fill(Row& row, size_t line);
    const engine::TemplateRef& TemplateOf(Kind kind) const;

    engine::ScopedConnection close_;
    std::shared_ptr<const Groups> groups_;
    // The first line of each group (its header), and one past the last line.
    std::vector<size_t> groupLine_;
    std::vector<float> groupTop_;
    std::array<float, kKinds> heights_{};
    std::array<bool, kKinds> measured_{};
    std::vector<Row> rows_;
    size_t revealed_ = 0;
    std::pair<size_t, size_t> shown_{0, 0};
    bool dirty_ = false;
};

}  // namespace quillrun
