// Values the game reads back from its own store may have been damaged on disk: the dates of
// the daily gift and the purchase receipts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "platform/clock/SystemClock.hpp"
#include "platform/purchase/DesktopPurchaseService.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)platform::SystemClock::ParseLocal(text);
    (void)platform::SystemClock::ParseUtc(text);
    // The closed store keeps values in memory only.
    engine::PrefsStore::SetString(platform::DesktopPurchaseService::kReceiptsKey, text);
    (void)platform::DesktopPurchaseService::Receipts();
    engine::Log::Reset();
    return 0;
}
