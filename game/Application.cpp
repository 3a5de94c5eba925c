#include "game/Application.hpp"

#include <filesystem>

#include "app/navigation/Navigator.hpp"
#include "app/startup/Initialization.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DesktopDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "game/GameComponents.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

int RunApplication(const CommandLineOptions& options) {
    auto dataDir = engine::DesktopDevice::ResolveDataDirectory(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) engine::Log::Errorf("Application: cannot create data directory {}: {}", dataDir.string(), ec.message());
    engine::Log::SetFile((dataDir / "quillrun.log").string());
    if (!options.language.empty()) LocalizationManager::SetLanguageOverride(options.language);
    engine::Device::Set(std::make_unique<engine::DesktopDevice>(dataDir));
    engine::PrefsStore::Open((dataDir / "prefs.db").string());
    engine::Log::Debugf("Application: Quillrun {} with data in {}", QUILLRUN_VERSION, dataDir.string());

    int exitCode = 0;
    {
        engine::HeadlessHost host;
        if (!options.headless) engine::Log::Debug("Application: no window host in this build, running headless");
        auto& engine = host.GetEngine();
        RegisterGameComponents(engine.GetRegistry());

        // With --frames, the first error line ends the run.
        int observer = 0;
        if (options.frames) {
            observer = engine::Log::AddObserver([&engine](engine::Log::Level level, std::string_view) {
                if (level == engine::Log::Level::Error) engine.RequestQuit(1);
            });
        }
        const std::string first = options.scene.empty() ? kStartupScene : options.scene;
        const std::string counted = options.scene.empty() ? Initialization::kMainScene : options.scene;
        bool counting = false;
        auto loaded = engine.GetScenes().SceneLoaded.Connect([&](const std::string& name) {
            if (name == counted) counting = true;
        });
        // --states replaces the start-up states once the navigator has set them.
        auto statesLoaded = engine.GetScenes().SceneLoaded.Connect([&options](const std::string& name) {
            if (name != Initialization::kMainScene || options.states.empty()) return;
            (void)engine::Launch([states = options.states]() -> engine::Task<void> {
                co_await Navigator::WaitInitialization();
                Navigator::ResetStates(states);
            });
        });
        (void)engine.GetScenes().LoadSceneAsync(first);

        std::uint64_t counted_frames = 0;
        while (!engine.QuitRequested()) {
            host.Step();
            if (counting && options.frames && ++counted_frames >= *options.frames) engine.RequestQuit(0);
        }
        exitCode = engine.ExitCode();
        if (observer) engine::Log::RemoveObserver(observer);
        engine::Log::Debugf("Application: stopped after {} frames, exit code {}", engine.GetClock().FrameCount(),
                            exitCode);
    }
    engine::PrefsStore::Close();
    engine::Log::SetFile("");
    return exitCode;
}

}  // namespace quillrun
