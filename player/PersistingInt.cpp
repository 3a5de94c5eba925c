/*
 * Caches one stored integer: the first read fetches it, later reads use the cache, and a changed
 * value goes to both store and cache.
 */
#include "player/PersistingInt.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

PersistingInt::PersistingInt(std::string id, int defaultValue, bool nonNegative)
    : id_(std::move(id)), defaultValue_(defaultValue), nonNegative_(nonNegative) {}

int PersistingInt::Value() {
    if (!cached_) {
        int stored = engine::PrefsStore::GetInt(id_, defaultValue_);
        if (nonNegative_ && stored < 0) {
            engine::Log::Errorf("Player: stored {} is negative ({}); read as 0", id_, stored);
            // Corrects the cached value only; the store is not rewritten here. A stored -5 is
            // logged once and then read as 0 from the cache.
            stored = 0;
        }
        cached_ = stored;
    }
    return *cached_;
}

void PersistingInt::SetValue(int value) {
    // With nothing cached yet the value is written without reading the store first.
    if (cached_ && *cached_ == value) {
        return;
    }
    engine::PrefsStore::SetInt(id_, value);
    cached_ = value;
}

}  // namespace quillrun
