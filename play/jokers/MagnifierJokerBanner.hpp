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
// words are looked up on a worker thread; the list then grows by one line per frame, so
// no frame of the main thread carries more than one line.
class MagnifierJokerBanner : public AInGameSingleton<MagnifierJokerBanner> {
public:
    engine::Ref<engine::GameObject> ScrollViewContent;
    engine::TemplateRef SectionTemplate;
    engine::TemplateRef WordTemplate;
    engine::TemplateRef SeparatorTemplate;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Label> Title;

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

private:
    engine::GameObject* AddEntry(const engine::TemplateRef& entry, const std::string& text);
    engine::ScopedConnection close_;
};

}  // namespace quillrun
