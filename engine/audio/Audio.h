#pragma once

#include <string>

#include "audio/Mixer.h"
#include "core/Object.h"

namespace eng {

class AudioClip;

/// Where the process-wide sound goes.
enum class AudioOutput {
    /// Nothing opened yet (in a browser: until the first tap, as browsers require).
    NotStarted,
    /// Played on the audio device.
    Device,
    /// No device could be opened (headless, CI, a machine without sound): nothing plays, the game goes on.
    Silent,
};

/// The game's sound: SDL2_mixer on the audio device, with the channels of one Mixer for the process. Without a
/// device it is silent with one notice, never a failure.
class Audio {
public:
    /// The process-wide channels (what plays, group volumes and mutes).
    static Mixer& MainMixer();
    /// Plays a clip once in a group; 0 (nothing) for a null clip.
    static int PlayOneShot(const Ref<AudioClip>& clip, SoundGroup group = SoundGroup::Sound, float volume = 1.0f);
    /// Plays a clip looping in a group, rising over `fadeSeconds`; 0 for a null clip.
    static int PlayLoop(const Ref<AudioClip>& clip, SoundGroup group, float volume = 1.0f, float fadeSeconds = 0.0f);
    /// Stops a voice, falling over `fadeSeconds` (at least a few milliseconds).
    static void Stop(int voice, float fadeSeconds = 0.0f);

    /// Opens the audio device if it is not open yet (a windowed run does this at its start; in a browser the first
    /// finger down does, and resumes the page's audio); without a device the output turns silent with one notice.
    static void Start();
    /// Where the sound goes now.
    static AudioOutput Output();
    /// Halts every voice and closes the device (at exit; the next Start tries to open it again).
    static void Shutdown();

    /// Drops every voice and sets both groups back to full volume, unmuted (engine reset; the device stays).
    static void Reset();
};

/// Installs the audio module: WAV files load as AudioClip assets, a browser starts the audio at the first finger
/// down, an engine reset clears the channels. A second call does nothing.
void InstallAudioModule();

} // namespace eng
