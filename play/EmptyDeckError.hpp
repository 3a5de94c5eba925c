#pragma once

#include <stdexcept>

namespace quillrun {

// A deal found no card left after the end-of-deck handling; the flow that asked stops.
class EmptyDeckError : public std::runtime_error {
public:
    EmptyDeckError() : std::runtime_error("LetterSpawn: no card left in the deck to deal") {}
};

}  // namespace quillrun
