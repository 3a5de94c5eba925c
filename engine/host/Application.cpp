/*
 * Holds one process-wide record of focus, pause and the close question. The setters compare with
 * that record, update it and tell the listeners; AskToClose stores nothing and just collects an
 * answer.
 */
#include "engine/host/Application.hpp"

namespace engine {
namespace {

struct AppState {
    Event<bool> focus;
    Event<bool> pause;
    Event<bool&> close;
    bool focused = true;
    bool paused = false;
};

AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

Event<bool>& Application::FocusChanged() {
    return State().focus;
}
Event<bool>& Application::PauseChanged() {
    return State().pause;
}
Event<bool&>& Application::CloseAsked() {
    return State().close;
}
bool Application::HasFocus() {
    return State().focused;
}
bool Application::IsPaused() {
    return State().paused;
}

void Application::SetFocus(bool focused) {
    if (State().focused == focused)
        return;
    // Stored before the event goes out, so a listener that calls HasFocus already reads the new
    // value.
    State().focused = focused;
    State().focus.Invoke(focused);
}

void Application::SetPaused(bool paused) {
    if (State().paused == paused)
        return;
    State().paused = paused;
    State().pause.Invoke(paused);
}

bool Application::AskToClose() {
    // With no listener this stays false and the close goes ahead.
    bool hold = false;
    State().close.Invoke(hold);
    return !hold;
}

}  // namespace engine
