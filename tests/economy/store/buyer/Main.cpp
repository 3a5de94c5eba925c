// Starts the store as the game does (restoring and redelivering what an earlier run left),
// then buys until killed, printing "<i> <receipts>" after each purchase returns: every
// printed purchase is acknowledged.
#include <cstdio>
#include <memory>

#include "economy/store/IAPManager.hpp"
#include "engine/core/Resources.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/task/Scheduler.hpp"
#include "platform/purchase/DesktopPurchaseService.hpp"
#include "tests/economy/store/buyer/BuyerProtocol.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STORE\n", argv[0]);
        return 2;
    }
    engine::Scheduler scheduler(1);
    engine::Resources::SetRoots({QUILLRUN_SOURCE_RESOURCES});
    if (!engine::PrefsStore::Open(argv[1]))
        return 3;
    auto service = buyer::StartStore();
    if (!service)
        return 4;
    scheduler.Tick(engine::TimePoint{});
    for (int i = 0;; ++i) {
        service->Complete(buyer::ProductAt(i));
        std::printf("%d %zu\n", i, platform::DesktopPurchaseService::Receipts().size());
        std::fflush(stdout);
    }
}
