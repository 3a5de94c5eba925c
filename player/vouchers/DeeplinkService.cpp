/*
 * Takes a link from the system to coins in the wallet. Links come in by two paths, the Activated
 * event while the game runs and the launch link read after a delay, and both end in
 * onDeepLinkActivated. That method sorts a link by two patterns, a strict one tied to the
 * configured web host and a loose one for the shape alone, and starts a routine that looks the
 * code up, redeems it and then credits the wallet.
 */
#include "player/vouchers/DeeplinkService.hpp"

#include <regex>

#include "economy/wallet/Wallet.hpp"
#include "engine/core/Log.hpp"
#include "engine/http/Http.hpp"
#include "engine/json/JsonBinder.hpp"
#include "engine/link/DeepLinks.hpp"
#include "player/Deployment.hpp"
#include "player/vouchers/VoucherResponse.hpp"

namespace quillrun {

namespace {

// Puts a backslash before each regex metacharacter, so "a.b" becomes "a\.b" and the dot matches
// only a dot.
std::string EscapeForRegex(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

// The function-local static is built on the first call, so the handler can be assigned through the
// returned reference at any point of start-up.
std::function<void(const std::string& key)>& DeeplinkService::Tell() {
    static std::function<void(const std::string& key)> tell;
    return tell;
}

bool DeeplinkService::LooksLikeVoucherLink(std::string_view url) {
    static const std::regex pattern(R"((?:https|quillrun)://[^/]*/quillrun/coupon/)");
    return std::regex_search(url.begin(), url.end(), pattern);
}

std::optional<std::string> DeeplinkService::GetVoucherCode(std::string_view url) {
    const std::string& host = Deployment::Settings().web_host;
    if (host.empty())
        return std::nullopt;
    // Built on each call because the host comes from the settings, unlike the fixed pattern above.
    // The group stops at the first character outside \w: "AB12?src=x" gives "AB12".
    std::regex pattern("(?:https|quillrun)://" + EscapeForRegex(host) + "/quillrun/coupon/(\\w*)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(url.begin(), url.end(), match, pattern))
        return std::nullopt;
    return match[1].str();
}

engine::Task<void> DeeplinkService::Initialize() {
    // Connected before the wait, so a link activated during the launch delay is handled at once.
    activated_ =
        engine::DeepLinks::Activated().Connect([this](const std::string& url) { onDeepLinkActivated(url); });
    co_await engine::Delay(kLaunchDelay);
    if (const std::string& launch = engine::DeepLinks::LaunchLink(); !launch.empty())
        onDeepLinkActivated(launch);
}

void DeeplinkService::onDeepLinkActivated(const std::string& url) {
    auto code = GetVoucherCode(url);
    // The strict match has already failed here, so matching the loose shape means the host is not
    // the configured one, or none is configured.
    if (!code && LooksLikeVoucherLink(url)) {
        // Someone else's page passing itself off as ours: the player is told it was not used.
        engine::Log::Warning("DeeplinkService: a voucher link of another host; refused");
        if (Tell())
            Tell()(kForeignLinkKey);
        return;
    }
    if (!code) {
        engine::Log::Debug("DeeplinkService: a link that is no voucher; ignored");
        return;
    }
    (void)UseVoucher(*code);
}

engine::Task<void> DeeplinkService::UseVoucher(std::string voucherCode) {
    return StartRoutine([code = std::move(voucherCode)]() -> engine::Task<void> {
        // Code "AB12" is looked up at "/coupon-code/AB12" and redeemed at
        // "/coupon-code/AB12/redeem".
        const std::string path = "/coupon-code/" + code;
        auto lookup = co_await engine::Http::Current().Get(Deployment::ApiUrl(path));
        if (!lookup.Answered()) {
            engine::Log::Warningf("DeeplinkService: voucher {} not looked up: {}", code, lookup.error);
            co_return;
        }
        auto voucher = engine::JsonBinder::Read<VoucherResponse>(lookup.body, engine::JsonNames::IgnoreCase,
                                                                 engine::JsonNumbers::Lenient);
        if (!voucher) {
            engine::Log::Warningf("DeeplinkService: voucher {} answer unreadable: {}", code, voucher.Error());
            co_return;
        }
        if (voucher->redeemed != 0) {
            engine::Log::Debugf("DeeplinkService: voucher {} already used", code);
            co_return;
        }
        // Redeeming comes before the credit: without an answer the routine ends and the wallet
        // stays untouched. The amount comes from the look-up, not from this answer.
        auto redeem = co_await engine::Http::Current().PostForm(Deployment::ApiUrl(path + "/redeem"));
        if (!redeem.Answered()) {
            engine::Log::Warningf("DeeplinkService: voucher {} not redeemed: {}", code, redeem.error);
            co_return;
        }
        // A negative count would take coins away.
        if (voucher->coin_count > 0)
            Wallet::Collect(voucher->coin_count);
        engine::Log::Debugf("DeeplinkService: voucher {} gave {} coins", code, voucher->coin_count);
    });
}

}  // namespace quillrun
