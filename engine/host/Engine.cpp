#include "engine/host/Engine.hpp"

namespace engine {
Engine::Engine() : tweens_(world_) {}

Engine::~Engine() {
    // Objects first (their routines die with them), then every coroutine still waiting,
    // then the workers.
    world_.DestroyAll();
    detail::DestroyAllSuspendedFrames();
    scheduler_.FlushGraveyard();
}

void Engine::Frame(Duration delta) {
    clock_.Advance(delta);
    http_.Poll();
    BeforeUpdate.Invoke();
    world_.RunStarts();
    world_.RunUpdates();
    scheduler_.Tick(clock_.Now());
    tweens_.Update(clock_.DeltaTime());
    AfterUpdate.Invoke();
    world_.FlushDestroyed();
    scheduler_.FlushGraveyard();
    EndOfFrame.Invoke();
}

void Engine::RequestQuit(int exitCode) {
    if (quitRequested_)
        return;
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace engine
