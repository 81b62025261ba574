#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Asset.h"

namespace eng {

/// A sound as the game holds it: mono float samples at Mixer::kSampleRate (SDL2_mixer takes its own copy in the
/// device's format the first time it plays). Loaded from a WAV file (any rate, channel count and sample format SDL
/// reads; converted on load) or made at run time from samples.
class AudioClip : public Asset {
public:
    /// A clip over `samples` (mono, at Mixer::kSampleRate); `name` shows in messages and in the mixer's voices.
    AudioClip(std::string name, std::vector<float> samples);

    /// The clip's name: its asset path, or the name it was made with.
    const std::string& Name() const { return AssetPath().empty() ? _name : AssetPath(); }
    /// The samples (SDL2_mixer's copy of them lives as long as they do, or as a voice still plays it).
    const std::shared_ptr<const std::vector<float>>& Samples() const { return _samples; }
    /// Length in seconds.
    float Length() const;

    /// Reads a WAV file; throws LoadError naming the file and what is wrong with it.
    static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& file);

private:
    std::string _name;
    std::shared_ptr<const std::vector<float>> _samples;
};

} // namespace eng
