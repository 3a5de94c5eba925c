#include "play/jokers/MagnifierJokerBanner.hpp"

#include <algorithm>

#include "app/navigation/Navigator.hpp"
#include "dictionary/Words.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "play/score/detail/Text.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {
namespace {
std::string Upper(const std::string& text) {
    return LocalizationManager::ToUpper(text, LocalizationManager::GetSystemIsoLanguage(true));
}
}  // namespace

void MagnifierJokerBanner::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("ScrollViewContent", ScrollViewContent)
        .Field("SectionTemplate", SectionTemplate)
        .Field("WordTemplate", WordTemplate)
        .Field("SeparatorTemplate", SeparatorTemplate)
        .Field("CloseButton", CloseButton)
        .Field("Title", Title);
}

void MagnifierJokerBanner::Start() {
    if (auto* button = CloseButton.Get()) {
        close_ = button->onClick.Connect([] { Navigator::RemoveStates({GameState::MAGNIFIER_JOKER}); });
    }
}

std::vector<std::vector<std::string>> MagnifierJokerBanner::GroupByLength(const std::string& partialWord) {
    std::vector<std::string> words;
    for (std::string_view word : Words::GetPossibleWords(partialWord))
        words.emplace_back(word);
    // Stable: within a length the dictionary order stays.
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    std::vector<std::vector<std::string>> groups;
    for (auto& word : words) {
        if (groups.empty() || groups.back().front().size() != word.size())
            groups.emplace_back();
        groups.back().push_back(std::move(word));
    }
    return groups;
}

engine::Task<void> MagnifierJokerBanner::Populate(std::string partialWord) {
    return StartRoutine([this, partialWord]() -> engine::Task<void> {
        if (auto* title = Title.Get())
            title->SetText(detail::TranslateFormat("hint-joker.title-format", Upper(partialWord)));
        auto lookUp = [partialWord] { return GroupByLength(partialWord); };
        auto job = engine::RunOnWorker(lookUp);
        while (!job.IsCompleted())
            co_await engine::NextFrame();
        auto groups = job.Result();
        for (const auto& group : groups) {
            auto header =
                detail::TranslateFormat("hint-joker.section.word-length-format", group.front().size());
            AddEntry(SectionTemplate, Upper(header));
            co_await engine::NextFrame();
            for (const auto& word : group) {
                AddEntry(WordTemplate, word);
                co_await engine::NextFrame();
            }
            AddEntry(SeparatorTemplate, {});
        }
        AnalyticsService::TrackEvent("Joker Search");
    });
}

engine::GameObject* MagnifierJokerBanner::AddEntry(const engine::TemplateRef& entry,
                                                   const std::string& text) {
    auto* content = ScrollViewContent.Get();
    if (!content || entry.Empty())
        return nullptr;
    auto made = engine::SceneManager::Current().Instantiate(entry, content);
    if (!made) {
        engine::Log::Errorf("MagnifierJokerBanner: {}", made.Error());
        return nullptr;
    }
    auto* object = made.Value().Get();
    if (!text.empty()) {
        if (auto* label = object->GetComponentInChildren<engine::Label>(true))
            label->SetText(text);
    }
    return object;
}

void MagnifierJokerBanner::Cleanup() {
    auto* content = ScrollViewContent.Get();
    if (!content)
        return;
    for (size_t i = 0; i < content->ChildCount(); ++i)
        engine::GameObject::Destroy(content->Child(i));
}

}  // namespace quillrun
