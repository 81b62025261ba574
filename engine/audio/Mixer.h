#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

/// The channel groups, each with its own volume and mute.
enum class SoundGroup { Sound, Music };
/// Number of SoundGroup values.
constexpr int kSoundGroupCount = 2;

/// One voice as the mixer holds it, for callers that want to know what is playing.
struct VoiceInfo {
    /// The id Play returned.
    int id = 0;
    /// The clip's name.
    std::string clip;
    SoundGroup group = SoundGroup::Sound;
    /// The voice's own volume (before the group's).
    float volume = 1.0f;
    bool loop = false;
    /// Stop was asked for: the voice is ramping down and then goes.
    bool stopping = false;
    /// Samples played so far (loops included).
    long long played = 0;
};

/// Mixes voices into mono float samples at kSampleRate: each voice is its clip times its volume times its group's
/// volume, summed and kept within -1 … 1. Every change of loudness (a start, a stop, a mute, a volume) ramps over a
/// few milliseconds, so nothing clicks. Safe to call from the audio device's thread and the game's at once.
class Mixer {
public:
    /// Samples per second of every clip and of the output.
    static constexpr int kSampleRate = 22050;
    /// Seconds of the ramp a start, a stop or a change of volume takes at the least.
    static constexpr float kRampSeconds = 0.01f;

    /// Starts `clip` in `group` at `volume` (0 … 1), looping or once, rising over `fadeSeconds` (at least the
    /// short ramp). Returns the voice id (0 for a null or empty clip, which plays nothing).
    int Play(const AudioClip* clip, SoundGroup group, float volume = 1.0f, bool loop = false, float fadeSeconds = 0.0f);
    /// Ramps the voice down over `fadeSeconds` (at least the short ramp) and then drops it; unknown ids are ignored.
    void Stop(int voice, float fadeSeconds = 0.0f);
    /// Stops every voice of a group.
    void StopGroup(SoundGroup group, float fadeSeconds = 0.0f);
    /// Drops every voice at once (no ramp: for resets).
    void Clear();
    /// Whether the voice is still there (a stopping voice is, until its ramp ends).
    bool IsPlaying(int voice) const;

    /// The group's volume, 0 … 1 (1 to start with).
    float GroupVolume(SoundGroup group) const;
    /// Sets the group's volume, kept within 0 … 1.
    void SetGroupVolume(SoundGroup group, float volume);
    /// Whether the group is muted.
    bool GroupMuted(SoundGroup group) const;
    /// Mutes or unmutes a group: its voices keep playing, silently, so a loop comes back where it would be.
    void SetGroupMuted(SoundGroup group, bool muted);

    /// The voices now, in the order they started.
    std::vector<VoiceInfo> Voices() const;

    /// Mixes the next `count` samples into `out` (written, not added to); voices that end are dropped.
    void Mix(float* out, int count);

private:
    struct Voice {
        int id = 0;
        std::string clip;
        std::shared_ptr<const std::vector<float>> samples;
        SoundGroup group = SoundGroup::Sound;
        float volume = 1.0f;
        bool loop = false;
        size_t position = 0;
        long long played = 0;
        float gain = 0.0f;   // where the ramp is now
        float target = 1.0f; // where it goes
        float step = 0.0f;   // change per sample
        bool stopping = false;
    };
    struct Group {
        float volume = 1.0f;
        bool muted = false;
        float gain = 1.0f;
        float target = 1.0f;
        float step = 0.0f;
    };

    static float RampStep(float from, float to, float seconds);
    void RetargetGroup(Group& group);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    std::array<Group, kSoundGroupCount> _groups{};
    int _nextId = 1;
    // Per-sample gains of each group for the block being mixed (kept to spare the audio thread allocations).
    std::array<std::vector<float>, kSoundGroupCount> _groupGain;
};

} // namespace eng
