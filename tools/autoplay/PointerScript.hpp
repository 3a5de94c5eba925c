#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"

namespace quillrun::autoplay {

// What a player's hand does, one input a frame: presses, moves, releases, keys and typing,
// fed to the engine's input exactly as the window would.
class PointerScript {
public:
    void Clear();
    bool Done() const { return next_ >= steps_.size(); }

    void Down(engine::Vec2 at) { Push(Action::Down, at); }
    void Move(engine::Vec2 at) { Push(Action::Move, at); }
    void Up(engine::Vec2 at) { Push(Action::Up, at); }
    // A frame with nothing done.
    void Wait() { Push(Action::Wait); }
    void Key(engine::Input::Key key) { Push(Action::Key, {}, key); }
    void Type(std::string text) { Push(Action::Type, {}, engine::Input::Key::Space, std::move(text)); }

    // A press and release where the pointer stays.
    void Tap(engine::Vec2 at);
    // Pressed at `from`, moved in `moves` even steps to `to`, held still `hold` frames, released.
    void Drag(engine::Vec2 from, engine::Vec2 to, int moves, int hold);

    // Plays the next step; false when none was left.
    bool PlayNext();

private:
    enum class Action { Down, Move, Up, Wait, Key, Type };
    struct Step {
        Action action;
        engine::Vec2 position;
        engine::Input::Key key = engine::Input::Key::Space;
        std::string text;
    };
    void Push(Action action, engine::Vec2 at = {}, engine::Input::Key key = engine::Input::Key::Space,
              std::string text = {}) {
        steps_.push_back(Step{action, at, key, std::move(text)});
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace quillrun::autoplay
