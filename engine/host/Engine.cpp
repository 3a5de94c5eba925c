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

void Engine::Frame(double deltaMs) {
    clock_.Advance(deltaMs);
    http_.Poll();
    BeforeUpdate.Invoke();
    world_.RunStarts();
    world_.RunUpdates();
    scheduler_.Tick(clock_.NowMs());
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
