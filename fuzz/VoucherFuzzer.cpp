// Voucher links come from outside the game (deep links, pasted text) and the look-up answer
// from the network.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/json/JsonBinder.hpp"
#include "player/vouchers/DeeplinkService.hpp"
#include "player/vouchers/VoucherResponse.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto code = quillrun::DeeplinkService::GetVoucherCode(text)) {
        // A code is word characters taken from the link itself.
        for (char c : *code) {
            bool word =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            if (!word)
                __builtin_trap();
        }
    }
    (void)engine::JsonBinder::Read<quillrun::VoucherResponse>(text, engine::JsonNames::IgnoreCase);
    return 0;
}
