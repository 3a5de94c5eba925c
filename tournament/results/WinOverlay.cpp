/*
 * Fills the results screen each time it is enabled. OnEnable starts Open, a task that hides the
 * recap and buttons, clears old lines, waits, and then follows the tournament or the solo path. In
 * solo play SoloLines decides what is shown and paid, and AddSoloLine shows each line and waits
 * for its coins before the next one starts. In a tournament the ranking part is a function set
 * from outside through TournamentResults. As the screen can go away during a wait, Open tests self
 * before using it again. Both paths end in OnWinRewarded.
 */
#include "tournament/results/WinOverlay.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "catalogue/LevelDescriptor.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/LetterSpawn.hpp"
#include "presentation/effects/FadeInScript.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {
// The separator is left out while the text is still empty, so "CAT" and "DOG" give "CAT-DOG" and
// no words give empty text.
std::string Join(const std::vector<std::string>& words, const std::string& separator) {
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : separator) + word;
    return text;
}

// "N words" in the player's language. Until the translations carry the plural rules of
// each language, the two forms these languages need: French and Brazilian Portuguese say
// "0 mot" as they say "1 mot".
std::string WordCount(size_t count) {
    const std::string language = LocalizationManager::GetSystemIsoLanguage(true);
    // Any code starting with "fr" counts, but Portuguese only as "pt" or "pt-BR": for 0 words
    // "pt-PT" takes the plural form.
    const bool zeroIsOne = language.starts_with("fr") || language == "pt-BR" || language == "pt";
    const bool one = count == 1 || (count == 0 && zeroIsOne);
    const std::string format = LocalizationManager::GetString(one ? "level-completed.word-count.one"
                                                                  : "level-completed.word-count.other");
    // The translation is the format string, known only at run time, hence fmt::runtime. fmt throws
    // if it is malformed or asks for more than the one argument.
    return fmt::format(fmt::runtime(format), count);
}
}  // namespace

// Created at the first call, so handlers can be added before any results screen exists; one event
// serves all of them.
engine::Event<const std::vector<engine::Ref<ScoreItem>>&>& WinOverlay::OnWinRewarded() {
    static engine::Event<const std::vector<engine::Ref<ScoreItem>>&> event;
    return event;
}

// Empty until a function is set, which Open tests for. The function gets the list of lines by
// reference, so what it adds is part of what OnWinRewarded passes on.
std::function<engine::Task<void>(WinOverlay&, std::vector<engine::Ref<ScoreItem>>&)>&
WinOverlay::TournamentResults() {
    static std::function<engine::Task<void>(WinOverlay&, std::vector<engine::Ref<ScoreItem>>&)> results;
    return results;
}

std::function<bool()>& WinOverlay::TutorialRevealsFirstLevel() {
    static std::function<bool()> reveals;
    return reveals;
}

void WinOverlay::Fields(engine::FieldVisitor& v) {
    v.Field("ScoreItemsContainer", ScoreItemsContainer)
        .Field("BottomBanner", BottomBanner)
        .Field("WordsRecap", WordsRecap)
        .Field("Trophy", Trophy)
        .Field("Tittle", Tittle)
        .Field("SoloScoreItemTemplate", SoloScoreItemTemplate)
        .Field("TournamentScoreItemTemplate", TournamentScoreItemTemplate)
        .Field("WordRecapTemplate", WordRecapTemplate)
        .Field("RankingTemplate", RankingTemplate)
        .Field("WordCountLabel", WordCountLabel)
        .Field("WordsListLabel", WordsListLabel);
}

// The order is fixed by kLevelRewardLine, kCardsLeftLine and kScoreBonusLine. With a target of
// 500, a score of 760, a reward of 20 and 3 cards left, the lines read 760, +20, +20, +3 and +2.
std::vector<WinOverlay::Line> WinOverlay::SoloLines(const LevelDescriptor& level, int score, int cardsLeft) {
    using Type = ScoreItem::IconType;
    std::vector<Line> lines;
    // The description is the finished text, not a translation key, and the reward of 0 makes
    // AddSoloLine skip the coins.
    lines.push_back(
        {Type::TARGET, std::to_string(score), "\u2265" + std::to_string(level.TargetScore), false, 0});
    // Both payments of the level's reward show: the one made at the win, then this screen's.
    lines.push_back({Type::COIN, "+" + std::to_string(level.CoinReward), "level-completed.level-reward", true,
                     level.CoinReward, true});
    lines.push_back({Type::COIN, "+" + std::to_string(level.CoinReward), "level-completed.level-completed",
                     true, level.CoinReward});
    // One coin for each card left. The line is added even for 0 cards, so the bonus line keeps its
    // place.
    lines.push_back({Type::COIN, "+" + std::to_string(cardsLeft),
                     "level-completed.remaining-cards-bonus.plural", true, cardsLeft});
    // The fraction of a hundred points is dropped; the first level always shows the line.
    int bonus = (score - level.TargetScore) / 100;
    // The bonus comes last, so leaving it out moves no other line. On the first level it may read
    // "+0", which pays nothing.
    if (bonus > 0 || level.Index == 0)
        lines.push_back(
            {Type::COIN, "+" + std::to_string(bonus), "level-completed.score-bonus", true, bonus});
    return lines;
}

// An unset object, or one without a Label, is passed over silently.
void WinOverlay::SetText(const engine::Ref<engine::GameObject>& object, const std::string& text) {
    if (auto* label = object ? object->GetComponent<engine::Label>() : nullptr)
        label->SetText(text);
}

void WinOverlay::OnEnable() {
    // Not a routine of the screen: leaving it early must not stop the coins being paid.
    (void)engine::LaunchUnowned(
        [self = engine::Ref<WinOverlay>(this)]() -> engine::Task<void> { co_await Open(self); });
}

// Returns null when there is no container, when the template cannot be instantiated, or when the
// new object has no ScoreItem; only the second case is logged.
ScoreItem* WinOverlay::AddLine(const engine::TemplateRef& which) {
    if (!ScoreItemsContainer)
        return nullptr;
    auto made = engine::SceneManager::Current().Instantiate(which, ScoreItemsContainer.Get());
    if (!made) {
        engine::Log::Errorf("WinOverlay: {}", made.Error());
        return nullptr;
    }
    return made.Value()->GetComponent<ScoreItem>();
}

// The line is a reference into the list held by Open, which stays alive because Open waits for
// this task. After the first wait no member of the screen is used, since the screen may be gone by
// then.
engine::Task<engine::Ref<ScoreItem>> WinOverlay::AddSoloLine(const Line& line, float width) {
    engine::Ref<ScoreItem> item(AddLine(SoloScoreItemTemplate));
    if (!item)
        co_return item;
    item->Init(line.type, line.score,
               line.key ? LocalizationManager::GetString(line.description) : line.description);
    item->transform().SetSizeWithCurrentAnchors(0, width);
    if (line.reward > 0) {
        co_await engine::Delay(200ms);
        // The item may have been destroyed during the delay. The coins then start from a fixed
        // point, so the payment does not depend on the item still being there.
        engine::Vec2 from = item ? item->transform().WorldPosition() : engine::Vec2{540, 960};
        if (item) {
            if (auto* coin = item->gameObject().FindChild("Coin"))
                from = coin->transform().WorldPosition();
        }
        // Only Collect is for coins paid here; using it for a line with paidAtWin would pay the
        // level's reward once too often.
        if (line.paidAtWin)
            co_await Wallet::ShowHeld(line.reward, from);
        else
            co_await Wallet::Collect(line.reward, from);
    }
    co_return item;
}

// Static, with a Ref instead of this, so that the task can outlive the screen and find out that it
// has.
engine::Task<void> WinOverlay::Open(engine::Ref<WinOverlay> self) {
    if (GameManager::Instance())
        co_await GameManager::WaitInitialization();
    if (!self)
        co_return;
    const bool tournament = GameManager::CurrentGameMode == GameMode::TOURNAMENT;
    // Hidden first because the screen may be opening again with these still showing; they come
    // back once there is something to show with them.
    for (auto* object : {self->WordsRecap.Get(), self->BottomBanner.Get()}) {
        if (object)
            object->SetActive(false);
    }
    if (self->Trophy)
        self->Trophy->SetActive(tournament);
    if (self->Tittle)
        self->Tittle->SetActive(!tournament);
    // Removes the lines of an earlier opening, or they would stand beside the new ones.
    if (auto* container = self->ScoreItemsContainer.Get()) {
        for (size_t i = 0; i < container->ChildCount(); ++i)
            engine::GameObject::Destroy(container->Child(i));
    }
    co_await engine::Delay(1400ms);
    if (!self)
        co_return;
    std::vector<engine::Ref<ScoreItem>> lines;
    const std::string words = Join(GameManager::FoundWords, "-");
    const std::string count = WordCount(GameManager::FoundWords.size());
    if (tournament) {
        engine::Ref<ScoreItem> line(self->AddLine(self->TournamentScoreItemTemplate));
        if (line) {
            line->Init(ScoreItem::IconType::TARGET, std::to_string(GameManager::CurrentScore), "");
            auto& fade = line->gameObject().AddComponent<FadeInScript>();
            // The score fades in with a longer delay than the recap below, which gets 0, so the
            // words appear first.
            fade.SetDelay(2.0f);
            lines.push_back(line);
        }
        if (self->ScoreItemsContainer) {
            auto recap = engine::SceneManager::Current().Instantiate(self->WordRecapTemplate,
                                                                     self->ScoreItemsContainer.Get());
            if (recap) {
                auto labels = recap.Value()->GetComponentsInChildren<engine::Label>(true);
                // The labels are told apart by order alone: the template must have the count first
                // and the words second. With fewer than two, both keep their text.
                if (labels.size() >= 2) {
                    labels[0]->SetText(count);
                    labels[1]->SetText(words);
                }
                if (auto* fade = recap.Value()->GetComponent<FadeInScript>())
                    fade->SetDelay(0);
            }
        }
        if (self->BottomBanner)
            self->BottomBanner->SetActive(true);
        // The buttons are already shown, so the player is not held up by this wait. Nothing after
        // it uses self, which may be gone when it ends.
        if (auto& results = TournamentResults())
            co_await results(*self, lines);
    } else if (GameManager::Level) {
        GameLevel& level = *GameManager::Level;
        int cardsLeft = static_cast<int>(LetterSpawn::Cards.size());
        const auto solo = SoloLines(level.LevelDescriptor(), GameManager::CurrentScore, cardsLeft);
        // Every line in the row: narrower lines when there are more than the row holds at full width.
        float width = kLineWidth;
        // With a container 1100 wide, five lines get 220 each; four would get 275 and are held to
        // kLineWidth, 250.
        if (auto* container = self->ScoreItemsContainer.Get(); container && !solo.empty())
            width =
                std::min(kLineWidth, container->transform().LocalRect().w / static_cast<float>(solo.size()));
        for (const auto& line : solo) {
            if (!self)
                co_return;
            // A line that could not be made is stored as an empty Ref, which keeps the positions
            // equal to those of SoloLines. Handlers of OnWinRewarded must test each entry.
            lines.push_back(co_await self->AddSoloLine(line, width));
        }
        if (!self)
            co_return;
        SetText(self->WordCountLabel, count);
        SetText(self->WordsListLabel, words);
        // On the first level the tutorial reveals them.
        auto& tutorial = TutorialRevealsFirstLevel();
        // The recap and buttons stay hidden only on level 0 with a tutorial function that is set
        // and returns true. The order of the tests keeps an empty function from being called,
        // which would throw.
        if (level.LevelIndex() > 0 || !tutorial || !tutorial()) {
            if (self->BottomBanner)
                self->BottomBanner->SetActive(true);
            if (self->WordsRecap)
                self->WordsRecap->SetActive(true);
        }
    }
    // With neither a tournament nor a Level the event is still raised, with an empty list.
    OnWinRewarded().Invoke(lines);
}

}  // namespace quillrun
