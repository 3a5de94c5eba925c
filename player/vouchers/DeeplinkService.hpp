#pragma once

#include <chrono>
#include <functional>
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

    static constexpr const char* kForeignLinkKey = "voucher.foreign-link";
    // How the game tells the player a translation key's message; unset, nothing is shown.
    static std::function<void(const std::string& key)>& Tell();
    // True for a voucher link of any host: the shape a player would take for one of ours.
    static bool LooksLikeVoucherLink(std::string_view url);

    // Handles one link: a voucher link starts its redemption, a voucher link of another host is
    // refused with a message the player sees, anything else is ignored.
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
