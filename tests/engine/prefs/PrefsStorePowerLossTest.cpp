// Cuts the power under the store at seeded moments: every write not synced is dropped or
// kept at random, as a disk cache may do. Whatever was acknowledged must come back, and
// the file must pass its integrity check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/FaultVfs.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using engine::Log;
using engine::PrefsStore;
using testsupport::FaultVfs;
using Model = std::map<std::string, std::string>;

// What the store holds for the keys the workload uses.
Model Read(int keyCount) {
    Model held;
    for (int k = 0; k < keyCount; ++k) {
        std::string key = "key" + std::to_string(k);
        if (PrefsStore::HasKey(key))
            held[key] = PrefsStore::GetString(key);
    }
    return held;
}

TEST(PrefsStorePowerLossTest, CutsLoseNothingAcknowledged) {
    std::uint32_t seed = 20261224;
    if (const char* s = std::getenv("QUILLRUN_TEST_SEED"))
        seed = static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (QUILLRUN_TEST_SEED)");
    std::mt19937 random(seed);
    constexpr int kCuts = 500;
    constexpr int kKeys = 40;

    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    FaultVfs::Install();
    Model acknowledged;
    long long acknowledgedWrites = 0;
    long long inFlightKept = 0;
    long long dropped = 0;
    long long cutsInsideOpenOrClose = 0;

    for (int cut = 0; cut < kCuts; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        ASSERT_TRUE(PrefsStore::Open(path, FaultVfs::kName));
        ASSERT_TRUE(PrefsStore::KeptAsideFiles().empty()) << "the store was found damaged";
        ASSERT_TRUE(PrefsStore::CanSave());

        // The power goes at a seeded write, sync or truncate from now.
        FaultVfs::FailFrom(1 + random() % 120, false);
        Model intended = acknowledged;
        std::optional<Model> inFlight;
        for (int step = 0; step < 200 && !FaultVfs::Failed(); ++step) {
            if (random() % 16 == 0) {
                // A clean restart, so some cuts land in a checkpoint or in opening.
                PrefsStore::Close();
                if (FaultVfs::Failed())
                    break;
                if (!PrefsStore::Open(path, FaultVfs::kName))
                    break;
                continue;
            }
            {
                // One to three changes that belong together.
                PrefsStore::Transaction transaction;
                for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
                    std::string key = "key" + std::to_string(random() % kKeys);
                    if (random() % 8 == 0) {
                        PrefsStore::DeleteKey(key);
                        intended.erase(key);
                    } else {
                        std::string value = std::to_string(step) + std::string(random() % 3000, 'v');
                        PrefsStore::SetString(key, value);
                        intended[key] = value;
                    }
                }
            }
            if (PrefsStore::PendingWrites() == 0) {
                acknowledged = intended;
                ++acknowledgedWrites;
            } else {
                inFlight = intended;
                break;
            }
        }
        if (!PrefsStore::IsOpen())
            ++cutsInsideOpenOrClose;
        PrefsStore::Close();
        dropped += FaultVfs::Cut(random());
        Log::Reset();

        ASSERT_EQ(testsupport::IntegrityCheck(path, FaultVfs::kName), "ok");
        ASSERT_TRUE(PrefsStore::Open(path, FaultVfs::kName));
        ASSERT_TRUE(PrefsStore::KeptAsideFiles().empty());
        Model held = Read(kKeys);
        // The write the power cut may have made it whole, never in part.
        if (inFlight && held == *inFlight) {
            ++inFlightKept;
            acknowledged = held;
        }
        ASSERT_EQ(held, acknowledged);
        PrefsStore::Close();
    }
    std::printf(
        "power loss: %d cuts, %lld acknowledged transactions, none lost; %lld unsynced writes "
        "dropped, %lld torn, %lld new logs lost from the folder; %lld in-flight transactions kept whole; "
        "%lld cuts while opening or closing\n",
        kCuts, acknowledgedWrites, dropped, static_cast<long long>(FaultVfs::TornWrites()),
        static_cast<long long>(FaultVfs::LostEntries()), inFlightKept, cutsInsideOpenOrClose);
    EXPECT_GT(acknowledgedWrites, kCuts);
    EXPECT_GT(dropped, 0);
    // Each fault the model has must have come up, or the run proved nothing about it.
    EXPECT_GT(FaultVfs::TornWrites(), 0);
    EXPECT_GT(FaultVfs::LostEntries(), 0);
    EXPECT_GT(inFlightKept, 0);
}

}  // namespace
