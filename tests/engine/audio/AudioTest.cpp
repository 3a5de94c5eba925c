/*
 * Plays generated one-second sounds through AudioSource components, once on SDL's dummy driver and
 * once with a driver that cannot open. The fixture writes the WAV files into a temporary folder
 * and makes that folder the resource root, so the clip name "pop" finds sounds/pop.wav. Audio is
 * opened by each test, because the two need different outcomes, and closed by the fixture.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "tests/support/TestSupport.hpp"

namespace engine {
namespace {

// A mono 16-bit WAV of `samples` samples of a square wave.
void WriteWav(const std::string& path, int samples) {
    std::ofstream out(path, std::ios::binary);
    // Header numbers go out in the machine's own byte order, which matches WAV's on a
    // little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 header bytes plus two bytes a sample, so 22050
    // samples give 44136.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.Path() / "sounds");
        WriteWav(dir_.File("sounds/pop.wav"), 22050);
        WriteWav(dir_.File("sounds/tick.wav"), 22050);
        Resources::SetRoots({dir_.Path().string()});
    }
    void TearDown() override {
        // Clips are dropped while audio is still open, and SDL quits last.
        AudioClip::Reset();
        Audio::Close();
        Resources::Reset();
        SDL_Quit();
    }
    testsupport::TempDir dir_;
};

TEST_F(AudioTest, SourcesPlaySeveralClipsAtOnceOnTheDummyDriver) {
    ASSERT_TRUE(Audio::Open("dummy"));
    HeadlessHost host;
    auto& object = GameObject::Create("Speaker");
    auto& pop = object.AddComponent<AudioSource>();
    auto& tick = object.AddComponent<AudioSource>();
    pop.clip = "pop";
    tick.clip = "tick";
    pop.Play();
    tick.Play();
    EXPECT_TRUE(pop.IsPlaying());
    EXPECT_TRUE(tick.IsPlaying());
    pop.Stop();
    EXPECT_FALSE(pop.IsPlaying());
    EXPECT_TRUE(tick.IsPlaying());
    tick.clip = "missing";
    tick.Play();
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Audio: clip sounds/missing not found"));
    auto clip = AudioClip::Load("pop");
    ASSERT_TRUE(clip);
    // 22050 samples at 22050 Hz last 1.0 second.
    EXPECT_NEAR(clip->Length(), 1.0f, 0.05f);
}

TEST_F(AudioTest, NoDriverMeansSilenceWithOneLogLine) {
    EXPECT_FALSE(Audio::Open("no-such-driver"));
    EXPECT_TRUE(Audio::IsSilent());
    EXPECT_EQ(Log::Lines(Log::Level::Error).size(), 1u);
    HeadlessHost host;
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.clip = "pop";
    source.Play();  // goes on, silently
    EXPECT_FALSE(source.IsPlaying());
    // Still the one line from Open: playing in silence logs no further error.
    EXPECT_EQ(Log::Lines(Log::Level::Error).size(), 1u);
}

}  // namespace
}  // namespace engine
