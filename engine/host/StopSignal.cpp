#include "engine/host/StopSignal.hpp"

#include <SDL.h>

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) {
    received = signal;
}

}  // namespace

void StopSignal::Install() {
    // SDL would turn the signals into a quit event that only the window reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal::Received() {
    return received;
}

}  // namespace engine
