/*
 * Plays clips on a fixed set of SDL2_mixer channels and keeps track of the voice each one holds.
 * Play gets a chunk through ChunkFor and SoundFor, takes a free channel of the group and records
 * the voice under a new id, by which Stop and IsPlaying find it again. Loudness has two parts: the
 * channel's volume belongs to the voice and its fades, the chunk's volume to the group. Conversion
 * needs an open device, so clips prepared before Attach wait in a list.
 */
#include "audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/AudioClip.h"
#include "core/Log.h"

namespace eng {

namespace {

// NaN would pass through std::clamp unchanged, so it becomes 0; infinity also counts as silence,
// not as full volume.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Keeps array access in range: a value outside the enum falls back to group 0.
size_t GroupIndex(SoundGroup group) {
    auto i = static_cast<size_t>(group);
    return i < kSoundGroupCount ? i : 0;
}

// SDL2_mixer's tag of a group's channels.
int Tag(SoundGroup group) {
    return static_cast<int>(GroupIndex(group));
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64.
int Level(float volume) {
    return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME));
}

// 2.5 seconds give 2500; 90 are cut to 60000, and NaN or a negative time gives the minimum.
int FadeMilliseconds(float seconds) {
    const float s =
        std::isfinite(seconds) ? std::clamp(seconds, Mixer::kMinFadeSeconds, 60.0f) : Mixer::kMinFadeSeconds;
    return static_cast<int>(std::lround(s * 1000.0f));
}

// The clip's samples as a WAV file in memory (mono 32-bit float), for SDL2_mixer to read and convert to the
// device's format.
std::vector<Uint8> WavOf(const std::vector<float>& samples) {
    const auto dataBytes = static_cast<Uint32>(samples.size() * sizeof(float));
    std::vector<Uint8> out;
    out.reserve(44 + dataBytes);
    auto bytes = [&](const void* p, size_t n) {
        const auto* b = static_cast<const Uint8*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&](Uint32 v) {
        const Uint32 le = SDL_SwapLE32(v);
        bytes(&le, 4);
    };
    auto u16 = [&](Uint16 v) {
        const Uint16 le = SDL_SwapLE16(v);
        bytes(&le, 2);
    };
    bytes("RIFF", 4);
    // The RIFF size leaves out the first 8 of the 44 header bytes. 100 samples are 400 data bytes,
    // so 436 is written here.
    u32(36 + dataBytes);
    bytes("WAVEfmt ", 8);
    u32(16);
    u16(3); // IEEE float
    u16(1);
    u32(Mixer::kSampleRate);
    u32(Mixer::kSampleRate * sizeof(float));
    u16(sizeof(float));
    u16(32);
    bytes("data", 4);
    u32(dataBytes);
    for (float s : samples) {
        Uint32 bits = 0;
        // Copies the float's bit pattern into an integer, so that u32 can write it in the
        // little-endian order WAV uses.
        std::memcpy(&bits, &s, sizeof bits);
        u32(bits);
    }
    return out;
}

} // namespace

Mixer::~Mixer() {
    Detach();
}

void Mixer::Attach() {
    if (_attached) return;
    Mix_AllocateChannels(kChannels);
    // The last kMusicChannels channels are set apart, so a burst of sounds cannot use up those for
    // music. Both ends are inclusive: if there were 10 channels with 2 for music, sounds would get
    // 0 to 7 and music 8 to 9.
    Mix_GroupChannels(0, kChannels - kMusicChannels - 1, Tag(SoundGroup::Sound));
    Mix_GroupChannels(kChannels - kMusicChannels, kChannels - 1, Tag(SoundGroup::Music));
    _channels.assign(kChannels, Channel{});
    // Has to be set before the loop, as SoundFor returns null while unattached.
    _attached = true;
    // Only weak references are kept, so clips dropped while waiting are skipped.
    for (const auto& [weak, name] : _toPrepare)
        if (auto samples = weak.lock()) SoundFor(samples, name);
    _toPrepare.clear();
}

void Mixer::Detach() {
    if (!_attached) return;
    // Voices stop before the lines below let go of the chunks they read.
    Mix_HaltChannel(-1);
    _channels.clear();
    // Converted samples fit the device they were made for; after another Attach a clip is
    // converted again when next used.
    _sounds.clear();
    _attached = false;
}

// Muting leaves the stored volume alone, so unmuting brings the old level back.
int Mixer::GroupLevel(SoundGroup group) const {
    const Group& g = _groups[GroupIndex(group)];
    return g.muted ? 0 : Level(g.volume);
}

// Use the returned pointer before the next call, which may erase or add entries.
Mixer::ClipSound* Mixer::SoundFor(const std::shared_ptr<const std::vector<float>>& samples, const std::string& name) {
    if (!_attached || !samples || samples->empty()) return nullptr;
    // The cache does not keep clips alive; entries whose samples are gone are swept out here. A
    // voice still playing one holds the converted data through its own chunk.
    std::erase_if(_sounds, [](const ClipSound& s) { return s.samples.expired(); });
    // Matches by sample pointer, not by name, so two clips with the same name stay apart.
    auto it =
        std::find_if(_sounds.begin(), _sounds.end(), [&](const ClipSound& s) { return s.samples.lock() == samples; });
    if (it != _sounds.end()) return &*it;
    const std::vector<Uint8> wav = WavOf(*samples);
    // The final 1 has SDL2_mixer close the reader. The chunk gets its own converted copy, so `wav`
    // may go at the end of this function.
    Mix_Chunk* loaded = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!loaded) {
        Log::Warning("audio: " + name + ": SDL2_mixer cannot take it: " + Mix_GetError());
        return nullptr;
    }
    _sounds.push_back({samples, std::shared_ptr<Mix_Chunk>(loaded, &Mix_FreeChunk), {}});
    return &_sounds.back();
}

void Mixer::Prepare(const AudioClip& clip) {
    if (clip.Samples()->empty()) return;
    if (_attached) {
        SoundFor(clip.Samples(), clip.Name());
        return;
    }
    // Sweeping here keeps the list from growing with dead clips while no device opens.
    std::erase_if(_toPrepare, [](const auto& p) { return p.first.expired(); });
    _toPrepare.emplace_back(clip.Samples(), clip.Name());
}

bool Mixer::IsPrepared(const AudioClip& clip) const {
    return std::any_of(_sounds.begin(), _sounds.end(),
                       [&](const ClipSound& s) { return s.samples.lock() == clip.Samples(); });
}

std::shared_ptr<Mix_Chunk> Mixer::ChunkFor(const AudioClip& clip, SoundGroup group) {
    ClipSound* sound = SoundFor(clip.Samples(), clip.Name());
    if (!sound) return nullptr;
    // A chunk carries a single volume, so each group needs its own; with a shared one, turning
    // down music would also turn down the same clip played as a sound.
    std::shared_ptr<Mix_Chunk>& chunk = sound->chunks[GroupIndex(group)];
    if (chunk) return chunk;
    // A sound that only points at the converted samples (SDL2_mixer frees the struct alone).
    Mix_Chunk* view = Mix_QuickLoad_RAW(sound->converted->abuf, sound->converted->alen);
    if (!view) {
        Log::Warning("audio: " + clip.Name() + ": SDL2_mixer cannot take it: " + Mix_GetError());
        return nullptr;
    }
    // The deleter holds `converted`, so the sample data outlives this view even after SoundFor has
    // dropped the entry.
    chunk.reset(view, [converted = sound->converted](Mix_Chunk* c) { Mix_FreeChunk(c); });
    // ApplyGroup reaches a chunk only when the group changes, so a new one takes the current level
    // now.
    Mix_VolumeChunk(view, GroupLevel(group));
    return chunk;
}

int Mixer::Play(const AudioClip* clip, SoundGroup group, float volume, bool loop, float fadeSeconds) {
    if (!clip || clip->Samples()->empty() || !_attached) return 0;
    // Normalised once, so the tag, the chunk and the recorded voice agree on the group.
    group = static_cast<SoundGroup>(GroupIndex(group));
    std::shared_ptr<Mix_Chunk> chunk = ChunkFor(*clip, group);
    if (!chunk) return 0;
    // Gives -1 when the group's channels are all busy; the new sound is then dropped and no
    // playing one is cut off.
    const int channel = Mix_GroupAvailable(Tag(group));
    if (channel < 0 || channel >= kChannels) return 0;
    // A fade-in rises to the channel's volume as it is when the fade starts.
    Mix_Volume(channel, Level(volume));
    // A loop fades in even when fadeSeconds is 0, over the minimum time.
    const bool fade = loop || fadeSeconds > 0.0f;
    // -1 repeats until stopped; 0 plays once.
    const int loops = loop ? -1 : 0;
    const int started = fade ? Mix_FadeInChannel(channel, chunk.get(), loops, FadeMilliseconds(fadeSeconds))
                             : Mix_PlayChannel(channel, chunk.get(), loops);
    if (started < 0) {
        Log::Warning("audio: " + clip->Name() + " did not start: " + Mix_GetError());
        return 0;
    }
    Channel& c = _channels[static_cast<size_t>(channel)];
    // Replaces the slot's previous voice and releases its chunk, which is in order now that the
    // channel plays the new one.
    c = {_nextId++, clip->Name(), group, Clamp01(volume), loop, false, std::move(chunk)};
    _starts.push_back({c.id, c.clip, group, c.volume, loop, false, channel, 0, GroupLevel(group)});
    if (_starts.size() > static_cast<size_t>(kStartsKept)) _starts.pop_front();
    return c.id;
}

const Mixer::Channel* Mixer::Find(int voice, int* channel) const {
    // An unused slot has id 0, so without this test 0 would match one.
    if (voice == 0) return nullptr;
    // A finished voice keeps its slot until the channel is used again or cleared, so a match does
    // not mean it still sounds; callers ask Mix_Playing as well.
    for (size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].id == voice) {
            *channel = static_cast<int>(i);
            return &_channels[i];
        }
    return nullptr;
}

void Mixer::Stop(int voice, float fadeSeconds) {
    int channel = -1;
    const Channel* found = Find(voice, &channel);
    // A voice already stopping is left alone, so a second call does not restart its fade with
    // another length.
    if (!found || found->stopping || !Mix_Playing(channel)) return;
    _channels[static_cast<size_t>(channel)].stopping = true;
    // SDL2_mixer fades nothing out of a channel at volume 0 (a fade-in that has not risen yet, or a silent voice):
    // that one is halted, which is silent already.
    if (Mix_FadeOutChannel(channel, FadeMilliseconds(fadeSeconds)) == 0) Mix_HaltChannel(channel);
}

void Mixer::StopGroup(SoundGroup group, float fadeSeconds) {
    for (const Channel& c : _channels)
        if (c.id != 0 && c.group == group) Stop(c.id, fadeSeconds);
}

void Mixer::Clear() {
    // Halts the channels before the loop releases their chunks. Converted sounds and group
    // settings stay.
    if (_attached) Mix_HaltChannel(-1);
    for (Channel& c : _channels)
        c = Channel{};
    _starts.clear();
}

bool Mixer::IsPlaying(int voice) const {
    int channel = -1;
    return Find(voice, &channel) && Mix_Playing(channel) != 0;
}

float Mixer::GroupVolume(SoundGroup group) const {
    return _groups[GroupIndex(group)].volume;
}

void Mixer::SetGroupVolume(SoundGroup group, float volume) {
    _groups[GroupIndex(group)].volume = Clamp01(volume);
    ApplyGroup(group);
}

bool Mixer::GroupMuted(SoundGroup group) const {
    return _groups[GroupIndex(group)].muted;
}

void Mixer::SetGroupMuted(SoundGroup group, bool muted) {
    _groups[GroupIndex(group)].muted = muted;
    ApplyGroup(group);
}

void Mixer::ApplyGroup(SoundGroup group) {
    // The group's volume rides on its sounds' own volume, which SDL2_mixer multiplies with the channel's; the
    // channel's volume is left to the voice and its fades.
    const int level = GroupLevel(group);
    const size_t g = GroupIndex(group);
    for (const ClipSound& s : _sounds)
        if (s.chunks[g]) Mix_VolumeChunk(s.chunks[g].get(), level);
    // A voice may still play a chunk whose clip has left _sounds, so the channels are gone through
    // too.
    for (const Channel& c : _channels)
        if (c.chunk && GroupIndex(c.group) == g) Mix_VolumeChunk(c.chunk.get(), level);
}

std::vector<VoiceInfo> Mixer::Voices() const {
    std::vector<VoiceInfo> out;
    for (size_t i = 0; i < _channels.size(); ++i) {
        const Channel& c = _channels[i];
        const int channel = static_cast<int>(i);
        if (c.id == 0 || !Mix_Playing(channel)) continue;
        const bool fadingOut = Mix_FadingChannel(channel) == MIX_FADING_OUT;
        // Passing -1 reads a volume without changing it.
        out.push_back({c.id, c.clip, c.group, c.volume, c.loop, c.stopping || fadingOut, channel,
                       Mix_Volume(channel, -1), Mix_VolumeChunk(c.chunk.get(), -1)});
    }
    // Ids rise with each start, so this lists the oldest voice first; channel order would not, as
    // channels are reused.
    std::sort(out.begin(), out.end(), [](const VoiceInfo& a, const VoiceInfo& b) { return a.id < b.id; });
    return out;
}

std::vector<VoiceInfo> Mixer::RecentStarts() const {
    std::vector<VoiceInfo> out(_starts.begin(), _starts.end());
    for (VoiceInfo& v : out) {
        int channel = -1;
        // Once the voice's slot has been reused or cleared, the recorded channel no longer refers
        // to it and becomes -1.
        if (!Find(v.id, &channel)) v.channel = -1;
    }
    return out;
}

} // namespace eng
