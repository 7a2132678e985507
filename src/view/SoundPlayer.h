// Playing the skin's sounds: which sound a step asks for, and the player behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace bw {

// The skin sound (SkinSoundId) a step result asks for: finishing the level wins over a
// push, a push over a plain move; nothing when the Mover did not move.
std::optional<int> StepSound(std::int32_t stepResult);

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the sound file and returns at once. A request made while another sound is
    // still playing is dropped; a file that cannot be played plays nothing.
    virtual void Play(const std::string& path) = 0;
};

// Through Qt Multimedia; the audio device is opened on the first request only.
std::unique_ptr<SoundPlayer> MakeSystemSoundPlayer();

}  // namespace bw
