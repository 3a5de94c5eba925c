#include "game/GameRun.hpp"

#include <cstdio>

#include "app/navigation/Navigator.hpp"
#include "app/startup/Initialization.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "engine/host/StopSignal.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/task/Awaitables.hpp"
#include "game/Application.hpp"
#include "game/GameComponents.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "play/GameManager.hpp"
#include "player/Deployment.hpp"
#include "presentation/debug/DebugJumpToScene.hpp"
#include "presentation/debug/DebugService.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/TournamentRun.hpp"

namespace quillrun {

using namespace std::chrono_literals;

namespace {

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

constexpr int kResultLingerFrames = 60;
// The tournament results fade their score in 2 s after the lines: 4 s shows them whole.
constexpr int kTournamentLingerFrames = 240;

}  // namespace

GameRun::GameRun(engine::Engine& engine, engine::Screen& screen, const CommandLineOptions& options,
                 int earlyErrors, std::function<bool()> step, std::function<std::string()> statsLine)
    : print([](const std::string& line) {
          std::printf("%s\n", line.c_str());
          std::fflush(stdout);
      }),
      engine_(engine),
      screen_(screen),
      options_(options),
      step_(std::move(step)),
      statsLine_(std::move(statsLine)) {
    RegisterGameComponents(engine.GetRegistry());
    ConfigureHttp(engine);
    // Links handed over by a second start arrive once a frame. A page has no second start:
    // its links come in its address.
#if !defined(__EMSCRIPTEN__)
    links_ = std::make_unique<engine::LinkListener>(engine::Device::Current().DataDirectory());
    if (!links_->Listening())
        engine::Log::Warningf("Application: links from a second start cannot arrive: {}", links_->Problem());
    connections_.push_back(engine.BeforeUpdate.Connect([this] { links_->Poll(); }));
#endif
    // --seed, --level and --autoplay: a repeatable run of one level, played to its end.
    if (options_.seed)
        IEnumerableExtension::Seed(*options_.seed);
    GameManager::RecordPath = options_.record;
    connections_.push_back(GameConfiguration::LevelSelected().Connect([this](GameLevel&) {
        if (options_.level)
            ChooseLevel("--level", *options_.level);
        if (options_.autoplay && options_.levels)
            ChooseLevel("--levels", options_.levels->first);
    }));
    if (options_.autoplay || options_.claim) {
        const auto input = options_.input == "tap"        ? autoplay::AutoPlayer::InputMode::Tap
                           : options_.input == "keyboard" ? autoplay::AutoPlayer::InputMode::Keyboard
                                                          : autoplay::AutoPlayer::InputMode::Drag;
        player_ = std::make_unique<autoplay::AutoPlayer>(engine, input);
        // --tournament and --claim: the lobby is walked through first.
        if (options_.tournament || options_.claim) {
            const bool claim = options_.claim.has_value();
            tournamentRun_ = std::make_unique<autoplay::TournamentRun>(
                engine, *player_,
                claim ? autoplay::TournamentRun::Goal::Claim : autoplay::TournamentRun::Goal::Play,
                claim ? *options_.claim : *options_.tournament, options_.player);
        }
        connections_.push_back(engine.GetScenes().SceneLoaded.Connect([this](const std::string& name) {
            if (name != Initialization::kMainScene)
                return;
            (void)engine::Launch([this]() -> engine::Task<void> {
                // Until the main scene carries the navigator service, its class-wide states serve.
                if (Navigator::Instance())
                    co_await Navigator::WaitInitialization();
                if (tournamentRun_) {
                    tournamentRun_->Start();
                    co_return;
                }
                if (!player_)
                    co_return;
                if (options_.levels) {
                    player_->RunLevels(options_.levels->first, options_.levels->second);
                } else {
                    player_->StartLevel();
                }
            });
        }));
    }

    // --level with the automatic player on: straight into the level, as the debug jump does.
    if (options_.level && !options_.autoplay && DebugService::RunSwitches.EnableOriven.value_or(false)) {
        connections_.push_back(engine.GetScenes().SceneLoaded.Connect([](const std::string& name) {
            if (name != Initialization::kMainScene)
                return;
            (void)engine::Launch([]() -> engine::Task<void> {
                co_await engine::NextFrame();
                engine::GameObject::Create("DebugJumpToScene").AddComponent<DebugJumpToScene>();
            });
        }));
    }

    // With --frames, the first error line ends the run.
    if (options_.frames) {
        observer_ = engine::Log::AddObserver([&engine](engine::Log::Level level, std::string_view) {
            if (level == engine::Log::Level::Error)
                engine.RequestQuit(1);
        });
        // Errors of the start-up before the rule was in place count as well.
        if (earlyErrors > 0)
            engine.RequestQuit(1);
    }
    const std::string first = options_.scene.empty() ? kStartupScene : options_.scene;
    const std::string counted = options_.scene.empty() ? Initialization::kMainScene : options_.scene;
    connections_.push_back(engine.GetScenes().SceneLoaded.Connect([this, counted](const std::string& name) {
        if (name == counted)
            counting_ = true;
    }));
    // --advert shows a house advert over the screens once they are up.
    connections_.push_back(engine.GetScenes().SceneLoaded.Connect([this](const std::string& name) {
        if (name != Initialization::kMainScene || options_.advert.empty())
            return;
        (void)engine::Launch([kind = options_.advert]() -> engine::Task<void> {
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
    }));
    // --states replaces the start-up states once the navigator has set them.
    connections_.push_back(engine.GetScenes().SceneLoaded.Connect([this](const std::string& name) {
        if (name != Initialization::kMainScene || options_.states.empty())
            return;
        (void)engine::Launch([states = options_.states]() -> engine::Task<void> {
            co_await Navigator::WaitInitialization();
            Navigator::ResetStates(states);
        });
    }));
    (void)engine.GetScenes().LoadSceneAsync(first);
}

GameRun::~GameRun() {
    if (observer_)
        engine::Log::RemoveObserver(observer_);
}

bool GameRun::Frame() {
    if (engine_.QuitRequested())
        return false;
    if (int signal = engine::StopSignal::Received()) {
        engine::Log::Debugf("Application: stopping on signal {}", signal);
        engine_.RequestQuit(0);
        return false;
    }
    if (!step_())
        return false;
    if (player_) {
        for (const auto& line : player_->TakeLines())
            print(line);
        // A run that cannot go on says where it stopped instead of hanging.
        if (player_->Stalled()) {
            std::fprintf(stderr, "%s\n", player_->Stalled()->c_str());
            tournamentRun_.reset();
            player_.reset();
            engine_.RequestQuit(1);
            return false;
        }
    }
    // The result screen is left a second to open (and be captured) before the run ends.
    if (tournamentRun_ && !options_.claim && tournamentRun_->Finished() && ++lingered_ > kTournamentLingerFrames) {
        print(tournamentRun_->ResultLine());
        tournamentRun_.reset();
        player_.reset();
        engine_.RequestQuit(0);
    }
    if (!tournamentRun_ && !options_.claim && player_ && player_->Finished() && ++lingered_ > kResultLingerFrames) {
        if (!options_.levels)
            print(player_->ResultLine());
        player_.reset();
        engine_.RequestQuit(0);
    }
    if (counting_ && options_.frames && ++countedFrames_ >= *options_.frames)
        engine_.RequestQuit(0);
    return !engine_.QuitRequested();
}

void GameRun::ChooseLevel(const char* flag, int index) {
    if (refusedLevel_ || SelectLevelForRun(index))
        return;
    // A level the catalogue does not have ends the run at once: one line, exit 2.
    std::fprintf(stderr, "quillrun: %s %d: the catalogue has no level at that index\n", flag, index);
    refusedLevel_ = true;
    engine_.RequestQuit(2);
}

int GameRun::Finish() {
    if (refusedLevel_) {
        tournamentRun_.reset();
        player_.reset();
    }
    if (tournamentRun_ && !options_.claim)
        print(tournamentRun_->ResultLine());
    else if (player_ && !options_.claim && !options_.levels)
        print(player_->ResultLine());
    tournamentRun_.reset();
    int exitCode = engine_.QuitRequested() ? engine_.ExitCode() : 0;
    if (options_.frameStats)
        print(statsLine_());
    // A game left before its end is recorded as it stands.
    if (!options_.record.empty() && GameManager::Moves().rules.rowCount > 0 && !GameManager::WriteMoveLog())
        exitCode = 1;
    if (!options_.screenshot.empty() && !screen_.SaveScreenshot(options_.screenshot))
        exitCode = 1;
    if (observer_) {
        engine::Log::RemoveObserver(observer_);
        observer_ = 0;
    }
    engine::Log::Debugf("Application: stopped after {} frames, exit code {}", engine_.GetClock().FrameCount(),
                        exitCode);
    return exitCode;
}

int GameRun::Loop() {
    while (Frame()) {
    }
    return Finish();
}

}  // namespace quillrun
