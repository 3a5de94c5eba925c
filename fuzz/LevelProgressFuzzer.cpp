// A stored level record is read back at every start; it may have been damaged on disk.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/GameLevel.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result =
        quillrun::GameLevel::ParseProgress(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.Ok()) {
        // What reads must write back and read again to the same values.
        auto again =
            quillrun::GameLevel::ParseProgress(quillrun::GameLevel::SerializeProgress(result.Value()));
        if (!again.Ok() || again.Value().HighScore != result.Value().HighScore ||
            again.Value().Unlocked != result.Value().Unlocked ||
            again.Value().BeatHighscoreCount != result.Value().BeatHighscoreCount) {
            __builtin_trap();
        }
    }
    return 0;
}
