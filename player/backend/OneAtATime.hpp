#pragma once

#include "engine/task/Task.hpp"

namespace quillrun {

// A send that runs once at a time: a call while one runs asks it to go round again when it is
// through, and returns at once.
struct OneAtATime {
    bool running = false;
    bool again = false;
};

// Runs `pass` (a coroutine lambda returning Task<bool>: false stops) while calls keep coming
// in during it. The flags are cleared however the run ends, also when its owner goes away
// mid-request.
template <typename Pass>
engine::Task<void> RunOneAtATime(OneAtATime& state, Pass pass) {
    if (state.running) {
        state.again = true;
        co_return;
    }
    struct Running {
        OneAtATime& s;
        explicit Running(OneAtATime& s) : s(s) { s.running = true; }
        ~Running() { s.running = s.again = false; }
    } running(state);
    do {
        state.again = false;
        if (!co_await pass())
            co_return;
    } while (state.again);
}

}  // namespace quillrun
