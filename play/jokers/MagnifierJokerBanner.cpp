/*
 * Lists the dictionary's words for a partial word, grouped by length, while keeping row objects
 * just for the lines in sight. Populate looks the words up on a worker, measures the templates,
 * builds groupLine_ and groupTop_ (each group's first line number and top depth), then reveals
 * line after line. LineAt, LineTop and LineAtDepth translate between lines and depths with those
 * tables. EntriesInSight picks the range to show, and ShowEntriesInSight fills it with hidden rows
 * before making new ones. Cleanup drops the list and its rows.
 */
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

// Uses its argument and the dictionary but no member of the component, because Populate runs it on
// a worker.
std::shared_ptr<const MagnifierJokerBanner::Groups> MagnifierJokerBanner::LookUp(
    const std::string& partialWord) {
    auto result = std::make_shared<Groups>();
    result->range = Words::GetPossibleWords(partialWord);
    // Two passes over the range: count each length, then drop each word into its place, so
    // within a length the dictionary order stays.
    std::vector<size_t> counts;
    for (std::string_view word : result->range) {
        if (word.size() >= counts.size())
            counts.resize(word.size() + 1);
        ++counts[word.size()];
    }
    std::vector<size_t> next(counts.size());
    size_t total = 0;
    // For cat, cart, car the counts are 2 for length 3 and 1 for length 4. The groups become {3,
    // 0, 2} and {4, 2, 1}, and the words end up as cat, car, cart.
    for (size_t length = 0; length < counts.size(); ++length) {
        if (counts[length] == 0)
            continue;
        result->groups.push_back({length, total, counts[length]});
        next[length] = total;
        total += counts[length];
    }
    result->words.resize(total);
    for (std::string_view word : result->range)
        result->words[next[word.size()]++] = word;
    return result;
}

// Does the same lookup on the calling thread and returns it as plain lists of strings.
std::vector<std::vector<std::string>> MagnifierJokerBanner::GroupByLength(const std::string& partialWord) {
    auto found = LookUp(partialWord);
    std::vector<std::vector<std::string>> groups;
    for (const auto& group : found->groups) {
        auto first = found->words.begin() + static_cast<std::ptrdiff_t>(group.first);
        groups.emplace_back(first, first + static_cast<std::ptrdiff_t>(group.count));
    }
    return groups;
}

engine::Task<void> MagnifierJokerBanner::Populate(std::string partialWord) {
    return StartRoutine([this, partialWord]() -> engine::Task<void> {
        if (auto* title = Title.Get())
            title->SetText(detail::TranslateFormat("hint-joker.title-format", Upper(partialWord)));
        auto job = engine::RunOnWorker([partialWord] { return LookUp(partialWord); });
        // The job is polled once a frame, so the game keeps running during the lookup.
        while (!job.IsCompleted())
            co_await engine::NextFrame();
        // A shared pointer: the worker's lists are handed over, not copied.
        groups_ = job.Result();
        // A group takes its words plus a header and a separator. Groups of 2 and 1 words give {0,
        // 4, 7}; the last entry is the total number of lines.
        groupLine_.assign(1, 0);
        for (const auto& group : groups_->groups)
            groupLine_.push_back(groupLine_.back() + group.count + 2);
        // The heights are needed for groupTop_ just below. With no words found, no template is
        // copied.
        if (!groups_->groups.empty())
            MeasureRows();
        // Has one entry more than there are groups, the last being the bottom of the list. With
        // header 40, separator 10, words 30 and spacing 5, a group of 2 words is 40 + 10 + 60 + 20
        // = 130 high.
        groupTop_.assign(1, Padding);
        for (const auto& group : groups_->groups) {
            float height = LineHeight(kSection) + LineHeight(kSeparator) +
                           static_cast<float>(group.count) * LineHeight(kWord) +
                           static_cast<float>(group.count + 2) * Spacing;
            groupTop_.push_back(groupTop_.back() + height);
        }
        for (const auto& group : groups_->groups) {
            Reveal();  // the header
            co_await engine::NextFrame();
            for (size_t i = 0; i < group.count; ++i) {
                Reveal();
                co_await engine::NextFrame();
            }
            // No frame is awaited here, so a separator appears together with the next group's
            // header.
            Reveal();  // the separator
        }
        AnalyticsService::TrackEvent("Joker Search");
    });
}

const engine::TemplateRef& MagnifierJokerBanner::TemplateOf(Kind kind) const {
    return kind == kSection ? SectionTemplate : kind == kWord ? WordTemplate : SeparatorTemplate;
}

engine::GameObject* MagnifierJokerBanner::MakeRow(Kind kind) {
    auto* content = ScrollViewContent.Get();
    const auto& entry = TemplateOf(kind);
    // Returns null for a missing content or template, as for a failed copy below; callers have to
    // check.
    if (!content || entry.Empty())
        return nullptr;
    auto made = engine::SceneManager::Current().Instantiate(entry, content);
    if (!made) {
        engine::Log::Errorf("MagnifierJokerBanner: {}", made.Error());
        return nullptr;
    }
    auto* object = made.Value().Get();
    auto& t = object->transform();
    // Stretches the row across the content's width and hangs it from the top edge. Fill relies on
    // this: its width of -2 * Padding is a margin, and -LineTop is a depth below the top.
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 1};
    return object;
}

void MagnifierJokerBanner::MeasureRows() {
    for (int kind = 0; kind < kKinds; ++kind) {
        if (measured_[kind])
            continue;
        // Set before the attempt, so a template that can't be copied is not tried again here.
        measured_[kind] = true;
        // A throwaway copy: only the lines in sight get rows of their own.
        if (auto* probe = MakeRow(static_cast<Kind>(kind))) {
            heights_[kind] = probe->transform().size.y;
            probe->SetActive(false);
            engine::GameObject::Destroy(*probe);
        }
    }
}

float MagnifierJokerBanner::LineHeight(Kind kind) const {
    return heights_[kind];
}

MagnifierJokerBanner::Line MagnifierJokerBanner::LineAt(size_t line) const {
    auto after = std::upper_bound(groupLine_.begin(), groupLine_.end(), line);
    size_t group = static_cast<size_t>(after - groupLine_.begin()) - 1;
    size_t offset = line - groupLine_[group];
    if (offset == 0)
        return {kSection, group, 0};
    if (offset == groups_->groups[group].count + 1)
        return {kSeparator, group, 0};
    return {kWord, group, offset - 1};
}

float MagnifierJokerBanner::LineTop(size_t line) const {
    // A line past the end gives the bottom of the list, which Reveal needs once the last line is
    // out.
    if (groupLine_.size() < 2 || line >= groupLine_.back())
        return groupTop_.empty() ? Padding : groupTop_.back();
    Line at = LineAt(line);
    float top = groupTop_[at.group];
    if (at.kind == kSection)
        return top;
    top += LineHeight(kSection) + Spacing;
    // With the heights above and Padding 20, the second word of the first group is at 20 + 40 + 5
    // + 35 = 100.
    if (at.kind == kWord)
        return top + static_cast<float>(at.word) * (LineHeight(kWord) + Spacing);
    return top + static_cast<float>(groups_->groups[at.group].count) * (LineHeight(kWord) + Spacing);
}

size_t MagnifierJokerBanner::LineAtDepth(float depth) const {
    if (groupLine_.size() < 2)
        return 0;
    // The last entry is left out of the search because it is the list's bottom, not a group;
    // greater depths then fall into the last group.
    auto after = std::upper_bound(groupTop_.begin(), groupTop_.end() - 1, depth);
    if (after == groupTop_.begin())
        return 0;
    size_t group = static_cast<size_t>(after - groupTop_.begin()) - 1;
    float offset = depth - groupTop_[group] - LineHeight(kSection) - Spacing;
    size_t first = groupLine_[group];
    if (offset < 0)
        return first;
    const size_t count = groups_->groups[group].count;
    float step = LineHeight(kWord) + Spacing;
    // Dividing by a step of 0 is avoided. For 2 words and a step of 35, an offset of 80 gives 2,
    // which is the separator's line, and min keeps anything deeper there too.
    size_t word = step > 0 ? static_cast<size_t>(offset / step) : count;
    return first + 1 + std::min(word, count);
}

void MagnifierJokerBanner::Reveal() {
    ++revealed_;
    // The top of the first line still hidden is the bottom of those revealed, so the scroll area
    // grows with the list.
    if (auto* content = ScrollViewContent.Get())
        content->transform().SetSizeWithCurrentAnchors(1, LineTop(revealed_) + Padding);
    // Forces a refresh even when the range in sight comes out the same.
    dirty_ = true;
    ShowEntriesInSight();
}

size_t MagnifierJokerBanner::RowCount() const {
    size_t alive = 0;
    for (const auto& row : rows_)
        alive += row.object.IsAlive();
    return alive;
}

// Gives a half-open range of revealed lines. Without a viewport all revealed lines count as in
// sight.
std::pair<size_t, size_t> MagnifierJokerBanner::EntriesInSight() const {
    auto* content = ScrollViewContent.Get();
    auto* viewport = content ? content->Parent() : nullptr;
    if (!viewport || revealed_ == 0)
        return {0, revealed_};
    // The content hangs from the viewport's top: scrolled down, it moves up.
    float from = content->transform().AnchoredPosition().y;
    float to = from + viewport->transform().size.y;
    size_t first = LineAtDepth(from);
    // LineAt needs an existing line, and first can lie beyond what is revealed so far.
    Line at = LineAt(std::min(first, revealed_ - 1));
    // The view's top can fall into the spacing under a line, which is then already out of sight.
    if (first < revealed_ && LineTop(first) + LineHeight(at.kind) < from)
        ++first;
    size_t last = LineAtDepth(to) + 1;
    return {std::min(first, revealed_), std::min(last, revealed_)};
}

// Expects a live row made from the template of this line's kind; separators get no text.
void MagnifierJokerBanner::Fill(Row& row, size_t line) {
    auto* object = row.object.Get();
    Line at = LineAt(line);
    const auto& group = groups_->groups[at.group];
    if (at.kind != kSeparator) {
        auto text =
            at.kind == kSection
                ? Upper(detail::TranslateFormat("hint-joker.section.word-length-format", group.length))
                : std::string(groups_->words[group.first + at.word]);
        if (auto* label = object->GetComponentInChildren<engine::Label>(true))
            label->SetText(std::move(text));
    }
    auto& t = object->transform();
    t.SetSizeDelta({-2 * Padding, LineHeight(at.kind)});
    t.SetAnchoredPosition({0, -LineTop(line)});
    row.line = line;
    row.used = true;
    object->SetActive(true);
}

void MagnifierJokerBanner::ShowEntriesInSight() {
    if (!groups_)
        return;
    auto inSight = EntriesInSight();
    if (inSight == shown_ && !dirty_)
        return;
    dirty_ = false;
    // The loops below use each row's object without a check, so dead ones have to go first.
    std::erase_if(rows_, [](const Row& row) { return !row.object.IsAlive(); });
    for (auto& row : rows_) {
        if (row.used && (row.line < inSight.first || row.line >= inSight.second)) {
            row.used = false;
            row.object->SetActive(false);
        }
    }
    for (size_t line = inSight.first; line < inSight.second; ++line) {
        if (std::any_of(rows_.begin(), rows_.end(),
                        [line](const Row& r) { return r.used && r.line == line; }))
            continue;
        Kind kind = LineAt(line).kind;
        auto spare = std::find_if(rows_.begin(), rows_.end(),
                                  [kind](const Row& r) { return !r.used && r.kind == kind; });
        if (spare == rows_.end()) {
            auto* made = MakeRow(kind);
            if (!made)
                continue;
            rows_.push_back({engine::Ref<engine::GameObject>(made), kind, line, false});
            // push_back may move the rows in memory, so the iterator is taken anew.
            spare = rows_.end() - 1;
        }
        Fill(*spare, line);
    }
    // Rows stand in the content in the order of their lines, the spare ones after them.
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        // Two spare rows compare as equal, which keeps the ordering valid and leaves them in their
        // earlier order.
        return a.used != b.used ? a.used : a.used && a.line < b.line;
    });
    int place = 0;
    for (const auto& row : rows_) {
        auto* object = row.object.Get();
        // Places are settled from the front, and rows already in place are not touched.
        if (object->SiblingIndex() != place)
            object->SetSiblingIndex(place);
        ++place;
    }
    shown_ = inSight;
}

// The measured heights are kept, since they depend on the templates and not on the words; the next
// Populate needs no new probes.
void MagnifierJokerBanner::Cleanup() {
    // Without groups ShowEntriesInSight returns at once, so it never reads the cleared tables.
    groups_.reset();
    groupLine_.clear();
    groupTop_.clear();
    rows_.clear();
    revealed_ = 0;
    shown_ = {0, 0};
    dirty_ = false;
    auto* content = ScrollViewContent.Get();
    if (!content)
        return;
    for (size_t i = 0; i < content->ChildCount(); ++i)
        engine::GameObject::Destroy(content->Child(i));
    content->transform().SetSizeWithCurrentAnchors(1, 0);
}

}  // namespace quillrun
