#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioClip.h"

namespace eng {

namespace {

float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

size_t GroupIndex(SoundGroup group) {
    auto i = static_cast<size_t>(group);
    return i < kSoundGroupCount ? i : 0;
}

// One sample's move of a ramp toward its target.
float Advance(float gain, float target, float step) {
    if (gain < target) return std::min(gain + step, target);
    if (gain > target) return std::max(gain - step, target);
    return gain;
}

} // namespace

float Mixer::RampStep(float from, float to, float seconds) {
    const float samples = std::max(seconds, kRampSeconds) * static_cast<float>(kSampleRate);
    return std::max(std::fabs(to - from), 1.0f) / samples;
}

int Mixer::Play(const AudioClip* clip, SoundGroup group, float volume, bool loop, float fadeSeconds) {
    if (!clip || clip->Samples()->empty()) return 0;
    std::lock_guard lock(_mutex);
    Voice v;
    v.id = _nextId++;
    v.clip = clip->Name();
    v.samples = clip->Samples();
    v.group = group;
    v.volume = Clamp01(volume);
    v.loop = loop;
    v.gain = 0.0f;
    v.target = 1.0f;
    v.step = RampStep(0.0f, 1.0f, std::isfinite(fadeSeconds) ? fadeSeconds : 0.0f);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

void Mixer::Stop(int voice, float fadeSeconds) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        if (v.id != voice || v.stopping) continue;
        v.stopping = true;
        v.target = 0.0f;
        v.step = RampStep(v.gain, 0.0f, std::isfinite(fadeSeconds) ? fadeSeconds : 0.0f);
    }
}

void Mixer::StopGroup(SoundGroup group, float fadeSeconds) {
    std::vector<int> ids;
    {
        std::lock_guard lock(_mutex);
        for (const Voice& v : _voices)
            if (v.group == group) ids.push_back(v.id);
    }
    for (int id : ids)
        Stop(id, fadeSeconds);
}

void Mixer::Clear() {
    std::lock_guard lock(_mutex);
    _voices.clear();
    for (Group& g : _groups)
        g.gain = g.target;
}

bool Mixer::IsPlaying(int voice) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

float Mixer::GroupVolume(SoundGroup group) const {
    std::lock_guard lock(_mutex);
    return _groups[GroupIndex(group)].volume;
}

void Mixer::SetGroupVolume(SoundGroup group, float volume) {
    std::lock_guard lock(_mutex);
    Group& g = _groups[GroupIndex(group)];
    g.volume = Clamp01(volume);
    RetargetGroup(g);
}

bool Mixer::GroupMuted(SoundGroup group) const {
    std::lock_guard lock(_mutex);
    return _groups[GroupIndex(group)].muted;
}

void Mixer::SetGroupMuted(SoundGroup group, bool muted) {
    std::lock_guard lock(_mutex);
    Group& g = _groups[GroupIndex(group)];
    g.muted = muted;
    RetargetGroup(g);
}

void Mixer::RetargetGroup(Group& group) {
    group.target = group.muted ? 0.0f : group.volume;
    group.step = RampStep(group.gain, group.target, kRampSeconds);
}

std::vector<VoiceInfo> Mixer::Voices() const {
    std::lock_guard lock(_mutex);
    std::vector<VoiceInfo> out;
    out.reserve(_voices.size());
    for (const Voice& v : _voices)
        out.push_back({v.id, v.clip, v.group, v.volume, v.loop, v.stopping, v.played});
    return out;
}

void Mixer::Mix(float* out, int count) {
    if (!out || count <= 0) return;
    std::fill(out, out + count, 0.0f);
    std::lock_guard lock(_mutex);
    // Group ramps advance sample by sample like the voices'; the gains of this block are kept per sample.
    auto& groupGain = _groupGain;
    for (size_t gi = 0; gi < kSoundGroupCount; ++gi) {
        Group& g = _groups[gi];
        groupGain[gi].resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            g.gain = Advance(g.gain, g.target, g.step);
            groupGain[gi][static_cast<size_t>(i)] = g.gain;
        }
    }
    for (Voice& v : _voices) {
        const std::vector<float>& s = *v.samples;
        const std::vector<float>& gg = groupGain[GroupIndex(v.group)];
        for (int i = 0; i < count; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            v.gain = Advance(v.gain, v.target, v.step);
            out[i] += s[v.position] * v.volume * v.gain * gg[static_cast<size_t>(i)];
            ++v.position;
            ++v.played;
            if (v.stopping && v.gain <= 0.0f) break;
        }
    }
    std::erase_if(_voices, [](const Voice& v) {
        return (v.stopping && v.gain <= 0.0f) || (!v.loop && v.position >= v.samples->size());
    });
    for (int i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace eng
