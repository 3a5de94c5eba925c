#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/services/AInGameSingleton.hpp"
#include "engine/core/Event.hpp"

namespace quillrun {

// Turns voucher links handed over by the system into coins: looks the code up on the
// backend, redeems it and credits the wallet. Silent apart from the balance and a warning
// in the log; the backend's redeemed flag is the only guard against a second use.
class DeeplinkService : public AInGameSingleton<DeeplinkService> {
public:
    // The launch link is handled this long after the service starts.
    static constexpr std::chrono::milliseconds kLaunchDelay{6000};

    // Handles one link: a voucher link starts its redemption, anything else is ignored.
    void onDeepLinkActivated(const std::string& url);
    // The code of the first voucher link in url ("" when the code is empty), none without one.
    // https:// or quillrun://, then the web host, then /quillrun/coupon/ and word characters.
    static std::optional<std::string> GetVoucherCode(std::string_view url);
    // The redemption routine (a routine of this service).
    engine::Task<void> UseVoucher(std::string voucherCode);

    std::string TypeName() const override { return "DeeplinkService"; }

protected:
    engine::Task<void> Initialize() override;

private:
    engine::ScopedConnection activated_;
};

}  // namespace quillrun
