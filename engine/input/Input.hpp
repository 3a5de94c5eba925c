#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/VecMath.hpp"

namespace engine {

// Raw input of the current frame, fed by the host (SDL events, or a test's script) and
// read by the event system and by components. Pointer positions are in canvas units.
// Main thread only.
class Input {
public:
    enum class PointerAction { Down, Move, Up };
    struct PointerSample {
        PointerAction action = PointerAction::Move;
        int pointerId = 0;  // 0 the mouse, touches from 1
        Vec2 position;
    };
    enum class Key {
        Backspace,
        Delete,
        Return,
        Left,
        Right,
        Home,
        End,
        Escape,
        Space,
        Tab,
        BackTab,  // Tab with Shift
        Up,
        Down,
        F11,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        B,
        H,
    };

    // Host side: queue what happened since the last frame.
    static void PointerDown(int pointerId, Vec2 canvasPosition);
    static void PointerMove(int pointerId, Vec2 canvasPosition);
    static void PointerUp(int pointerId, Vec2 canvasPosition);
    static void TextTyped(const std::string& utf8);
    static void KeyPressed(Key key);
    // How many pointer, text and key events were queued since the last Reset, so a
    // host can tell a frame that had input from one that had none.
    static std::uint64_t Received();

    // The samples queued for this frame, in order; the event system takes them.
    static std::vector<PointerSample> TakePointerSamples();
    static std::vector<std::string> TakeText();
    static std::vector<Key> TakeKeys();
    // This frame's keys without taking them, for components that act on a key in their
    // update while a focused text field may still take them.
    static const std::vector<Key>& Keys();
    static bool WasPressed(Key key);
    // Takes one press of `key` from this frame's keys, so nothing after acts on it too.
    static bool Consume(Key key);

    // Pointers down now (mouse button or fingers).
    static int TouchCount();
    static bool IsPointerDown(int pointerId = 0);
    // The latest position of a pointer (the mouse by default), canvas units.
    static Vec2 PointerPosition(int pointerId = 0);

    // Asked for by a focused text field; the host starts or stops SDL text input.
    static void SetTextInputWanted(bool wanted);
    static bool TextInputWanted();

    static void Reset();
};

}  // namespace engine
