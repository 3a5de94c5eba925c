#include "game/Application.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/navigation/Navigator.hpp"
#include "app/startup/Initialization.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "economy/ads/AdsManagerMediation.hpp"
#include "economy/store/IAPManager.hpp"
#include "economy/store/StoreCoinPackItem.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DesktopDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/host/InstanceLock.hpp"
#include "engine/host/SdlHost.hpp"
#include "engine/host/StopSignal.hpp"
#include "engine/link/DeepLinks.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/task/Awaitables.hpp"
#include "game/DictionaryWiring.hpp"
#include "game/GameComponents.hpp"
#include "game/GameRun.hpp"
#include "game/HouseServices.hpp"
#include "game/ProductNames.hpp"
#include "platform/ads/HouseAdNetwork.hpp"
#include "platform/analytics/JsonLinesEventLog.hpp"
#include "platform/notifications/LibnotifyNotificationService.hpp"
#include "platform/purchase/DesktopPurchaseService.hpp"
#include "play/GameManager.hpp"
#include "player/Deployment.hpp"
#include "player/ProgressTransfer.hpp"
#include "presentation/accessibility/TextSize.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/debug/DebugJumpToScene.hpp"
#include "presentation/debug/DebugService.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "settings/DeploymentSettings.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/TournamentRun.hpp"

namespace quillrun {

using namespace std::chrono_literals;

namespace {

// The desktop's stand-ins for the phone's SDKs: house adverts, a store with a confirmation
// dialog, libnotify, and events appended to a file of the data folder.
void UseDesktopServices(const std::filesystem::path& dataDir) {
    UseHouseServices();
    platform::NotificationService::Set(std::make_shared<platform::LibnotifyNotificationService>());
    auto events =
        std::make_shared<platform::JsonLinesEventLog>(dataDir / platform::JsonLinesEventLog::kFileName);
    platform::AttributionSdk::Set(std::make_shared<platform::JsonLinesAttribution>(events));
    platform::SocialSdk::Set(std::make_shared<platform::JsonLinesSocial>(events));
}

void DropDesktopServices() {
    platform::AdNetwork::Reset();
    platform::PurchaseService::Reset();
    platform::NotificationService::Reset();
    platform::AttributionSdk::Reset();
    platform::SocialSdk::Reset();
}

// The window opens where the player left it.
engine::SdlHost::Options WindowOptions(const std::filesystem::path& dataDir, bool vsync) {
    engine::SdlHost::Options options;
    options.window.geometryFile = (dataDir / "window.json").string();
    options.window.vsync = vsync;
    return options;
}

}  // namespace

int RunApplication(const CommandLineOptions& options) {
    auto switches = DebugSwitches::Parse(options.debug);
    if (!switches) {
        std::fprintf(stderr, "quillrun: %s\n", switches.Error().c_str());
        return 2;
    }
    DebugService::RunSwitches = std::move(switches).Value();
    engine::Product::Set(QuillrunProduct());
    auto dataDir = engine::DesktopDevice::ResolveDataDirectory(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        engine::Log::Errorf("Application: cannot create data directory {}: {}", dataDir.string(),
                            ec.message());
    // One game per data folder. A start with a deep link hands it to the game running on the
    // folder, over the socket beside the lock, and ends there.
    engine::InstanceLock lock(dataDir);
    if (lock.ReadOnlyFolder()) {
        // Nothing can be written there by anyone: play on what the store holds, said once by it.
        engine::Log::Debugf("Application: {} is read-only; running without the instance lock", dataDir.string());
    } else if (!lock.Held()) {
        std::string problem;
        // The running game may still be starting: its socket opens with its first frame.
        for (int attempt = 0; !options.link.empty() && attempt < 30; ++attempt) {
            if (engine::DeepLinks::SendToRunning(lock.Directory(), options.link, &problem)) {
                std::printf("quillrun: link handed to the running game\n");
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::fprintf(stderr, "quillrun: %s\n", lock.Problem().c_str());
        if (!problem.empty())
            std::fprintf(stderr, "quillrun: the link could not be handed over: %s\n", problem.c_str());
        return 1;
    }
    if (!options.link.empty())
        engine::DeepLinks::SetLaunchLink(options.link);
    engine::StopSignal::Install();
    int earlyErrors = 0;
    int earlyObserver = engine::Log::AddObserver([&earlyErrors](engine::Log::Level level, std::string_view) {
        if (level == engine::Log::Level::Error)
            ++earlyErrors;
    });
    if (!options.screenshot.empty()) {
        // Checked before the run, so a long run does not end in a picture that cannot be kept.
        auto folder = std::filesystem::absolute(std::filesystem::path(options.screenshot), ec).parent_path();
        if (!std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0) {
            std::fprintf(stderr, "quillrun: --screenshot: cannot write in %s\n", folder.c_str());
            engine::Log::RemoveObserver(earlyObserver);
            return 1;
        }
    }
    engine::Log::SetFile((dataDir / "quillrun.log").string());
    auto settingsPath =
        ResolveSettingsPath(options.settings.empty() ? std::nullopt : std::optional(options.settings));
    if (auto settings = LoadDeploymentSettings(settingsPath)) {
        Deployment::Set(std::move(*settings.settings));
    } else if (!options.settings.empty()) {
        // Settings asked for by name and not there: a mistake to say, not an offline game.
        std::fprintf(stderr, "quillrun: --settings: %s\n", settings.error.c_str());
        engine::Log::RemoveObserver(earlyObserver);
        engine::Log::SetFile("");
        return 2;
    } else {
        // The game plays offline without them; every request then fails to connect.
        engine::Log::Warningf("Application: deployment settings not loaded, playing offline: {}",
                              settings.error);
    }
    InstallEngineDictionaryHost();
    if (!options.language.empty())
        LocalizationManager::SetLanguageOverride(options.language);
    engine::Device::Set(std::make_unique<engine::DesktopDevice>(dataDir));
    const bool transferring = !options.exportFile.empty() || !options.importFile.empty();
    // A progress command answers in one line; its log goes to the data folder's file only.
    if (transferring)
        engine::Log::SetEcho(false);
    engine::PrefsStore::Open((dataDir / "prefs.db").string());
    if (transferring) {
        const bool exporting = !options.exportFile.empty();
        engine::Status done = engine::Status::Fail("the store of " + dataDir.string() + " cannot be opened");
        if (engine::PrefsStore::IsOpen())
            done = exporting ? ProgressTransfer::ExportTo(options.exportFile)
                             : ProgressTransfer::ImportFrom(options.importFile);
        if (!done)
            std::fprintf(stderr, "quillrun: %s %s\n",
                         exporting ? "export:" : "import:", done.Error().c_str());
        engine::Log::RemoveObserver(earlyObserver);
        engine::PrefsStore::Close();
        engine::Log::SetFile("");
        return done ? 0 : 1;
    }
    engine::Log::Debugf("Application: Quillrun {} with data in {}", QUILLRUN_VERSION, dataDir.string());
    TextSize::Apply(options.textSize);

    // Audio first: a machine without sound logs one error and goes on silent, before the
    // "first error ends the run" observer below is in place.
    engine::Log::RemoveObserver(earlyObserver);
    engine::Audio::Open(options.headless ? "dummy" : "");
    UseDesktopServices(dataDir);
    int exitCode = 0;
    if (options.headless) {
        engine::HeadlessHost host;
        host.SetRealtime(options.realtime);
        if (options.frameStats)
            host.MeasureFrames();
        GameRun run(
            host.GetEngine(), host.GetScreen(), options, earlyErrors,
            [&host] {
                host.Step();
                return true;
            },
            [&host] { return host.Stats().Line(); });
        exitCode = run.Loop();
    } else if (auto window = engine::SdlHost::Create(WindowOptions(dataDir, options.vsync))) {
        GameRun run(
            window->GetEngine(), window->GetScreen(), options, earlyErrors, [&window] { return window->Step(); },
            [&window] { return window->Stats().Line(); });
        exitCode = run.Loop();
    } else {
        exitCode = 1;
    }
    DropDesktopServices();
    engine::Screen::Shutdown();
    engine::PrefsStore::Close();
    engine::Log::SetFile("");
    DebugService::Reset();
    return exitCode;
}

}  // namespace quillrun
