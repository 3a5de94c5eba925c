/*
 * Fixture for tests that talk to a real HTTPS server started inside the test, with a fake device,
 * a preference store in a temporary folder and the engine's own HTTP client. SetUp prepares
 * everything but leaves the server unstarted, so a test adds its routes, calls StartServer and
 * only then creates the player or sends requests. Answers arrive in wall-clock time, so the
 * waiting helpers run host frames until a condition holds or a limit passes.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Deployment.hpp"
#include "player/Player.hpp"
#include "player/backend/ScoreClient.hpp"
#include "tests/support/TestSupport.hpp"
#include "tests/support/https/HttpsTestServer.hpp"
#include "tests/support/https/NetworkRun.hpp"

namespace testsupport {

// A game's backend side against an HTTPS server of the test's own: a store, the deployment
// settings pointing every host at the server, a Player service, short time-outs.
class BackendFixture : public ::testing::Test {
public:
    // The API, static and origin hosts all become the one test server. web_host stays a fixed
    // name, as it is matched against links and not connected to.
    static quillrun::DeploymentSettings SettingsFor(const std::string& host) {
        quillrun::DeploymentSettings settings;
        settings.api_host = settings.static_host = settings.origin_host = host;
        settings.web_host = "quillrun.localhost";
        settings.account_salt = "-acct-dev-key-";
        settings.score_salt = "-score-dev-secret-";
        settings.claim_salt = "-claim-devkey-";
        settings.no_uuid_placeholder = "NA";
        return settings;
    }

protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The data folder and the store come before ResetStatics, so the player's statics start
        // over with this test's empty store in place.
        engine::FakeDevice::Install().SetDataDirectory(dir.Path());
        ASSERT_TRUE(engine::PrefsStore::Open(dir.File("prefs.db")));
        quillrun::Player::ResetStatics();
        certificates = TestCertificates::Make(dir.Path() / "tls", "trusted");
        server = std::make_unique<HttpsTestServer>(certificates);
        engine::HttpOptions options;
        // The client is given the test's own certificate authority; without it the TLS handshake
        // with the server would fail.
        options.caFile = certificates.caFile;
        options.connectTimeout = std::chrono::seconds(3);
        options.totalTimeout = std::chrono::seconds(5);
        options.maxBodyBytes = 1024 * 1024;
        host.GetEngine().GetHttp().SetOptions(options);
    }
    // Routes first, then this.
    void StartServer() {
        // The host is read after the start, so the settings point at a server that is already
        // listening.
        server->Start();
        quillrun::Deployment::Set(SettingsFor(server->Host()));
    }
    void TearDown() override {
        // The server goes first and the store is closed while its folder still exists, since `dir`
        // is a member and outlives TearDown.
        server.reset();
        quillrun::Deployment::Reset();
        quillrun::Player::ResetStatics();
        engine::PrefsStore::Close();
        engine::Device::Reset();
        engine::Log::Reset();
        engine::Log::SetEcho(true);
    }
    quillrun::Player& MakePlayer() {
        auto& player = engine::GameObject::Create("Player").AddComponent<quillrun::Player>();
        host.RunFrames(2);
        return player;
    }
    // Waits up to 8 s by default, longer than the 5 s a single request may take, so a request that
    // times out still ends its task here. Failures are recorded without stopping the test, so
    // callers go on afterwards.
    template <typename T>
    NetworkRun Await(const engine::Task<T>& task, double wallMs = 8000) {
        auto run = RunUntilWall(
            host, [&] { return task.IsCompleted(); }, wallMs);
        EXPECT_TRUE(run.done) << "the exchange never ended";
        if (run.done && task.IsFaulted())
            ADD_FAILURE() << "the exchange failed with an exception";
        return run;
    }
    // A score post of the game just won, awaited, and the re-send of pending posts it started.
    quillrun::ScorePostResult PostScore(int tournamentId, int score,
                                        std::optional<std::string> moves = std::nullopt) {
        auto task = quillrun::ScoreClient::SendScore(tournamentId, score, std::move(moves));
        Await(task);
        auto resent = RunUntilWall(
            host, [] { return !quillrun::ScoreClient::Resending(); }, 8000);
        EXPECT_TRUE(resent.done) << "the re-send never ended";
        // A failed or unfinished post gives a default result, because Result() has a value only
        // after success.
        return task.IsCompletedSuccessfully() ? task.Result() : quillrun::ScorePostResult{};
    }
    static bool Warned(std::string_view text) {
        return engine::Log::Contains(engine::Log::Level::Warning, text);
    }
    static bool NoErrorLines() { return engine::Log::Lines(engine::Log::Level::Error).empty(); }

    TempDir dir;
    TestCertificates certificates;
    std::unique_ptr<HttpsTestServer> server;
    engine::HeadlessHost host;
};

}  // namespace testsupport
