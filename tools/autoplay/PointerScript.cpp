/*
 * Queues pointer, key and text steps and hands them to the engine's input one per PlayNext call,
 * so a caller that plays one step a frame spreads a tap over three frames.
 */
#include "tools/autoplay/PointerScript.hpp"

namespace quillrun::autoplay {

void PointerScript::Clear() {
    steps_.clear();
    next_ = 0;
}

void PointerScript::Tap(engine::Vec2 at) {
    Down(at);
    Wait();
    Up(at);
}

void PointerScript::Drag(engine::Vec2 from, engine::Vec2 to, int moves, int hold) {
    Down(from);
    // With moves = 4 the pointer stops at 1/4, 1/2, 3/4 and the full distance. With moves = 0 the
    // loop is skipped, so nothing is divided by zero.
    for (int i = 1; i <= moves; ++i)
        Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    for (int i = 0; i < hold; ++i)
        Wait();
    Up(to);
}

bool PointerScript::PlayNext() {
    if (Done())
        return false;
    const Step& step = steps_[next_++];
    switch (step.action) {
        case Action::Down:
            engine::Input::PointerDown(0, step.position);
            break;
        case Action::Move:
            engine::Input::PointerMove(0, step.position);
            break;
        case Action::Up:
            engine::Input::PointerUp(0, step.position);
            break;
        case Action::Wait:
            break;
        case Action::Key:
            engine::Input::KeyPressed(step.key);
            break;
        case Action::Type:
            engine::Input::TextTyped(step.text);
            break;
    }
    return true;
}

}  // namespace quillrun::autoplay
