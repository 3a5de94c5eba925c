#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {

class SecondScrollRect;
class TournamentCard;

// The tournament lobby's horizontal carousel: one card per downloaded tournament, built one
// per frame, snapped to the centre after a drag; the centred card's tournament is the
// selected one. Children by name: Viewport/Content (the row of cards) and Loader. The
// preview button (GoToTournamentPreviewButtonTag) is looked up beside the carousel; a
// SecondScrollRect on the carousel's object hands vertical drags to the centred card's list.
class CarouselTournament : public engine::Component {
public:
    engine::TemplateRef TournamentTemplate{"tournament/TournamentGroup"};
    float CardWidth = 1080;
    // Seconds of the snap to a card.
    float SnapSeconds = 0.3f;

    // The selected tournament, kept alive while the game plays it even when a new list
    // replaces the one it came from.
    static std::shared_ptr<Tournament>& Selected();

    const std::vector<engine::Ref<TournamentCard>>& Cards() const { return cards_; }
    TournamentCard* Card(int tournamentId) const;
    TournamentCard* Current() const { return current_.Get(); }
    void SelectTournament(TournamentCard& card, bool selectFirstLevel, float animDuration);
    // The card a drag that ended with this offset of the row and this speed settles on.
    int SnapIndex(float offset, float velocity) const;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "CarouselTournament"; }
    // How long a retry shows the loader before the offline notice may come back.
    static constexpr std::chrono::milliseconds kRetryShown{1500};

    bool OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CreateNextTournamentCard();
    void ClearCards();
    engine::GameObject* Content() const;
    void SetLoader(bool shown) const;
    // While the list is not there: the loader, or the offline notice with its retry.
    void ShowWaiting();
    void Retry();

    std::vector<engine::Ref<TournamentCard>> cards_;
    engine::Ref<TournamentCard> current_;
    engine::Ref<SecondScrollRect> _secondScrolRect;
    float offset_ = 0;
    float target_ = 0;
    float from_ = 0;
    float snapTime_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    std::uint64_t lastDragFrame_ = 0;
    bool fetched_ = false;
    // A retry shows the loader for a moment before the answer decides again.
    engine::TimePoint retryShownUntil_{};
    engine::ScopedConnection retry_;
};

}  // namespace quillrun
