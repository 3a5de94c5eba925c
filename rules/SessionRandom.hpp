#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace quillrun::rules {

// A game's own generator: every draw of a deal (deck order, letters) comes from it, so a seed
// repeats a game exactly. The bounded draw is ours, not a standard distribution, so the same
// seed gives the same game whichever standard library built the program.
class SessionRandom {
public:
    explicit SessionRandom(uint32_t seed) : engine_(seed) {}

    // A uniform index in [0, count); count must not be 0.
    size_t Index(size_t count);
    // A uniform non-negative 31-bit key.
    uint32_t Key() { return static_cast<uint32_t>(engine_() >> 1); }

private:
    std::mt19937 engine_;
};

}  // namespace quillrun::rules
