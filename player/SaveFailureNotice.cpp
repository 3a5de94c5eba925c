/*
 * Polls the store on each update and hands its pending notices to the handler held by Present.
 */
#include "player/SaveFailureNotice.hpp"

#include <string>

#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

std::function<void(const std::string& key, const std::string& argument)>& SaveFailureNotice::Present() {
    // One handler shared by all instances, empty at first; callers assign it through the returned
    // reference.
    static std::function<void(const std::string& key, const std::string& argument)> present;
    return present;
}

void SaveFailureNotice::Update() {
    if (!Present())
        return;
    if (int lost = engine::PrefsStore::TakeDroppedValuesNotice(); lost > 0)
        Present()(kValuesLostKey, std::to_string(lost));
    if (engine::PrefsStore::TakeSaveFailureNotice())
        Present()(kMessageKey, {});
}

}  // namespace quillrun
