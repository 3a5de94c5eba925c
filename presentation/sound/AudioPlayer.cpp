/*
 * Plays clips on pooled sources. A request first passes the sound setting, is then noted in the
 * history, and finally takes the first idle source or adds a new one to the pool. The setting and
 * the history are static, so both work without a player instance.
 */
#include "presentation/sound/AudioPlayer.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {
namespace {
std::vector<Clip>& Played() {
    static std::vector<Clip> played;
    return played;
}
}  // namespace

std::function<bool()>& AudioPlayer::IsSoundOn() {
    static std::function<bool()> isSoundOn;
    return isSoundOn;
}

void AudioPlayer::Start() {
    RegisterAudioSource(SpawnAudioSource());
}

engine::AudioSource* AudioPlayer::SpawnAudioSource() {
    auto& object = engine::GameObject::Create("An audio source");
    return &object.AddComponent<engine::AudioSource>();
}

engine::AudioSource* AudioPlayer::RegisterAudioSource(engine::AudioSource* source) {
    AudioSources.emplace_back(source);
    return source;
}

engine::AudioSource* AudioPlayer::GetAvailableAudioSource() {
    for (auto& ref : AudioSources) {
        if (auto* source = ref.Get(); source && !source->IsPlaying())
            return source;
    }
    return RegisterAudioSource(SpawnAudioSource());
}

engine::AudioSource* AudioPlayer::PlaySoundAndGetAudioSource(Clip clip) {
    // An unset callback counts as sound on. A clip silenced here does not enter the history.
    if (auto& on = IsSoundOn(); on && !on())
        return nullptr;
    // Recorded before the instance check, so the history also lists clips requested while no
    // player exists.
    Played().push_back(clip);
    auto* player = Instance();
    if (!player)
        return nullptr;
    auto* source = player->GetAvailableAudioSource();
    source->clip = std::string(ClipMap(clip));
    source->Play();
    return source;
}

void AudioPlayer::PlaySound(Clip clip) {
    (void)PlaySoundAndGetAudioSource(clip);
}

const std::vector<Clip>& AudioPlayer::History() {
    return Played();
}

void AudioPlayer::Reset() {
    Played().clear();
}

}  // namespace quillrun
