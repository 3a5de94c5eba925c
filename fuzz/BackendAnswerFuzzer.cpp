// The backend's answers (account, score, reward claim) are read back by the game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonBinder.hpp"
#include "player/ClaimRewardBO.hpp"
#include "player/PlayerData.hpp"
#include "player/ScoreBO.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    quillrun::ScoreBO score;
    if (!quillrun::ScoreBO::FromJson(text, score, error) && error.empty())
        __builtin_trap();
    quillrun::ClaimRewardBO claim;
    error.clear();
    if (!quillrun::ClaimRewardBO::FromJson(text, claim, error) && error.empty())
        __builtin_trap();
    (void)engine::JsonBinder::Read<quillrun::PlayerData>(text, engine::JsonNames::Exact);
    return 0;
}
