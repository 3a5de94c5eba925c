#pragma once

#include <memory>

#include "engine/core/Clock.hpp"
#include "engine/core/Current.hpp"
#include "engine/core/Event.hpp"
#include "engine/http/Http.hpp"
#include "engine/object/World.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {

// One running engine: clock, scheduler, object world, tweens, component registry and
// scenes, with the frame loop that drives them. Hosts (headless, SDL window) own one and
// call Frame; tests make a fresh one each, so no state leaks between them.
class Engine : public Current<Engine> {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() { return Get(); }

    static bool HasCurrent() { return Exists(); }

    // One frame: advance the clock; input; starts; updates; resumed coroutines; tweens;
    // late work (layout, triggers); deferred destruction.
    void Frame(Duration delta);

    Clock& GetClock() { return clock_; }
    Scheduler& GetScheduler() { return scheduler_; }
    World& GetWorld() { return world_; }
    TweenManager& GetTweens() { return tweens_; }
    ComponentRegistry& GetRegistry() { return registry_; }
    SceneManager& GetScenes() { return scenes_; }
    Http& GetHttp() { return http_; }

    // Systems of the presentation layer hook in here.
    Event<> BeforeUpdate;  // after the clock, before starts (pointer input)
    Event<> AfterUpdate;   // after tweens (layout, trigger areas)
    Event<> EndOfFrame;    // after deferred destruction (drawing)

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested_; }
    int ExitCode() const { return exitCode_; }

private:
    Clock clock_;
    Scheduler scheduler_;
    World world_;
    TweenManager tweens_;
    ComponentRegistry registry_;
    SceneManager scenes_;
    // Polled at the start of each frame; requests still running die with the engine.
    Http http_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
