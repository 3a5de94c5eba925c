#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace quillrun {

class WordRow;

// Plays the game from the keyboard, by the same paths as the pointer: 1-9 put the card on
// offer on that row (top first), Up and Down move the row focus, Space or Enter cash the
// focused row, B throws the card into the bin and H opens the hint list of the focused row.
// Acts only while the board is the screen on top.
class KeyboardPlay : public engine::Component {
public:
    // -1 while no row has the focus.
    int FocusedRow() const { return focused_; }
    void Focus(int row);

    std::string TypeName() const override { return "KeyboardPlay"; }

protected:
    void Update() override;
    void OnDisable() override { Focus(-1); }

private:
    bool BoardOnTop() const;
    void Place(int row);
    void Cash();
    void Bin();
    void Hint();

    int focused_ = -1;
    engine::Ref<engine::GameObject> ring_;
};

}  // namespace quillrun
