/*
 * Decides by key whether a request may pass, refilling the key's bucket from the time since its
 * last call.
 */
#include "server/RateLimiter.hpp"

#include <algorithm>

namespace quillrun::server {

bool RateLimiter::Allow(const std::string& key, std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Full buckets carry no information: drop them now and then so the map stays small.
    if (now - lastSweep_ > std::chrono::seconds(60)) {
        lastSweep_ = now;
        std::erase_if(buckets_, [&](const auto& entry) {
            double seconds = std::chrono::duration<double>(now - entry.second.last).count();
            return entry.second.tokens + seconds * perSecond_ >= burst_;
        });
    }
    // A new key starts with a full bucket.
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    double seconds = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
    // Refused calls move the time too, as their refill is already counted: at 2 per second, 0.25 s
    // after empty gives 0.5 and a refusal, another 0.25 s gives 1.0 and passes.
    b.last = now;
    if (b.tokens < 1.0) {
        return false;
    }
    b.tokens -= 1.0;
    return true;
}

}  // namespace quillrun::server
