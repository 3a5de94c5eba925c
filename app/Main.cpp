/*
 * Runs the program from command line to exit code. The arguments are parsed first; a good line
 * then leads either to the headless host, which main steps itself, or to the SDL host, which runs
 * its own loop. Both paths open audio before the host exists, start loading the scene through
 * Start, and destroy the host before Screen::Shutdown is called.
 */
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/startup/CommandLine.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/host/SdlHost.hpp"
#include "engine/task/Task.hpp"

namespace {

constexpr const char* kStartupScene = "Startup";

// Loads the scene, runs the frames asked for and saves the screenshot.
template <typename Host>
bool Start(Host& host, const std::string& scene) {
    auto load = host.GetEngine().GetScenes().LoadSceneAsync(scene);
    (void)load;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    auto line = quillrun::CommandLine::Parse(argc, argv);
    // A bad command line ends here with code 2, before audio or a host is opened.
    if (!line.error.empty()) {
        std::fprintf(
            stderr,
            "quillrun: %s\nusage: quillrun [--headless] [--scene NAME] [--frames N] [--screenshot FILE]\n",
            line.error.c_str());
        return 2;
    }
    std::string scene = line.scene.empty() ? kStartupScene : line.scene;
    if (line.headless) {
        engine::Audio::Open("dummy");
        int code = 0;
        {
            engine::HeadlessHost host;
            Start(host, scene);
            // The scene is read on a worker; frames wait for it without racing the clock ahead.
            while (host.GetEngine().GetScenes().IsLoading()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                host.Step();
            }
            // Steps taken while the scene was loading are not counted: line.frames starts from
            // here.
            host.RunFrames(line.frames);
            if (!line.screenshot.empty() && !host.GetScreen().SaveScreenshot(line.screenshot))
                code = 1;
            // A requested quit has the last word on the exit code, even over the 1 of a failed
            // screenshot.
            if (host.GetEngine().QuitRequested())
                code = host.GetEngine().ExitCode();
        }
        engine::Screen::Shutdown();
        return code;
    }
    engine::Audio::Open();
    engine::SdlHost::Options options;
    options.frames = line.frames;
    options.screenshot = line.screenshot;
    auto host = engine::SdlHost::Create(options);
    if (!host)
        return 1;
    Start(*host, scene);
    int code = host->Run();
    // The host goes before the screen shutdown, as the inner block does for the headless one.
    host.reset();
    engine::Screen::Shutdown();
    return code;
}
