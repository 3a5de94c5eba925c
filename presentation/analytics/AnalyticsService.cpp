/*
 * Sends named game events to the attribution and social SDKs while the stored switch is on, and
 * keeps a list of them. That list and the hooks LevelIndex and ListenToNavigation are static, so
 * they outlive any one service object and can be set before it exists. Once created, the instance
 * activates the social SDK at once and again on each resume. Start then starts attribution and
 * takes up the navigation hook, whose changes come back through OnNavigation to TrackEvent.
 */
#include "presentation/analytics/AnalyticsService.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/host/Application.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "platform/analytics/AttributionSdk.hpp"

namespace quillrun {
namespace {
std::vector<std::string>& Tracked() {
    static std::vector<std::string> events;
    return events;
}

bool Has(const std::vector<GameState>& states, GameState state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

void ActivateSocial() {
    auto& social = platform::SocialSdk::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Init([] { platform::SocialSdk::Current().ActivateApp(); });
    }
}
}  // namespace

bool AnalyticsService::IsEnabled() {
    // A missing key counts as on, so events flow until the player switches them off.
    return engine::PrefsStore::GetInt(KEY_ANALYTICS, 1) != 0;
}

void AnalyticsService::SetEnabled(bool enabled) {
    engine::PrefsStore::SetInt(KEY_ANALYTICS, enabled ? 1 : 0);
}

std::string& AnalyticsService::DeployedToken() {
    static std::string token;
    return token;
}

std::function<std::optional<int>()>& AnalyticsService::LevelIndex() {
    static std::function<std::optional<int>()> levelIndex;
    return levelIndex;
}

std::function<std::function<void()>()>& AnalyticsService::ListenToNavigation() {
    static std::function<std::function<void()>()> listen;
    return listen;
}

void AnalyticsService::TrackEvent(std::string_view name) {
    if (!IsEnabled())
        return;
    engine::Log::Debugf("Analytics: {}", name);
    Tracked().emplace_back(name);
    platform::EventContext context;
    // Without a hook the context keeps its own default; calling an empty std::function would
    // throw.
    if (LevelIndex())
        context.levelIndex = LevelIndex()();
    platform::AttributionSdk::Current().TrackEvent(name, context);
    platform::SocialSdk::Current().LogAppEvent(name, context);
}

void AnalyticsService::OnNavigation(const std::vector<GameState>& previous,
                                    const std::vector<GameState>& next) {
    // Only a state that has just appeared counts: going from {IN_GAME, OOPS} to {IN_GAME, OOPS,
    // GAME_OVER} tracks GAME_OVER although OOPS is still open.
    if (Has(next, GameState::OOPS) && !Has(previous, GameState::OOPS)) {
        TrackEvent("OOPS");
    } else if (Has(next, GameState::GAME_OVER) && !Has(previous, GameState::GAME_OVER)) {
        TrackEvent("GAME_OVER");
    }
}

const std::vector<std::string>& AnalyticsService::TrackedEvents() {
    return Tracked();
}

void AnalyticsService::Reset() {
    Tracked().clear();
}

void AnalyticsService::Fields(engine::FieldVisitor& v) {
    AInGameSingleton<AnalyticsService>::Fields(v);
    v.Field("ApplicationToken", ApplicationToken).Field("DevelopmentBuild", DevelopmentBuild);
}

void AnalyticsService::OnCreate() {
    AInGameSingleton<AnalyticsService>::OnCreate();
    // A duplicate is not the instance and must not connect a second resume handler.
    if (Instance() != this)
        return;
    ActivateSocial();
    pause_ = engine::Application::PauseChanged().Connect([](bool paused) {
        if (!paused)
            ActivateSocial();
    });
}

void AnalyticsService::Start() {
    if (Instance() == this) {
        platform::AttributionSdk::Current().Start(
            ApplicationToken, DevelopmentBuild ? platform::AttributionEnvironment::Sandbox
                                               : platform::AttributionEnvironment::Production);
        // Looked up once, here: a hook set after Start is not taken up by this instance.
        if (ListenToNavigation())
            unsubscribe_ = ListenToNavigation()();
    }
    AInGameSingleton<AnalyticsService>::Start();
}

void AnalyticsService::OnDestroy() {
    // The exchange empties the member before the call, so the unsubscriber runs at most once.
    if (auto unsubscribe = std::exchange(unsubscribe_, nullptr))
        unsubscribe();
}

}  // namespace quillrun
