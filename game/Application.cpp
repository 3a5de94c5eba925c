#include "game/Application.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/navigation/Navigator.hpp"
#include "app/startup/Initialization.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DesktopDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/host/InstanceLock.hpp"
#include "engine/host/SdlHost.hpp"
#include "engine/host/StopSignal.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "game/DictionaryWiring.hpp"
#include "game/GameComponents.hpp"
#include "play/GameManager.hpp"
#include "player/ProgressTransfer.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tools/autoplay/AutoPlayer.hpp"

namespace quillrun {

namespace {

// The level at this catalogue index becomes the selected one, unlocked for this run only.
void SelectLevelForRun(int index) {
    GameLevel* level = LevelCatalogue::GetLevel(index);
    if (!level) {
        engine::Log::Errorf("Application: --level {}: the catalogue has no level at that index", index);
        return;
    }
    level->Unlocked = true;
    GameManager::SetSelectedLevel(level);
    GameManager::CurrentGameMode = GameMode::NORMAL;
}

// Runs the scenes on a host until quit; `step` runs one frame and is false once the window closed.
template <typename Host, typename StepFn>
int Run(Host& host, const CommandLineOptions& options, int earlyErrors, StepFn step) {
    auto& engine = host.GetEngine();
    RegisterGameComponents(engine.GetRegistry());
    // --seed, --level and --autoplay: a repeatable run of one level, played to its end.
    if (options.seed)
        IEnumerableExtension::Seed(*options.seed);
    GameManager::RecordPath = options.record;
    auto levelChoice = GameConfiguration::LevelSelected().Connect([&options](GameLevel&) {
        if (options.level)
            SelectLevelForRun(*options.level);
        if (options.autoplay && options.levels)
            SelectLevelForRun(options.levels->first);
    });
    std::unique_ptr<autoplay::AutoPlayer> player;
    engine::ScopedConnection autoplayStart;
    if (options.autoplay) {
        const auto input = options.input == "tap"        ? autoplay::AutoPlayer::InputMode::Tap
                           : options.input == "keyboard" ? autoplay::AutoPlayer::InputMode::Keyboard
                                                         : autoplay::AutoPlayer::InputMode::Drag;
        player = std::make_unique<autoplay::AutoPlayer>(engine, input);
        autoplayStart = engine.GetScenes().SceneLoaded.Connect([&player, &options](const std::string& name) {
            if (name != Initialization::kMainScene)
                return;
            (void)engine::Launch([&player, &options]() -> engine::Task<void> {
                // Until the main scene carries the navigator service, its class-wide states serve.
                if (Navigator::Instance())
                    co_await Navigator::WaitInitialization();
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
        }
        // The result screen is left a second to open (and be captured) before the run ends.
        if (player && player->Finished() && ++lingered > kResultLingerFrames) {
            if (!options.levels)
                std::printf("%s\n", player->ResultLine().c_str());
            player.reset();
            engine.RequestQuit(0);
        }
        if (counting && options.frames && ++countedFrames >= *options.frames)
            engine.RequestQuit(0);
    }
    if (player && !options.levels)
        std::printf("%s\n", player->ResultLine().c_str());
    int exitCode = engine.QuitRequested() ? engine.ExitCode() : 0;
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
    auto dataDir = engine::DesktopDevice::ResolveDataDirectory(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        engine::Log::Errorf("Application: cannot create data directory {}: {}", dataDir.string(),
                            ec.message());
    // One game per data folder. A start with a deep link will hand it to the running one
    // here (through lock.Directory()) instead of stopping.
    engine::InstanceLock lock(dataDir);
    if (!lock.Held()) {
        std::fprintf(stderr, "quillrun: %s\n", lock.Problem().c_str());
        return 1;
    }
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

    // Audio first: a machine without sound logs one error and goes on silent, before the
    // "first error ends the run" observer below is in place.
    engine::Log::RemoveObserver(earlyObserver);
    engine::Audio::Open(options.headless ? "dummy" : "");
    int exitCode = 0;
    if (options.headless) {
        engine::HeadlessHost host;
        exitCode = Run(host, options, earlyErrors, [&host] {
            host.Step();
            return true;
        });
    } else if (auto window = engine::SdlHost::Create({})) {
        exitCode = Run(*window, options, earlyErrors, [&window] { return window->Step(); });
    } else {
        exitCode = 1;
    }
    engine::Screen::Shutdown();
    engine::PrefsStore::Close();
    engine::Log::SetFile("");
    return exitCode;
}

}  // namespace quillrun
