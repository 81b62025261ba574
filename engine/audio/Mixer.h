#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;

namespace eng {

class Audio;
class AudioClip;

/// The channel groups, each with its own volume and mute.
enum class SoundGroup { Sound, Music };
/// Number of SoundGroup values.
constexpr int kSoundGroupCount = 2;

/// One voice as SDL2_mixer plays it, for callers that want to know what is playing.
struct VoiceInfo {
    /// The id Play returned.
    int id = 0;
    /// The clip's name.
    std::string clip;
    SoundGroup group = SoundGroup::Sound;
    /// The voice's own volume as asked for (0 … 1, before the group's).
    float volume = 1.0f;
    bool loop = false;
    /// Stop was asked for: the voice is fading out and then goes.
    bool stopping = false;
    /// The SDL2_mixer channel it plays on (-1 in the list of starts once the channel has moved on).
    int channel = -1;
    /// The channel's volume as SDL2_mixer holds it now, 0 … 128 (it climbs during a fade-in, falls in a fade-out).
    int channelVolume = 0;
    /// The group's volume as applied to the voice's sound, 0 … 128 (0 while the group is muted).
    int groupVolume = 0;
};

/// The game's sound channels on SDL2_mixer: a voice is a clip played on one of the channels of its group (sound
/// effects and music have channels of their own, so neither crowds out the other), at its own volume times its
/// group's. Starts with a fade and every stop fade through SDL2_mixer, never quicker than kMinFadeSeconds, so
/// nothing clicks. While no device is open nothing plays (Play returns 0), but group volumes and mutes are kept and
/// apply once it opens. One per process, owned by Audio; used from the game's thread.
class Mixer {
public:
    /// Samples per second of every clip.
    static constexpr int kSampleRate = 22050;
    /// SDL2_mixer channels opened, and how many of them are the music's (the rest are the sound effects').
    static constexpr int kChannels = 16;
    static constexpr int kMusicChannels = 4;
    /// The shortest fade of a stop or a fading start. SDL2_mixer steps a fade once per device block (about 12 ms),
    /// so a fade gets a few steps at least.
    static constexpr float kMinFadeSeconds = 0.03f;
    /// How many starts RecentStarts keeps.
    static constexpr int kStartsKept = 32;

    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();

    /// Starts `clip` in `group` at `volume` (0 … 1), looping or once; with a fade (or looping) it rises over
    /// `fadeSeconds` (at least kMinFadeSeconds), a one-shot without one starts at once (clips begin from silence).
    /// Returns the voice id; 0 when nothing plays: a null or empty clip, no device open, or every channel of the
    /// group busy.
    int Play(const AudioClip* clip, SoundGroup group, float volume = 1.0f, bool loop = false, float fadeSeconds = 0.0f);
    /// Fades the voice out over `fadeSeconds` (at least kMinFadeSeconds) and then drops it; unknown or finished
    /// ids are ignored.
    void Stop(int voice, float fadeSeconds = 0.0f);
    /// Stops every voice of a group.
    void StopGroup(SoundGroup group, float fadeSeconds = 0.0f);
    /// Halts every voice at once (no fade: for resets).
    void Clear();
    /// Whether the voice is still playing (a stopping voice is, until its fade ends).
    bool IsPlaying(int voice) const;

    /// The group's volume, 0 … 1 (1 to start with).
    float GroupVolume(SoundGroup group) const;
    /// Sets the group's volume, kept within 0 … 1.
    void SetGroupVolume(SoundGroup group, float volume);
    /// Whether the group is muted.
    bool GroupMuted(SoundGroup group) const;
    /// Mutes or unmutes a group: its voices keep playing, silently, so a loop comes back where it would be.
    void SetGroupMuted(SoundGroup group, bool muted);

    /// The voices playing now, in the order they started, as SDL2_mixer reports them.
    std::vector<VoiceInfo> Voices() const;
    /// The last kStartsKept voices started since the last Clear, oldest first, whether or not they still play.
    std::vector<VoiceInfo> RecentStarts() const;
    /// Converts the clip to the device's format ahead of its first start: now when a device is open, else as soon
    /// as one opens (while the clip still lives). The asset loader does this for every clip it reads.
    void Prepare(const AudioClip& clip);
    /// Whether the clip is in the device's format already.
    bool IsPrepared(const AudioClip& clip) const;
    /// Whether a device is open and the channels are there.
    bool Attached() const { return _attached; }

private:
    friend class Audio;
    Mixer() = default;

    struct ClipSound {
        std::weak_ptr<const std::vector<float>> samples;
        // The samples in the device's format, made once.
        std::shared_ptr<Mix_Chunk> converted;
        // One sound per group over the same converted samples, since SDL2_mixer's per-sound volume carries the
        // group's volume; each keeps the converted samples alive.
        std::array<std::shared_ptr<Mix_Chunk>, kSoundGroupCount> chunks;
    };
    struct Channel {
        int id = 0;
        std::string clip;
        SoundGroup group = SoundGroup::Sound;
        float volume = 1.0f;
        bool loop = false;
        bool stopping = false;
        // Kept while the channel may play it, even after its clip is gone.
        std::shared_ptr<Mix_Chunk> chunk;
    };
    struct Group {
        float volume = 1.0f;
        bool muted = false;
    };

    /// Allocates and groups the channels once the device is open.
    void Attach();
    /// Halts everything and frees every sound before the device closes.
    void Detach();
    ClipSound* SoundFor(const std::shared_ptr<const std::vector<float>>& samples, const std::string& name);
    std::shared_ptr<Mix_Chunk> ChunkFor(const AudioClip& clip, SoundGroup group);
    int GroupLevel(SoundGroup group) const;
    void ApplyGroup(SoundGroup group);
    const Channel* Find(int voice, int* channel) const;

    bool _attached = false;
    std::vector<Channel> _channels;
    std::vector<ClipSound> _sounds;
    // Clips to convert when the device opens: their samples and names.
    std::vector<std::pair<std::weak_ptr<const std::vector<float>>, std::string>> _toPrepare;
    std::array<Group, kSoundGroupCount> _groups{};
    std::deque<VoiceInfo> _starts;
    int _nextId = 1;
};

} // namespace eng
