/*
 * Passes the store's save failure notice to the game's presenter, testing the presenter first so
 * that no notice is used up unseen.
 */
#include "player/SaveFailureNotice.hpp"

#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

std::function<void(const std::string& key)>& SaveFailureNotice::Present() {
    static std::function<void(const std::string& key)> present;
    return present;
}

void SaveFailureNotice::Update() {
    if (Present() && engine::PrefsStore::TakeSaveFailureNotice())
        Present()(kMessageKey);
}

}  // namespace quillrun
