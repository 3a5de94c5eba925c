#pragma once

#include <string>

namespace quillrun {

// The answer of a voucher look-up, read with member names matched without regard to case.
struct VoucherResponse {
    std::string code;
    int coin_count = 0;
    // Not 0 once the voucher has been used.
    int redeemed = 0;

    static void JsonFields(auto& self, auto& field) {
        field("code", self.code);
        field("coin_count", self.coin_count);
        field("redeemed", self.redeemed);
    }
};

}  // namespace quillrun
