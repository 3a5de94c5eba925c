/*
 * Plays one sound at a time per source: Play and PlayOneShot both stop the current one first. The
 * source holds the playing clip and its channel number, and IsPlaying checks both against Audio's
 * record, so Stop leaves alone a channel that another clip has taken.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("Clip", clip).Field("Volume", volume).Field("Loop", loop).Field("PlayOnStart", playOnStart);
}

void AudioSource::Start() {
    if (playOnStart)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    if (clip.empty())
        return;
    // Reloads after `clip` has changed, or after an earlier load failed.
    if (!loaded_ || loaded_->Name() != clip)
        loaded_ = AudioClip::Load(clip);
    if (!loaded_)
        return;
    // Must run before playing_ is replaced, since the old clip is what identifies the channel.
    Stop();
    playing_ = loaded_;
    channel_ = Audio::Play(*playing_, volume, loop ? -1 : 0);
}

void AudioSource::PlayOneShot(const std::string& name) {
    auto shot = AudioClip::Load(name);
    if (!shot)
        return;
    Stop();
    playing_ = shot;
    channel_ = Audio::Play(*playing_, volume, 0);
}

void AudioSource::Stop() {
    if (IsPlaying())
        Audio::Stop(channel_);
    channel_ = -1;
}

bool AudioSource::IsPlaying() const {
    // A channel reused by another source is no longer ours.
    return channel_ >= 0 && playing_ && Audio::ChannelClip(channel_) == playing_.get() &&
           Audio::IsPlaying(channel_);
}

}  // namespace engine
