/*
 * Holds the process-wide attribution and social SDKs, one function-local static slot for each.
 * Current fills an empty slot with a recording fake and keeps it there, so events sent before Set
 * stay in that fake and are not passed on to the SDK set later.
 */
#include "platform/analytics/AttributionSdk.hpp"

namespace platform {
namespace {
std::shared_ptr<AttributionSdk>& AttributionSlot() {
    static std::shared_ptr<AttributionSdk> sdk;
    return sdk;
}
std::shared_ptr<SocialSdk>& SocialSlot() {
    static std::shared_ptr<SocialSdk> sdk;
    return sdk;
}
}  // namespace

AttributionSdk& AttributionSdk::Current() {
    auto& slot = AttributionSlot();
    if (!slot)
        slot = std::make_shared<FakeAttributionSdk>();
    return *slot;
}
void AttributionSdk::Set(std::shared_ptr<AttributionSdk> sdk) {
    AttributionSlot() = std::move(sdk);
}
void AttributionSdk::Reset() {
    AttributionSlot().reset();
}

SocialSdk& SocialSdk::Current() {
    auto& slot = SocialSlot();
    if (!slot)
        slot = std::make_shared<FakeSocialSdk>();
    return *slot;
}
void SocialSdk::Set(std::shared_ptr<SocialSdk> sdk) {
    SocialSlot() = std::move(sdk);
}
void SocialSdk::Reset() {
    SocialSlot().reset();
}

}  // namespace platform
