/*
 * Keeps one shared record of the failed word, overwritten by each Init.
 */
#include "play/InvalidWordPopup.hpp"

namespace quillrun {
namespace {
struct PopupState {
    std::string letters;
    int slotsLeft = 0;
};
PopupState& State() {
    static PopupState state;
    return state;
}
}  // namespace

void InvalidWordPopup::Init(std::string letters, int slotsLeft) {
    State().letters = std::move(letters);
    State().slotsLeft = slotsLeft;
}
// The reference points into the shared record, so a later Init or Reset changes what it reads.
const std::string& InvalidWordPopup::Letters() {
    return State().letters;
}
int InvalidWordPopup::SlotsLeft() {
    return State().slotsLeft;
}
void InvalidWordPopup::Reset() {
    State() = {};
}

}  // namespace quillrun
