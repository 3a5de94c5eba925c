// The level catalogue comes from a download or a cache file: any bytes must give a
// catalogue or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    auto result =
        quillrun::LevelCatalogue::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (result.Ok()) {
        // A catalogue that passed the checks must be walkable by position.
        int position = 0;
        for (const auto& stage : result.Value()) {
            for (const auto& level : stage.Levels) {
                if (level.Index != position++)
                    __builtin_trap();
            }
        }
    }
    engine::Log::Reset();
    return 0;
}
