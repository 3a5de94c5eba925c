/*
 * Serves voucher look-ups and redemptions from a table of codes that the test fills. A look-up
 * reports the coins and whether the code is used, and a redemption marks it used, so the two
 * routes share their state under one mutex.
 */
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "tests/support/https/HttpsTestServer.hpp"

namespace testsupport {

// The backend's voucher look-up and redemption: each code pays once.
class FakeVouchers {
public:
    void Add(const std::string& code, int coins) {
        std::lock_guard lock(mutex_);
        coins_[code] = coins;
    }
    void FailRedeem(int status) { redeemStatus_ = status; }

    // The handlers keep a pointer to this object, so it must outlive the running server.
    void Install(HttpsTestServer& server) {
        // The pattern also matches an empty code, which then gets the 404 for unknown codes.
        server.Server().Get(R"(/coupon-code/(\w*))", [this](const httplib::Request& req,
                                                            httplib::Response& res) {
            std::lock_guard lock(mutex_);
            auto it = coins_.find(req.matches[1]);
            if (it == coins_.end()) {
                res.status = 404;
                res.set_content(R"({"error":"unknown_code"})", "application/json");
                return;
            }
            // The redeemed member is the number 1 or 0, not a JSON boolean.
            res.set_content("{\"code\":\"" + it->first + "\",\"coin_count\":" + std::to_string(it->second) +
                                ",\"redeemed\":" + (redeemed_.count(it->first) ? "1" : "0") + "}",
                            "application/json");
        });
        server.Server().Post(
            R"(/coupon-code/(\w+)/redeem)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                // A forced failure returns before the voucher is marked, so it can still be
                // redeemed later.
                if (redeemStatus_ != 200) {
                    res.status = redeemStatus_;
                    return;
                }
                // The known-code check comes first, so an unknown code is never marked as
                // redeemed. A second redemption fails to insert and gets 409 too.
                if (!coins_.count(req.matches[1]) || !redeemed_.emplace(req.matches[1], true).second) {
                    res.status = 409;
                    return;
                }
                res.set_content("{}", "application/json");
            });
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> coins_;
    std::map<std::string, bool> redeemed_;
    int redeemStatus_ = 200;
};

}  // namespace testsupport
