#include "engine/core/Clock.hpp"

#include "engine/core/Assert.hpp"

namespace engine {
namespace {
Clock* gCurrent = nullptr;
}

Clock::Clock() : previous_(gCurrent) { gCurrent = this; }
Clock::~Clock() {
    if (gCurrent == this) gCurrent = previous_;
}

Clock& Clock::Current() {
    ENGINE_ASSERT(gCurrent, "no clock: create an engine host first");
    return *gCurrent;
}
bool Clock::HasCurrent() { return gCurrent != nullptr; }

void Clock::Advance(double deltaMs) {
    ENGINE_ASSERT(deltaMs >= 0.0, "the clock never runs backwards");
    nowMs_ += deltaMs;
    deltaSeconds_ = static_cast<float>(deltaMs / 1000.0);
    ++frame_;
}

}  // namespace engine
