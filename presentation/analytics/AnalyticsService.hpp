#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "base/types/BuildType.hpp"
#include "base/types/GameTypes.hpp"
#include "engine/core/Event.hpp"

namespace quillrun {

// Reports named events to the attribution and social services at once, with the level
// index and nothing that identifies the player. The player can switch it off in the settings.
class AnalyticsService : public AInGameSingleton<AnalyticsService> {
public:
    // The settings switch (1 on, 0 off).
    static constexpr const char* KEY_ANALYTICS = "IS_USING_ANALYTICS";

    // The attribution token, a setting of the deployment.
    std::string ApplicationToken = "tkqmz82hx47d";
    // The deployment's token, when the game has its settings; wins over the scene's.
    static std::string& DeployedToken();
    // Development builds report to the attribution service's sandbox.
    bool DevelopmentBuild = BuildType::Development();

    static void TrackEvent(std::string_view name);
    static bool IsEnabled();
    static void SetEnabled(bool enabled);
    // The level index events carry (set by the game; none outside a level).
    static std::function<std::optional<int>()>& LevelIndex();
    // "OOPS" when the failure opens, else "GAME_OVER" when that opens; the game feeds it
    // every navigator change.
    static void OnNavigation(const std::vector<GameState>& previous, const std::vector<GameState>& next);
    // Subscribes OnNavigation to the navigator (set by the game, which owns the navigator).
    static std::function<std::function<void()>()>& ListenToNavigation();

    // The events tracked since the last Reset, in order.
    static const std::vector<std::string>& TrackedEvents();
    static void Reset();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "AnalyticsService"; }

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::ScopedConnection pause_;
    std::function<void()> unsubscribe_;
};

}  // namespace quillrun
