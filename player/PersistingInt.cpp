#include "player/PersistingInt.hpp"

#include <utility>

#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

PersistingInt::PersistingInt(std::string id, int defaultValue)
    : id_(std::move(id)), defaultValue_(defaultValue) {}

int PersistingInt::Value() {
    if (!cached_) {
        cached_ = engine::PrefsStore::GetInt(id_, defaultValue_);
    }
    return *cached_;
}

void PersistingInt::SetValue(int value) {
    if (cached_ && *cached_ == value) {
        return;
    }
    engine::PrefsStore::SetInt(id_, value);
    cached_ = value;
}

}  // namespace quillrun
