#include "presentation/sound/AudioPlayer.hpp"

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

void AudioPlayer::PlaySound(Clip clip) {
    if (auto& on = IsSoundOn(); on && !on()) return;
    Played().push_back(clip);
}

const std::vector<Clip>& AudioPlayer::History() { return Played(); }

void AudioPlayer::Reset() { Played().clear(); }

}  // namespace quillrun
