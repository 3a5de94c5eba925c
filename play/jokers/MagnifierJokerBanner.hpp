#pragma once

#include <string>
#include <vector>

#include "app/services/AInGameSingleton.hpp"
#include "engine/core/Event.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace quillrun {

// The hint list: every word a row's beginning can still become, grouped by length. The
// words are looked up on a worker thread; the list then grows by one line per frame. The
// banner stacks its entries itself and keeps only those in sight active, so a frame costs
// the same with ten lines or a hundred thousand.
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

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "MagnifierJokerBanner"; }

protected:
    // A start step of its own: the banner has nothing to initialise.
    void Start() override;
    void OnDisable() override { Cleanup(); }
    void Update() override { ShowEntriesInSight(); }

private:
    struct Entry {
        engine::Ref<engine::GameObject> object;
        float top = 0;
        float bottom = 0;
    };

    engine::GameObject* AddEntry(const engine::TemplateRef& entry, const std::string& text);
    // The entries [first, last) that overlap the viewport, by their place in the content.
    std::pair<size_t, size_t> EntriesInSight() const;
    void ShowEntriesInSight();

    engine::ScopedConnection close_;
    std::vector<Entry> entries_;
    std::pair<size_t, size_t> shown_{0, 0};
    float height_ = 0;
};

}  // namespace quillrun
