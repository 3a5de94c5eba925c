/*
 * Holds the process-wide network in a function-local static; Current fills an empty slot with
 * NoAdNetwork, so the first call after Reset gets a silent network again.
 */
#include "platform/ads/AdNetwork.hpp"

namespace platform {
namespace {
std::shared_ptr<AdNetwork>& Slot() {
    static std::shared_ptr<AdNetwork> network;
    return network;
}
}  // namespace

AdNetwork& AdNetwork::Current() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_shared<NoAdNetwork>();
    return *slot;
}

void AdNetwork::Set(std::shared_ptr<AdNetwork> network) {
    Slot() = std::move(network);
}

void AdNetwork::Reset() {
    Slot().reset();
}

}  // namespace platform
