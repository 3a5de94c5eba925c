#include "engine/host/Engine.hpp"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : tweens_(world_), previous_(gCurrent) {
    scheduler_.MakeCurrent();
    gCurrent = this;
}

Engine::~Engine() {
    // Objects first (their routines die with them), then every coroutine still waiting,
    // then the workers.
    world_.DestroyAll();
    detail::DestroyAllSuspendedFrames();
    scheduler_.FlushGraveyard();
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
    ENGINE_ASSERT(gCurrent, "no engine: create a host (HeadlessHost or SdlHost) first");
    return *gCurrent;
}
bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::Frame(double deltaMs) {
    clock_.Advance(deltaMs);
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
    if (quitRequested_) return;
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace engine
