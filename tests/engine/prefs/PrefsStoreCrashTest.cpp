// Kills a writing child with SIGKILL at seeded random moments and checks that every write
// it acknowledged is in the store afterwards, and that the file passes its integrity check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tests/support/TestSupport.hpp"

extern char** environ;

namespace {

using engine::Log;
using engine::PrefsStore;
using Clock = std::chrono::steady_clock;

// The writer's acknowledgements: step number and the value of the "last" counter.
struct Acks {
    int lastStep = -1;
    int lastCounter = -1;
};

class Writer {
public:
    Writer(const std::string& path, const std::string& tag) {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = QUILLRUN_PREFS_WRITER;
        char* argv[] = {program.data(), const_cast<char*>(path.c_str()), const_cast<char*>(tag.c_str()),
                        nullptr};
        int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        EXPECT_EQ(rc, 0) << "cannot start " << program;
        if (rc != 0)
            pid_ = -1;
    }

    ~Writer() {
        if (pid_ > 0)
            Kill();
        if (out_ >= 0)
            close(out_);
    }

    // Reads output until `steps` writes were acknowledged or the deadline passes;
    // false if the writer ended on its own.
    bool WaitFor(int steps, Clock::time_point deadline) {
        while (acks_.lastStep + 1 < steps) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return true;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) > 0 && !ReadSome())
                return false;
        }
        return true;
    }

    // SIGKILL, then everything the writer managed to print before it died; returns how it ended.
    int Kill() {
        kill(pid_, SIGKILL);
        while (ReadSome()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    const Acks& Acknowledged() const { return acks_; }

private:
    bool ReadSome() {
        char buffer[4096];
        ssize_t n = read(out_, buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        pending_.append(buffer, static_cast<size_t>(n));
        // Only whole lines count: a cut line is a write not yet acknowledged to us.
        for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
            std::istringstream line(pending_.substr(0, end));
            line >> acks_.lastStep >> acks_.lastCounter;
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    Acks acks_;
};

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* text, int, char** values, char**) {
                *static_cast<std::string*>(text) += values[0] ? values[0] : "NULL";
                return 0;
            },
            &out, nullptr);
    } else {
        out = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return out;
}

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
        EXPECT_EQ(IntegrityCheck(path), "ok");
        PrefsStore::Close();
    }
    // The seeded moments must really have interrupted writing, not just start-up.
    EXPECT_GT(totalAcks, kRounds);
    RecordProperty("acknowledged_writes", totalAcks);
}

}  // namespace
