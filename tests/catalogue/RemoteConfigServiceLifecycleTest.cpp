/*
 * Runs the remote-configuration service on a headless host with a counting backend, to show what
 * reaches that backend and when. Added as a plain component, the service starts but never
 * initialises, so waiting tasks stay pending and focus changes fetch nothing. A subclass then runs
 * the set-up by hand, covering the dependency check, the registered defaults and the fetch on
 * focus. The configuration properties keep their built-in values throughout.
 */
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/RemoteConfigService.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"

namespace {

using quillrun::RemoteConfigBackend;
using quillrun::RemoteConfigService;
using RemoteConfig = quillrun::RemoteConfigService::RemoteConfig;

// Scriptable stand-in that counts what reaches it.
class FakeBackend : public RemoteConfigBackend {
public:
    DependencyStatus status = DependencyStatus::Available;
    int checks = 0;
    int fetches = 0;
    // Keeps the last table handed over, so a test can compare it with DefaultsConfig entry by
    // entry.
    std::vector<std::pair<std::string_view, std::int64_t>> defaults;

    engine::Task<DependencyStatus> CheckDependencies() override {
        ++checks;
        co_return status;
    }
    engine::Task<void> SetDefaults(std::vector<std::pair<std::string_view, std::int64_t>> values) override {
        defaults = std::move(values);
        co_return;
    }
    engine::Task<void> Fetch() override {
        ++fetches;
        co_return;
    }
};

// Reaches the set-up that the service itself never runs.
class ExposedService : public RemoteConfigService {
public:
    using RemoteConfigService::Initialize;
};

class RemoteConfigServiceLifecycle : public ::testing::Test {
protected:
    // The backend is static state of the service, so it is set before a test adds the component
    // and cleared afterwards, which keeps it from leaking into the next test.
    void SetUp() override { RemoteConfigService::SetBackend(backend); }
    void TearDown() override { RemoteConfigService::SetBackend(nullptr); }

    engine::HeadlessHost host;
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
};

// Instance is set as soon as the component is added. After 30 frames Started is true, yet the wait
// is still pending and the backend has seen neither a check nor any defaults.
TEST_F(RemoteConfigServiceLifecycle, OwnStartStepMeansNoInitialisationAndNoRequest) {
    auto& service = engine::GameObject::Create("Config").AddComponent<RemoteConfigService>();
    EXPECT_EQ(RemoteConfigService::Instance(), &service);
    auto waiting = RemoteConfigService::WaitInitialization();
    host.RunFrames(30);
    EXPECT_TRUE(service.Started());
    EXPECT_FALSE(service.Initialized.IsCompleted());
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_EQ(backend->checks, 0);
    EXPECT_TRUE(backend->defaults.empty());
}

TEST_F(RemoteConfigServiceLifecycle, FocusChangesNoSettingAndReachesNothing) {
    auto& service = engine::GameObject::Create("Config").AddComponent<RemoteConfigService>();
    host.Step();
    // The pending tasks are collected so that all five can be examined after the last round, once
    // the frames have had their chance to finish them.
    std::vector<engine::Task<void>> gains;
    for (int i = 0; i < 5; ++i) {
        gains.push_back(service.OnApplicationFocus(true));
        auto loss = service.OnApplicationFocus(false);
        // Losing focus waits for nothing and is complete on return; only a gain waits for the
        // initialisation.
        EXPECT_TRUE(loss.IsCompletedSuccessfully());
        host.RunFrames(3);
    }
    for (const auto& gain : gains) {
        EXPECT_FALSE(gain.IsCompleted()) << "waits for an initialisation that never comes";
    }
    EXPECT_EQ(backend->fetches, 0);
    EXPECT_EQ(RemoteConfig::InitialCoinCount(), 100);
    EXPECT_EQ(RemoteConfig::ScoreWordLength3(), 250);
    EXPECT_EQ(RemoteConfig::ScoreWordLength2(), 250);
}

// logged tells whether the status should leave an error line.
struct StatusCase {
    RemoteConfigBackend::DependencyStatus status;
    bool logged;

    friend void PrintTo(const StatusCase& c, std::ostream* os) {
        *os << RemoteConfigBackend::StatusName(c.status);
    }
};

class RemoteConfigSetUp : public RemoteConfigServiceLifecycle,
                          public ::testing::WithParamInterface<StatusCase> {};

TEST_P(RemoteConfigSetUp, ChecksThenRegistersTheWholeTableWhateverTheStatus) {
    backend->status = GetParam().status;
    // The derived type makes Initialize callable, as the service's own start does not run it.
    auto& service = engine::GameObject::Create("Config").AddComponent<ExposedService>();
    auto task = service.Initialize();
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 10));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(backend->checks, 1);
    // Holds for the unavailable statuses too: a failed check is logged but does not stop the
    // defaults from being registered.
    EXPECT_EQ(backend->defaults, RemoteConfigService::DefaultsConfig());
    EXPECT_EQ(
        engine::Log::Contains(engine::Log::Level::Error,
                              "RemoteConfig: could not resolve all dependencies of the remote-configuration "
                              "service: " +
                                  std::string(RemoteConfigBackend::StatusName(GetParam().status))),
        GetParam().logged);

    // Were the service ever initialised, a focus gain would fetch once, and still no
    // property would read the fetched values.
    service.InitializedCompletion->TrySetResult(0);
    // The completion set just above is what a focus gain waits for, so this one gets through to
    // the backend and the count goes from 0 to 1.
    auto gain = service.OnApplicationFocus(true);
    ASSERT_TRUE(host.RunUntil([&] { return gain.IsCompleted(); }, 10));
    EXPECT_EQ(backend->fetches, 1);
    EXPECT_EQ(RemoteConfig::HintJokerCost(), 50);
}

// Available is the one status here that must leave the log without the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigSetUp,
    ::testing::Values(StatusCase{RemoteConfigBackend::DependencyStatus::Available, false},
                      StatusCase{RemoteConfigBackend::DependencyStatus::UnavailableMissing, true},
                      StatusCase{RemoteConfigBackend::DependencyStatus::UnavailableOther, true}));

}  // namespace
