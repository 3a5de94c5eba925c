/*
 * Keeps one integer per stage in the preferences store, keyed by prefix plus stage id; a nonzero
 * value reads as paid.
 */
#include "home/StageReward.hpp"

#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

bool StageReward::IsPaid(const std::string& stageId) {
    return engine::PrefsStore::GetInt(std::string(kKeyPrefix) + stageId) != 0;
}

void StageReward::MarkPaid(const std::string& stageId) {
    engine::PrefsStore::SetInt(std::string(kKeyPrefix) + stageId, 1);
}

}  // namespace quillrun
