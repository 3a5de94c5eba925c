/*
 * Starts the score server or runs one admin command, then turns the outcome into an exit code.
 * Options, settings and limits load first, since both paths stop on errors there. The server path
 * then checks the database, builds the store, API and HTTP server, and blocks in Run on the main
 * thread. A second thread waits for signals and either reloads the certificate or drains and stops
 * the server. The two threads meet through `done`, which main sets once Run has returned.
 */
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "server/AccessLog.hpp"
#include "server/Admin.hpp"
#include "server/Api.hpp"
#include "server/CertificateReload.hpp"
#include "server/DatabaseCopy.hpp"
#include "server/ForwardedFor.hpp"
#include "server/HttpServer.hpp"
#include "server/Metrics.hpp"
#include "server/Migrations.hpp"
#include "server/ScoreVerifier.hpp"
#include "server/ServerLimits.hpp"
#include "server/ServerLog.hpp"
#include "server/ServerOptions.hpp"
#include "server/SqlConnection.hpp"
#include "settings/DeploymentSettings.hpp"
#include "settings/ProgramFolders.hpp"

using namespace quillrun;
using namespace quillrun::server;

namespace {

// Commands that work on the database without a server; the database is never made here.
int RunAdminCommand(const ServerOptions& options) {
    // Copy names its own source and target, so it is handled before the check on options.database,
    // which it does not use.
    if (options.admin == AdminCommand::Copy) {
        std::string reason;
        if (!CopyDatabase(options.copyFrom, options.copyTo, std::cout, &reason)) {
            std::cerr << "quillrun-server admin: copy: " << OneLine(reason) << "\n";
            return 1;
        }
        return 0;
    }
    // An empty string means there is nothing to report; other text is the message shown to the
    // operator.
    if (std::string missing = MissingSqliteFile(options.database); !missing.empty()) {
        std::cerr << "quillrun-server admin: " << missing << " (the admin commands never create one)\n";
        return 1;
    }
    if (options.admin == AdminCommand::Migrate) {
        if (options.dryRun) {
            // The dry run only reads the version and lists what is above it. With the schema at 1
            // and the newest at 3, it prints versions 2 and 3 and then "2 to apply".
            auto connection = OpenSqlConnection(options.database);
            auto pending = PendingMigrations(*connection);
            for (const PendingMigration& m : pending) {
                std::cout << "would apply " << m.version << ": " << m.what << "\n";
            }
            std::cout << "schema at " << CurrentVersion(*connection) << ", newest " << LatestSchemaVersion()
                      << ", " << pending.size() << " to apply\n";
            return 0;
        }
        std::cout << "schema at " << Store(options.database, 1).Migrate() << "\n";
        return 0;
    }
    Store store(options.database, 2);
    // The schema is brought up to date before the command runs, so RunAdmin works on the tables
    // this build knows. Its result becomes the exit code of the process.
    store.Migrate();
    return RunAdmin(options, store, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedOptions parsed = ParseServerOptions(args);
    // Exit code 2 means the server could not start because of its options, settings or limits; 1
    // is used for failures after that and for admin commands.
    if (!parsed.options) {
        std::cerr << "quillrun-server: " << parsed.error << " (see --help)\n";
        return 2;
    }
    ServerOptions options = *parsed.options;
    if (options.help) {
        std::cout << ServerUsage();
        return 0;
    }
    const auto settingsPath = ResolveSettingsPath(options.settings);
    SettingsLoad settings = LoadDeploymentSettings(settingsPath);
    if (!settings) {
        std::cerr << "quillrun-server: " << settings.error << "\n";
        return options.admin == AdminCommand::None ? 2 : 1;
    }
    LimitsLoad limits = LoadServerLimits(settingsPath.string());
    if (!limits.error.empty()) {
        std::cerr << "quillrun-server: " << limits.error << "\n";
        return options.admin == AdminCommand::None ? 2 : 1;
    }
    // The command line wins over the limits file. From here on `threads` holds a value, which the
    // dereference at the store below relies on.
    options.threads = options.threads.value_or(limits.limits.threads);

    // Signals go to one waiting thread only; every other thread starts with them blocked.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    // Threads inherit the mask of the thread that makes them, so this must come before any thread
    // is started. A thread made earlier could take SIGTERM with its default action and end the
    // process without draining.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    signal(SIGPIPE, SIG_IGN);

    try {
        if (options.admin != AdminCommand::None) {
            return RunAdminCommand(options);
        }
        // --create only lifts this refusal; without it, a mistyped path ends here rather than
        // starting on an empty database.
        if (std::string missing = MissingSqliteFile(options.database); !missing.empty() && !options.create) {
            std::cerr << "quillrun-server: " << missing << " (give --create to make a new one)\n";
            return 1;
        }
        std::vector<AddressBlock> proxies;
        for (const std::string& block : options.trustedProxies) {
            proxies.push_back(*AddressBlock::Parse(block));
        }
        ForwardedFor forwarded(std::move(proxies));
        Metrics metrics(QUILLRUN_VERSION);
        AccessLog accessLog(stdout);
        CertificateReload certificates(options.cert, options.key);

        // The store gets one more than the thread count as its second argument, for example 9 with
        // 8 threads.
        Store store(options.database, static_cast<std::size_t>(*options.threads) + 1);
        store.Migrate();
        auto now = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
        // The culture most games are played in is ready before the first post.
        PreloadWords("en-GB");
        // The steady clock keeps a change of system time out of the measured duration. `metrics`
        // is captured by reference, so it has to be declared before the Api that receives this
        // function and outlive it.
        auto timedReplay = [&metrics](const MovesCheck& check) {
            auto start = std::chrono::steady_clock::now();
            MovesVerdict verdict = ReplayMoves(check);
            metrics.ObserveVerification(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            return verdict;
        };
        Api api(*settings.settings, store, timedReplay, now, limits.limits);
        Documents documents(options.staticDir, ResourceRoots().front());
        // Declared after the objects it is given, so it is destroyed before them when the block
        // ends.
        HttpServer http(options, api, store, documents,
                        Operations{limits.limits, metrics, accessLog, forwarded, certificates});
        std::string reason;
        // Binding happens before the waiter thread exists, so a port that cannot be had returns
        // here with no thread left to join.
        if (!http.Bind(&reason)) {
            std::cerr << "quillrun-server: " << reason << "\n";
            return 1;
        }
        std::atomic<bool> done{false};
        const ServerLimits& l = limits.limits;
        std::thread waiter([&] {
            while (true) {
                int sig = 0;
                // Takes one of the blocked signals from the pending set; no handler runs, so the
                // code below may lock, allocate and log freely.
                sigwait(&signals, &sig);
                // Tested before the signal is looked at, because the SIGTERM main sends to wake
                // this thread must not begin a drain.
                if (done) {
                    return;
                }
                if (sig == SIGHUP) {
                    std::string why;
                    ServerLog(certificates.Reload(&why) ? "SIGHUP: certificate and key reloaded"
                                                        : "SIGHUP: kept the certificate in use: " + why);
                    // A failed reload is only logged, and the loop goes back to waiting, so SIGHUP
                    // can be sent again.
                    continue;
                }
                ServerLog(
                    fmt::format("{}: not ready; closing the port in {} s, then finishing requests in flight",
                                sig == SIGTERM ? "SIGTERM" : "SIGINT", l.drainSeconds));
                http.Drain();
                // Sleeps in steps of 100 ms so the wait ends early once Run has returned:
                // drainSeconds of 5 gives at most 50 steps.
                for (int i = 0; i < l.drainSeconds * 10 && !done; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                // The server may still be entering its loop: ask until it has stopped, for a while.
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(l.shutdownSeconds);
                while (!done) {
                    if (std::chrono::steady_clock::now() > deadline) {
                        ServerLog("requests still in flight after the shutdown time: leaving them");
                        // _exit runs no destructors and flushes no stdio buffers, so access log
                        // lines still held in stdout are written out first.
                        std::fflush(stdout);
                        _exit(1);
                    }
                    http.Stop();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                return;
            }
        });
        http.Run();
        // Must be set before the signal is sent, or the waiter could wake, find it false and start
        // a drain. If the waiter is already draining, this is what ends its loops.
        done = true;
        // Wake the waiter if the loop ended for another reason.
        pthread_kill(waiter.native_handle(), SIGTERM);
        // The waiter uses locals of main by reference, so it has to finish before they go out of
        // scope.
        waiter.join();
    } catch (const std::exception& e) {
        std::cerr << "quillrun-server: " << OneLine(e.what()) << "\n";
        return 1;
    }
    return 0;
}
