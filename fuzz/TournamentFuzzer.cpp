// Tournament lists, rankings and rewards are downloaded documents.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.hpp"
#include "tournament/Tournament.hpp"

// Runs the input through the list, ranking and reward parsers in turn, even when an earlier one
// refuses it. Tournaments from an accepted list are also queried, so odd values that parse reach
// the code using them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto list = quillrun::Tournament::ParseList(text);
    if (list.Ok()) {
        for (const auto& tournament : list.Value()) {
            (void)tournament.SpecialCardCount();
            (void)tournament.Rank("player");
        }
    }
    (void)quillrun::Tournament::ParseRanking(text);
    (void)quillrun::Tournament::ParseReward(text);
    engine::Log::Reset();
    return 0;
}
