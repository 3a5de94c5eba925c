/*
 * Runs the process from start to exit: command line, then settings, then store, then either one
 * admin command or the HTTPS server. A command line that cannot be used ends with 2, while a later
 * exception or a failed bind ends with 1. Serving blocks in http.Run() until the waiter thread
 * receives a stop signal and asks the server to stop.
 */
#include <signal.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "server/Admin.hpp"
#include "server/Api.hpp"
#include "server/HttpServer.hpp"
#include "server/ScoreVerifier.hpp"
#include "server/ServerLog.hpp"
#include "server/ServerOptions.hpp"
#include "settings/DeploymentSettings.hpp"

using namespace quillrun;
using namespace quillrun::server;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedOptions parsed = ParseServerOptions(args);
    if (!parsed.options) {
        std::cerr << "quillrun-server: " << parsed.error << " (see --help)\n";
        return 2;
    }
    const ServerOptions& options = *parsed.options;
    if (options.help) {
        std::cout << ServerUsage();
        return 0;
    }
    SettingsLoad settings = LoadDeploymentSettings(ResolveSettingsPath(options.settings));
    if (!settings) {
        std::cerr << "quillrun-server: " << settings.error << "\n";
        // An admin command reports 1 here, because its usage text promises exit codes 0 or 1 only.
        return options.admin == AdminCommand::None ? 2 : 1;
    }

    // Signals go to one waiting thread only; every other thread starts with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // This must come before any thread is created, since a new thread inherits the signal mask of
    // its creator.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a connection the peer has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    try {
        Store store(options.database, static_cast<std::size_t>(options.threads) + 1);
        store.Migrate();
        // Admin commands run after Migrate(), so they find the newest schema even on a new
        // database.
        if (options.admin != AdminCommand::None) {
            return RunAdmin(options, store, std::cout, std::cerr);
        }
        auto now = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
        // The culture most games are played in is ready before the first post.
        PreloadWords("en-GB");
        Api api(*settings.settings, store, ReplayMoves, now);
        Documents documents(options.staticDir, QUILLRUN_SOURCE_RESOURCES);
        HttpServer http(options, api, store, documents);
        std::string reason;
        if (!http.Bind(&reason)) {
            std::cerr << "quillrun-server: " << reason << "\n";
            return 1;
        }
        std::atomic<bool> done{false};
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            ServerLog(sig == SIGTERM ? "SIGTERM: finishing requests in flight"
                                     : "SIGINT: finishing requests");
            // The server may still be entering its loop: ask until it has stopped.
            while (!done) {
                http.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        http.Run();
        // Set before the wake-up below, so a waiter woken by it skips the stop loop. If the waiter
        // has already left sigwait, the blocked signal just stays pending.
        done = true;
        // Wake the waiter if the loop ended for another reason.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    } catch (const std::exception& e) {
        std::cerr << "quillrun-server: " << OneLine(e.what()) << "\n";
        return 1;
    }
    return 0;
}
