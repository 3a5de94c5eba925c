/*
 * Declares two separate reporting interfaces, one taking events by token and the other by name,
 * with EventContext as the payload they share. Each has a process-wide instance that is replaced
 * through Set and cleared through Reset. The social side has an initialised state and a callback
 * for reaching it, while attribution is started with a token and an environment.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AttributionEnvironment { Sandbox, Production };

// What an event says besides its name. Nothing here identifies the player.
struct EventContext {
    // Empty means the event has no level, which is not the same as level 0.
    std::optional<int> levelIndex;
};

// Attribution: events by token.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void Start(std::string_view applicationToken, AttributionEnvironment environment) = 0;
    virtual void TrackEvent(std::string_view token, const EventContext& context) = 0;

    // The reference does not keep the object alive: Set or Reset can destroy it, so fetch it again
    // instead of storing it.
    static AttributionSdk& Current();
    static void Set(std::shared_ptr<AttributionSdk> sdk);
    static void Reset();
};

// The social network's app-event log.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name, const EventContext& context) = 0;

    static SocialSdk& Current();
    static void Set(std::shared_ptr<SocialSdk> sdk);
    static void Reset();
};

// Records every call (tests); also what both default to, so nothing leaves the machine.
class FakeAttributionSdk : public AttributionSdk {
public:
    struct Tracked {
        std::string token;
        EventContext context;
    };
    std::vector<Tracked> events;
    // Stays empty until Start, which keeps the environment but not the application token.
    std::optional<AttributionEnvironment> started;
    void Start(std::string_view, AttributionEnvironment environment) override { started = environment; }
    void TrackEvent(std::string_view token, const EventContext& context) override {
        events.push_back({std::string(token), context});
    }
};

class FakeSocialSdk : public SocialSdk {
public:
    bool initialized = false;
    int activations = 0;
    std::vector<std::string> events;
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitialized) override {
        // Set before the callback, which runs inside Init and may ask IsInitialized.
        initialized = true;
        if (onInitialized)
            onInitialized();
    }
    void ActivateApp() override { ++activations; }
    // Keeps the name alone; a test cannot read the context back from here.
    void LogAppEvent(std::string_view name, const EventContext&) override { events.emplace_back(name); }
};

}  // namespace platform
