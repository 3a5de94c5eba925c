// Kills a writing child with SIGKILL at seeded random moments and checks that every write
// it acknowledged is in the store afterwards, and that the file passes its integrity check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "tests/engine/prefs/writer/PrefsWriterProtocol.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using engine::Log;
using engine::PrefsStore;
using Clock = testsupport::ChildProcess::Clock;

// The writer's acknowledgements: step number and the value of the "last" counter.
struct Acks {
    int lastStep = -1;
    int lastCounter = -1;
};

// The writer under test: each line it prints acknowledges one write as "step counter".
class Writer {
public:
    Writer(const std::string& path, const std::string& tag)
        : child_(QUILLRUN_PREFS_WRITER, {path, tag}, [this](std::string_view line) {
              std::istringstream in{std::string(line)};
              in >> acks_.lastStep >> acks_.lastCounter;
          }) {
        EXPECT_TRUE(child_.Started()) << "cannot start " << QUILLRUN_PREFS_WRITER;
    }

    // Reads output until `steps` writes were acknowledged or the deadline passes;
    // false if the writer ended on its own.
    bool WaitFor(int steps, Clock::time_point deadline) {
        return child_.WaitUntil([&] { return acks_.lastStep + 1 >= steps; }, deadline);
    }
    int Kill() { return child_.Kill(); }
    const Acks& Acknowledged() const { return acks_; }

private:
    Acks acks_;
    testsupport::ChildProcess child_;
};

void ExpectStep(const std::string& tag, int i) {
    auto key = prefswriter::Key(tag, i);
    auto expected = prefswriter::ValueAt(i);
    if (auto* v = std::get_if<int>(&expected)) {
        ASSERT_EQ(PrefsStore::GetInt(key, -1), *v) << key;
    } else if (auto* f = std::get_if<float>(&expected)) {
        ASSERT_EQ(PrefsStore::GetFloat(key, -1.0f), *f) << key;
    } else {
        ASSERT_EQ(PrefsStore::GetString(key), std::get<std::string>(expected)) << key;
    }
}

TEST(PrefsStoreCrashTest, KillDuringWritesLosesNothingAcknowledged) {
    unsigned seed = 20261223;
    if (const char* s = std::getenv("QUILLRUN_TEST_SEED"))
        seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (QUILLRUN_TEST_SEED)");
    std::mt19937 random(seed);

    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    constexpr int kRounds = 40;
    std::map<std::string, int> acknowledged;  // tag -> last acknowledged step
    int counterFloor = -1;
    int totalAcks = 0;

    for (int round = 0; round < kRounds; ++round) {
        const std::string tag = "r" + std::to_string(round);
        SCOPED_TRACE("round " + tag);
        Acks acks;
        {
            Writer writer(path, tag);
            // One kill in five lands at a random time from spawning, so some hit the
            // writer while it opens (and recovers) the store; the rest after a random
            // number of acknowledged writes plus a random fraction of the next one.
            auto start = Clock::now();
            if (random() % 5 == 0) {
                ASSERT_TRUE(writer.WaitFor(std::numeric_limits<int>::max(),
                                           start + std::chrono::milliseconds(random() % 80)));
            } else {
                int steps = 1 + static_cast<int>(random() % 80);
                ASSERT_TRUE(writer.WaitFor(steps, start + std::chrono::seconds(20)));
                ASSERT_GE(writer.Acknowledged().lastStep + 1, steps) << "writer too slow or stuck";
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
            }
            int status = writer.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "writer ended by itself, status " << status;
            acks = writer.Acknowledged();
        }
        acknowledged[tag] = acks.lastStep;
        totalAcks += acks.lastStep + 1;
        counterFloor = std::max(counterFloor, acks.lastCounter);

        // Half the rounds leave the killed store to the next writer to recover.
        if (round % 2 == 1 && round != kRounds - 1)
            continue;

        Log::Reset();
        ASSERT_TRUE(PrefsStore::Open(path));
        EXPECT_TRUE(PrefsStore::KeptAsideFiles().empty()) << "a killed writer's store was taken for damage";
        EXPECT_TRUE(Log::Lines(Log::Level::Error).empty());
        for (const auto& [t, last] : acknowledged) {
            for (int i = 0; i <= last; ++i) {
                ExpectStep(t, i);
                if (HasFatalFailure())
                    return;
            }
            // The write after the last acknowledged one may or may not have landed, but
            // no further one was ever started.
            EXPECT_FALSE(PrefsStore::HasKey(prefswriter::Key(t, last + 2)));
        }
        int counter = PrefsStore::GetInt(prefswriter::kLastKey, -1);
        EXPECT_GE(counter, counterFloor);
        if (acks.lastCounter >= 0) {
            EXPECT_LE(counter, acks.lastCounter + 1);
        }
        counterFloor = counter;
        EXPECT_EQ(testsupport::IntegrityCheck(path), "ok");
        PrefsStore::Close();
    }
    // The seeded moments must really have interrupted writing, not just start-up.
    EXPECT_GT(totalAcks, kRounds);
    RecordProperty("acknowledged_writes", totalAcks);
}

}  // namespace
