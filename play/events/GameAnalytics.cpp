/*
 * Turns session events into analytics events. The constructor subscribes Track to
 * GameManager::OnSessionEvent, and the subscription lasts as long as the object, so one must be
 * kept alive for anything to be tracked. Other kinds of event are ignored.
 */
#include "play/events/GameAnalytics.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "play/GameManager.hpp"
#include "presentation/analytics/AnalyticsService.hpp"

namespace quillrun {

namespace {
// Level numbers (Index + 1) that get an event of their own when completed.
constexpr int kTrackedLevels[] = {1,  2,  3,  4,  5,   6,   7,   8,   9,   10, 15,
                                  30, 40, 50, 75, 100, 125, 150, 200, 250, 300};
}  // namespace

GameAnalytics::GameAnalytics()
    : connection_(GameManager::OnSessionEvent.Connect([](const rules::GameEvent& e) { Track(e); })) {}

void GameAnalytics::Track(const rules::GameEvent& event) {
    switch (event.kind) {
        case rules::EventKind::CardBinned:
            AnalyticsService::TrackEvent("Joker Bin");
            break;
        case rules::EventKind::HintShown:
            AnalyticsService::TrackEvent("Joker Search");
            break;
        case rules::EventKind::LevelWon: {
            // A win in another mode, or with no level set, sends nothing.
            if (GameManager::CurrentGameMode != GameMode::NORMAL || !GameManager::Level)
                break;
            AnalyticsService::TrackEvent("Level completed");
            // The index counts from zero: index 9 sends both "Level completed" and "Level 10",
            // while index 10 sends only the first, as 11 is not tracked.
            const int number = GameManager::Level->LevelIndex() + 1;
            if (std::find(std::begin(kTrackedLevels), std::end(kTrackedLevels), number) !=
                std::end(kTrackedLevels))
                AnalyticsService::TrackEvent("Level " + std::to_string(number));
            break;
        }
        default:
            break;
    }
}

}  // namespace quillrun
