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
        .Field("Title", Title)
        .Field("Padding", Padding)
        .Field("Spacing", Spacing);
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
    if (entries_.empty())
        height_ = Padding;
    auto& t = object->transform();
    float height = t.size.y;
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 1};
    t.SetSizeDelta({-2 * Padding, height});
    t.SetAnchoredPosition({0, -height_});
    entries_.push_back({engine::Ref<engine::GameObject>(object), height_, height_ + height});
    height_ += height + Spacing;
    content->transform().SetSizeWithCurrentAnchors(1, height_ + Padding);
    // Out of sight, a new entry waits inactive until the list is scrolled to it.
    auto inSight = EntriesInSight();
    size_t index = entries_.size() - 1;
    bool visible = index >= inSight.first && index < inSight.second;
    object->SetActive(visible);
    if (visible)
        shown_ = inSight;
    return object;
}

std::pair<size_t, size_t> MagnifierJokerBanner::EntriesInSight() const {
    auto* content = ScrollViewContent.Get();
    auto* viewport = content ? content->Parent() : nullptr;
    if (!viewport)
        return {0, entries_.size()};
    // The content hangs from the viewport's top: scrolled down, it moves up.
    float from = content->transform().AnchoredPosition().y;
    float to = from + viewport->transform().size.y;
    auto first = std::partition_point(entries_.begin(), entries_.end(),
                                      [from](const Entry& e) { return e.bottom < from; });
    auto last = std::partition_point(first, entries_.end(), [to](const Entry& e) { return e.top <= to; });
    return {static_cast<size_t>(first - entries_.begin()), static_cast<size_t>(last - entries_.begin())};
}

void MagnifierJokerBanner::ShowEntriesInSight() {
    auto inSight = EntriesInSight();
    if (inSight == shown_)
        return;
    auto show = [this](size_t from, size_t to, bool active) {
        for (size_t i = from; i < to && i < entries_.size(); ++i) {
            if (auto* object = entries_[i].object.Get())
                object->SetActive(active);
        }
    };
    show(shown_.first, shown_.second, false);
    show(inSight.first, inSight.second, true);
    shown_ = inSight;
}

void MagnifierJokerBanner::Cleanup() {
    entries_.clear();
    shown_ = {0, 0};
    height_ = Padding;
    auto* content = ScrollViewContent.Get();
    if (!content)
        return;
    for (size_t i = 0; i < content->ChildCount(); ++i)
        engine::GameObject::Destroy(content->Child(i));
    content->transform().SetSizeWithCurrentAnchors(1, 0);
}

}  // namespace quillrun
