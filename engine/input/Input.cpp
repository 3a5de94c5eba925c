/*
 * Collects input in one shared state until the frame's readers take it. Samples, text and keys
 * have separate queues, so order is kept within a kind but not between kinds. The Take functions
 * empty their queue, while held pointers and last positions persist across frames. Nothing here
 * locks.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace engine {
namespace {

struct InputState {
    std::vector<Input::PointerSample> samples;
    std::vector<std::string> text;
    std::vector<Input::Key> keys;
    // Holds only pressed pointers, whereas last keeps a position after release and for a mouse
    // that merely hovers.
    std::map<int, Vec2> down;
    std::map<int, Vec2> last;
    bool textWanted = false;
    std::uint64_t received = 0;
};

// Built on first use, so it is ready whenever the first caller comes.
InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

void Input::PointerDown(int pointerId, Vec2 canvasPosition) {
    auto& s = State();
    s.samples.push_back({PointerAction::Down, pointerId, canvasPosition});
    ++s.received;
    s.down[pointerId] = canvasPosition;
    s.last[pointerId] = canvasPosition;
}

void Input::PointerMove(int pointerId, Vec2 canvasPosition) {
    auto& s = State();
    s.samples.push_back({PointerAction::Move, pointerId, canvasPosition});
    ++s.received;
    // Without this check the index would insert the pointer, and a hovering mouse would count as
    // pressed.
    if (s.down.count(pointerId))
        s.down[pointerId] = canvasPosition;
    s.last[pointerId] = canvasPosition;
}

void Input::PointerUp(int pointerId, Vec2 canvasPosition) {
    auto& s = State();
    s.samples.push_back({PointerAction::Up, pointerId, canvasPosition});
    ++s.received;
    s.down.erase(pointerId);
    s.last[pointerId] = canvasPosition;
}

void Input::TextTyped(const std::string& utf8) {
    State().text.push_back(utf8);
    ++State().received;
}
void Input::KeyPressed(Key key) {
    State().keys.push_back(key);
    ++State().received;
}
std::uint64_t Input::Received() {
    return State().received;
}

std::vector<Input::PointerSample> Input::TakePointerSamples() {
    // Leaves an empty queue behind, so a second call in the same frame gets nothing.
    return std::exchange(State().samples, {});
}
std::vector<std::string> Input::TakeText() {
    return std::exchange(State().text, {});
}
std::vector<Input::Key> Input::TakeKeys() {
    return std::exchange(State().keys, {});
}

const std::vector<Input::Key>& Input::Keys() {
    return State().keys;
}

bool Input::WasPressed(Key key) {
    const auto& keys = State().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Removes the first match only: with Tab queued twice, one call leaves one Tab.
bool Input::Consume(Key key) {
    auto& keys = State().keys;
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end())
        return false;
    keys.erase(it);
    return true;
}

int Input::TouchCount() {
    return static_cast<int>(State().down.size());
}
bool Input::IsPointerDown(int pointerId) {
    return State().down.count(pointerId) > 0;
}

Vec2 Input::PointerPosition(int pointerId) {
    auto& s = State();
    auto it = s.last.find(pointerId);
    // A pointer not seen since the last Reset gives a default Vec2.
    return it == s.last.end() ? Vec2{} : it->second;
}

void Input::SetTextInputWanted(bool wanted) {
    State().textWanted = wanted;
}
bool Input::TextInputWanted() {
    return State().textWanted;
}

// Also sets the received count back to 0, so a count remembered from before no longer compares.
void Input::Reset() {
    State() = InputState{};
}

}  // namespace engine
