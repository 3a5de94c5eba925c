/*
 * Applies the testers' switches to a running game. The command line's switches go over the
 * layout's before initialisation, which then subscribes to the event for a card ready to be
 * picked. Each such card starts its own Play routine, which waits, checks that the game and card
 * still allow a move, and then bins the card or sends it to a row. Update separately enforces the
 * deck and score switches on every pass, in development builds only.
 */
#include "presentation/debug/DebugService.hpp"

#include <algorithm>

#include "app/navigation/Navigator.hpp"
#include "base/types/BuildType.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/World.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Awaitables.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSpawn.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"

namespace quillrun {

namespace {

constexpr const char* kTrashButtonName = "TrashJokerButton";

// The bin by its element name; layouts that name it otherwise still have one bin.
TrashJokerButton* FindTrashButton() {
    auto& world = engine::World::Current();
    for (auto* bin : world.FindObjectsOfType<TrashJokerButton>(true)) {
        if (bin->gameObject().Name() == kTrashButtonName)
            return bin;
    }
    return world.FindObjectOfType<TrashJokerButton>(true);
}

}  // namespace

DebugSwitches DebugService::RunSwitches;
bool DebugService::DevelopmentBuild = BuildType::Development();

void DebugService::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("EnableOriven", EnableOriven)
        .Field("AllowEnterTournament", AllowEnterTournament)
        .Field("OrivenWaitingTime", OrivenWaitingTime)
        .Field("FreezeScore", FreezeScore)
        .Field("InfiniteCards", InfiniteCards)
        .Field("ModifierBlackList", ModifierBlackList);
}

// Without a service in the scene the answer is false. This switch does not depend on
// DevelopmentBuild.
bool DebugService::AllowsEnterTournament() {
    auto* service = Instance();
    return service && service->AllowEnterTournament;
}

// Collects the kinds in the enum's order. The result is empty when the black list covers every
// kind but WILDCARD.
std::vector<CardType> DebugService::AllowedCards() const {
    std::vector<CardType> allowed;
    for (CardType kind : EnumExtension::Values<CardType>()) {
        // WILDCARD is never dealt: a deck holding one would serve a card the game has no look for.
        if (kind == CardType::WILDCARD)
            continue;
        if (std::find(ModifierBlackList.begin(), ModifierBlackList.end(), kind) == ModifierBlackList.end())
            allowed.push_back(kind);
    }
    return allowed;
}

WordRow* DebugService::RowFor(char letter) {
    for (auto* row : WordList::Rows()) {
        if (row->IsFull())
            continue;
        // Tests the word as it would read after the move: a row holding "CA" offered 'T' is tested
        // as "CAT". The second check keeps rows open that are not words yet but can still become
        // one.
        const std::string word = row->GetWord() + letter;
        if (Words::IsValidWord(word) || Words::HasPossibleWords(word))
            return row;
    }
    return nullptr;
}

void DebugService::Reset() {
    RunSwitches = {};
    DevelopmentBuild = BuildType::Development();
}

void DebugService::BeforeInitialize() {
    RunSwitches.ApplyTo(*this);
}

engine::Task<void> DebugService::Initialize() {
    // The callback and the routine hold a Ref instead of this, so each can tell when the service
    // has gone.
    auto self = engine::Ref<DebugService>(this);
    cardReady_ = LetterSpawn::LetterReadyForPickEvent.Connect([self](LetterCell* card) {
        if (auto* service = self.Get())
            (void)service->StartRoutine(
                [self, cardRef = engine::Ref<LetterCell>(card)]() { return Play(self, cardRef); });
    });
    co_return;
}

void DebugService::Update() {
    if (!DevelopmentBuild)
        return;
    // Repeated on every update, so black-listed cards added later go too. It runs before the
    // top-up, whose AllowedCards leaves out the same kinds and so does not bring them back.
    if (!ModifierBlackList.empty())
        LetterSpawn::ClearCards(ModifierBlackList);
    if (FreezeScore) {
        // The score is held in two places, the session data and CurrentScore; both must be cleared
        // or they would disagree.
        GameManager::Session().Data().score = 0;
        GameManager::CurrentScore = 0;
    }
    // Makes at most one AddCards call per update, so a short deck fills over several updates: from
    // 97 cards it takes three if none are drawn meanwhile.
    if (InfiniteCards && static_cast<int>(LetterSpawn::Cards.size()) < kInfiniteDeckSize) {
        if (auto kind = IEnumerableExtension::Random(AllowedCards()))
            LetterSpawn::AddCards(1, *kind);
    }
}

engine::Task<void> DebugService::Play(engine::Ref<DebugService> self, engine::Ref<LetterCell> card) {
    co_await engine::Delay(std::chrono::milliseconds(self->OrivenWaitingTime));
    // Everything is checked after the wait, since the switch, the screen or the card may have
    // changed during it.
    if (!self || !self->EnableOriven)
        co_return;
    if (!Navigator::HasState({GameState::IN_GAME}) ||
        Navigator::HasState({GameState::WIN, GameState::GAME_OVER}))
        co_return;
    auto* cell = card.Get();
    // A card that is gone, locked or already in a slot is left alone, for instance when the player
    // moved it first.
    if (!cell || cell->IsLocked() || cell->GetSlot())
        co_return;
    // A TRASH card goes to the bin. If the layout has no bin, it falls through and is tried on the
    // rows by its letter.
    if (cell->GetModifier() == CardType::TRASH) {
        if (auto* bin = FindTrashButton()) {
            auto binRef = engine::Ref<TrashJokerButton>(bin);
            // The move goes through GameManager::RunFlow. The lambda holds Refs and looks the bin
            // up again, as it may be gone by the time the flow runs.
            co_await GameManager::RunFlow([binRef, card]() -> engine::Task<void> {
                if (auto* b = binRef.Get())
                    co_await b->TrashIt(card.Get());
            });
            co_return;
        }
    }
    const char letter = cell->GetCharacter();
    if (auto* row = RowFor(letter)) {
        auto rowRef = engine::Ref<WordRow>(row);
        co_await GameManager::RunFlow([card, rowRef]() -> engine::Task<void> {
            if (auto* c = card.Get())
                co_await c->GoTo(rowRef);
        });
        co_return;
    }
    // Joins the words with dashes for the log: "CAT" and "DO" with letter 'X' read "Not working:
    // CAT-DO : X".
    std::string words;
    for (const auto& word : WordList::GetWords())
        words += (words.empty() ? "" : "-") + word;
    engine::Log::Error("Not working: " + words + " : " + std::string(1, letter));
}

}  // namespace quillrun
