/*
 * Turns a WAV file into the mono float samples a clip holds. LoadWav has SDL read the file,
 * converts the bytes within one buffer and copies the result into the clip, throwing a LoadError
 * on failure. The samples are shared and constant from then on, which lets the mixer recognise a
 * clip by their pointer.
 */
#include "audio/AudioClip.h"

#include <SDL.h>

#include "audio/Mixer.h"
#include "data/LoadError.h"

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : _name(std::move(name)), _samples(std::make_shared<const std::vector<float>>(std::move(samples))) {}

float AudioClip::Length() const {
    // Mono means one float per sample frame, so kSampleRate samples last one second.
    return static_cast<float>(_samples->size()) / static_cast<float>(Mixer::kSampleRate);
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    const std::string name = file.generic_string();
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL's reader needs no audio device and no initialised subsystem.
    if (!SDL_LoadWAV(name.c_str(), &spec, &buffer, &length))
        throw LoadError(name + ": not a WAV file SDL can read: " + SDL_GetError());
    // Hands the buffer back to SDL on every way out, including the throws below.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(buffer, &SDL_FreeWAV);
    if (spec.channels == 0 || spec.freq <= 0) throw LoadError(name + ": no channels or no sample rate");

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, Mixer::kSampleRate) < 0)
        throw LoadError(name + ": cannot convert its samples: " + SDL_GetError());
    // SDL converts in place and may need len_mult times the input: 1000 bytes with len_mult 4 take
    // 4000.
    std::vector<Uint8> bytes(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    if (length > 0) SDL_memcpy(bytes.data(), buffer, length);
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw LoadError(name + ": cannot convert its samples: " + SDL_GetError());
    // len_cvt counts only after a conversion; data already in the wanted form keeps its length.
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    // Whole floats only: 4002 bytes give 1000 samples.
    std::vector<float> samples(converted / sizeof(float));
    if (!samples.empty()) SDL_memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return std::make_unique<AudioClip>(name, std::move(samples));
}

} // namespace eng
