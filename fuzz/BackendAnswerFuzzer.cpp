// The backend's answers and the downloaded rewards, tournament lists and voucher links are
// outside data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/GameConfiguration.hpp"
#include "engine/core/Log.hpp"
#include "engine/json/JsonBinder.hpp"
#include "player/ClaimRewardBO.hpp"
#include "player/PlayerData.hpp"
#include "player/ScoreBO.hpp"
#include "player/WordReport.hpp"
#include "player/vouchers/DeeplinkService.hpp"
#include "player/vouchers/VoucherResponse.hpp"
#include "tournament/Tournament.hpp"

// Feeds the same bytes to the JSON readers and the voucher link reader in turn, whatever the
// outcome of the one before. The results are dropped, so a run can show a crash, an escaping
// exception or a sanitizer report, but not a wrongly read value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    // A view, not a copy: it is not null-terminated, so a reader must stop at its size.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    quillrun::ScoreBO score;
    (void)quillrun::ScoreBO::FromJson(text, score, error);
    quillrun::ClaimRewardBO claim;
    (void)quillrun::ClaimRewardBO::FromJson(text, claim, error);
    quillrun::WordReport report;
    (void)quillrun::WordReport::FromJson(text, report, error);
    (void)engine::JsonBinder::Read<quillrun::PlayerData>(text, engine::JsonNames::Exact);
    (void)engine::JsonBinder::Read<quillrun::VoucherResponse>(text, engine::JsonNames::IgnoreCase,
                                                              engine::JsonNumbers::Lenient);
    (void)quillrun::GameConfiguration::ReadRewards(text);
    (void)quillrun::Tournament::ReadList(text);
    (void)quillrun::Tournament::ReadRanking(text);
    (void)quillrun::DeeplinkService::GetVoucherCode(text);
    // The fuzzer calls this function many times in one process, so log state is reset before the
    // next input.
    engine::Log::Reset();
    return 0;
}
