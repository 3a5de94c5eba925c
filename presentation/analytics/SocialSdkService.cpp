/*
 * Activates the app with the social SDK, initialising it first if needed; the returned task is
 * complete before Init's callback need have run.
 */
#include "presentation/analytics/SocialSdkService.hpp"

#include "platform/analytics/AttributionSdk.hpp"

namespace quillrun {

engine::Task<void> SocialSdkService::Initialize() {
    auto& social = platform::SocialSdk::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Init([] { platform::SocialSdk::Current().ActivateApp(); });
    }
    return engine::CompletedTask();
}

}  // namespace quillrun
