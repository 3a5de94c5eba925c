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
    // The advert key and attribution token are the deployment's; without its settings the
    // scene's values serve.
    AdsManagerMediation::DeployedKey() = Deployment::Settings().ad_key;
    AnalyticsService::DeployedToken() = Deployment::Settings().attribution_token;
    platform::AdNetwork::Set(std::make_shared<platform::HouseAdNetwork>());
    auto store = std::make_shared<platform::DesktopPurchaseService>();
    store->DescribeProduct = [](const std::string& productId) {
        auto item = IAPManager::GetBoDescription(productId);
        if (item && item->remove_ads)
            return LocalizationManager::GetString("store.confirm.remove-ads");
        return fmt::format(fmt::runtime(LocalizationManager::GetString("store.confirm.coins")),
                           StoreCoinPackItem::FormatReward(item ? item->coin_count : 0));
    };
    platform::PurchaseService::Set(store);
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

// The level at this catalogue index becomes the selected one, unlocked for this run only;
// false when the catalogue has none there.
bool SelectLevelForRun(int index) {
    GameLevel* level = LevelCatalogue::GetLevel(index);
    if (!level)
        return false;
    // Levels the player has earned are opened now, as the home would: its opening
    // sequence would otherwise select the player's next level instead of this one.
    for (const auto& earned : LevelCatalogue::Levels()) {
        if (earned->CanUnlock())
            earned->Unlock();
    }
    level->Unlocked = true;
    GameManager::SetSelectedLevel(level);
    GameManager::CurrentGameMode = GameMode::NORMAL;
    return true;
}

// Requests trust the deployment's own authority beside the system's.
void ConfigureHttp(engine::Engine& engine) {
    auto options = engine.GetHttp().Options();
    options.caFile = Deployment::Settings().ca_file;
    engine.GetHttp().SetOptions(options);
}

// The window opens where the player left it.
engine::SdlHost::Options WindowOptions(const std::filesystem::path& dataDir, bool vsync) {
    engine::SdlHost::Options options;
    options.window.geometryFile = (dataDir / "window.json").string();
    options.window.vsync = vsync;
    return options;
}

// Runs the scenes on a host until quit; `step` runs one frame and is false once the window closed.

template <typename Host, typename StepFn>
int Run(Host& host, const CommandLineOptions& options, int earlyErrors, StepFn step) {
    auto& engine = host.GetEngine();
    RegisterGameComponents(engine.GetRegistry());
    ConfigureHttp(engine);
    // Links handed over by a second start arrive once a frame.
    engine::LinkListener links(engine::Device::Current().DataDirectory());
    if (!links.Listening())
        engine::Log::Warningf("Application: links from a second start cannot arrive: {}", links.Problem());
    auto linkPoll = engine.BeforeUpdate.Connect([&links] { links.Poll(); });
    // --seed, --level and --autoplay: a repeatable run of one level, played to its end.
    if (options.seed)
        IEnumerableExtension::Seed(*options.seed);
    GameManager::RecordPath = options.record;
    // A level the catalogue does not have ends the run at once: one line, exit 2.
    bool refusedLevel = false;
    auto choose = [&engine, &refusedLevel](const char* flag, int index) {
        if (refusedLevel || SelectLevelForRun(index))
            return;
        std::fprintf(stderr, "quillrun: %s %d: the catalogue has no level at that index\n", flag, index);
        refusedLevel = true;
        engine.RequestQuit(2);
    };
    auto levelChoice = GameConfiguration::LevelSelected().Connect([&options, &choose](GameLevel&) {
        if (options.level)
            choose("--level", *options.level);
        if (options.autoplay && options.levels)
            choose("--levels", options.levels->first);
    });
    std::unique_ptr<autoplay::AutoPlayer> player;
    // --tournament and --claim: the lobby is walked through first.
    std::unique_ptr<autoplay::TournamentRun> tournamentRun;
    engine::ScopedConnection autoplayStart;
    if (options.autoplay || options.claim) {
        const auto input = options.input == "tap"        ? autoplay::AutoPlayer::InputMode::Tap
                           : options.input == "keyboard" ? autoplay::AutoPlayer::InputMode::Keyboard
                                                         : autoplay::AutoPlayer::InputMode::Drag;
        player = std::make_unique<autoplay::AutoPlayer>(engine, input);
        if (options.tournament || options.claim) {
            const bool claim = options.claim.has_value();
            tournamentRun = std::make_unique<autoplay::TournamentRun>(
                engine, *player,
                claim ? autoplay::TournamentRun::Goal::Claim : autoplay::TournamentRun::Goal::Play,
                claim ? *options.claim : *options.tournament, options.player);
        }
        autoplayStart = engine.GetScenes().SceneLoaded.Connect(
            [&player, &options, &tournamentRun](const std::string& name) {
                if (name != Initialization::kMainScene)
                    return;
                (void)engine::Launch([&player, &options, &tournamentRun]() -> engine::Task<void> {
                    // Until the main scene carries the navigator service, its class-wide states serve.
                    if (Navigator::Instance())
                        co_await Navigator::WaitInitialization();
                    if (tournamentRun) {
                        tournamentRun->Start();
                        co_return;
                    }
                    if (!player)
                        co_return;
                    if (options.levels) {
                        player->RunLevels(options.levels->first, options.levels->second);
                    } else {
                        player->StartLevel();
                    }
                });
            });
    }

    // --level with the automatic player on: straight into the level, as the debug jump does.
    engine::ScopedConnection debugJump;
    if (options.level && !options.autoplay && DebugService::RunSwitches.EnableOriven.value_or(false)) {
        debugJump = engine.GetScenes().SceneLoaded.Connect([](const std::string& name) {
            if (name != Initialization::kMainScene)
                return;
            (void)engine::Launch([]() -> engine::Task<void> {
                co_await engine::NextFrame();
                engine::GameObject::Create("DebugJumpToScene").AddComponent<DebugJumpToScene>();
            });
        });
    }

    // With --frames, the first error line ends the run.
    int observer = 0;
    if (options.frames) {
        observer = engine::Log::AddObserver([&engine](engine::Log::Level level, std::string_view) {
            if (level == engine::Log::Level::Error)
                engine.RequestQuit(1);
        });
        // Errors of the start-up before the rule was in place count as well.
        if (earlyErrors > 0)
            engine.RequestQuit(1);
    }
    const std::string first = options.scene.empty() ? kStartupScene : options.scene;
    const std::string counted = options.scene.empty() ? Initialization::kMainScene : options.scene;
    bool counting = false;
    auto loaded = engine.GetScenes().SceneLoaded.Connect([&](const std::string& name) {
        if (name == counted)
            counting = true;
    });
    // --advert shows a house advert over the screens once they are up.
    auto advertLoaded = engine.GetScenes().SceneLoaded.Connect([&options](const std::string& name) {
        if (name != Initialization::kMainScene || options.advert.empty())
            return;
        (void)engine::Launch([kind = options.advert]() -> engine::Task<void> {
            co_await Navigator::WaitInitialization();
            co_await engine::Delay(500ms);
            auto& network = platform::AdNetwork::Current();
            if (kind == "video") {
                network.LoadRewardedVideo();
                network.ShowRewardedVideo("CommandLine");
            } else {
                network.LoadInterstitial();
                network.ShowInterstitial();
            }
        });
    });
    // --states replaces the start-up states once the navigator has set them.
    auto statesLoaded = engine.GetScenes().SceneLoaded.Connect([&options](const std::string& name) {
        if (name != Initialization::kMainScene || options.states.empty())
            return;
        (void)engine::Launch([states = options.states]() -> engine::Task<void> {
            co_await Navigator::WaitInitialization();
            Navigator::ResetStates(states);
        });
    });
    (void)engine.GetScenes().LoadSceneAsync(first);

    std::uint64_t countedFrames = 0;
    constexpr int kResultLingerFrames = 60;
    // The tournament results fade their score in 2 s after the lines: 4 s shows them whole.
    constexpr int kTournamentLingerFrames = 240;
    int lingered = 0;
    while (!engine.QuitRequested()) {
        if (int signal = engine::StopSignal::Received()) {
            engine::Log::Debugf("Application: stopping on signal {}", signal);
            engine.RequestQuit(0);
            break;
        }
        if (!step())
            break;
        if (player) {
            for (const auto& line : player->TakeLines()) {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            }
            // A run that cannot go on says where it stopped instead of hanging.
            if (player->Stalled()) {
                std::fprintf(stderr, "%s\n", player->Stalled()->c_str());
                tournamentRun.reset();
                player.reset();
                engine.RequestQuit(1);
                break;
            }
        }
        // The result screen is left a second to open (and be captured) before the run ends.
        if (tournamentRun && !options.claim && tournamentRun->Finished() &&
            ++lingered > kTournamentLingerFrames) {
            std::printf("%s\n", tournamentRun->ResultLine().c_str());
            tournamentRun.reset();
            player.reset();
            engine.RequestQuit(0);
        }
        if (!tournamentRun && !options.claim && player && player->Finished() &&
            ++lingered > kResultLingerFrames) {
            if (!options.levels)
                std::printf("%s\n", player->ResultLine().c_str());
            player.reset();
            engine.RequestQuit(0);
        }
        if (counting && options.frames && ++countedFrames >= *options.frames)
            engine.RequestQuit(0);
    }
    if (refusedLevel) {
        tournamentRun.reset();
        player.reset();
    }
    if (tournamentRun && !options.claim)
        std::printf("%s\n", tournamentRun->ResultLine().c_str());
    else if (player && !options.claim && !options.levels)
        std::printf("%s\n", player->ResultLine().c_str());
    tournamentRun.reset();
    int exitCode = engine.QuitRequested() ? engine.ExitCode() : 0;
    if (options.frameStats)
        std::printf("%s\n", host.Stats().Line().c_str());
    // A game left before its end is recorded as it stands.
    if (!options.record.empty() && GameManager::Moves().rules.rowCount > 0 && !GameManager::WriteMoveLog())
        exitCode = 1;
    if (!options.screenshot.empty() && !host.GetScreen().SaveScreenshot(options.screenshot))
        exitCode = 1;
    if (observer)
        engine::Log::RemoveObserver(observer);
    engine::Log::Debugf("Application: stopped after {} frames, exit code {}", engine.GetClock().FrameCount(),
                        exitCode);
    return exitCode;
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
        exitCode = Run(host, options, earlyErrors, [&host] {
            host.Step();
            return true;
        });
    } else if (auto window = engine::SdlHost::Create(WindowOptions(dataDir, options.vsync))) {
        exitCode = Run(*window, options, earlyErrors, [&window] { return window->Step(); });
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
