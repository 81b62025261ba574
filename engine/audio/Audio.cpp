#include "audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioClip.h"
#include "core/FrameLoop.h"
#include "core/Log.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "input/Touches.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Browsers keep a page's audio suspended until the player has touched it; the first finger down resumes it.
// clang-format off
EM_JS(void, vanto_resume_audio, (), {
    try {
        var sdl = Module['SDL2'];
        if (sdl && sdl.audioContext && sdl.audioContext.state == 'suspended') sdl.audioContext.resume();
    } catch (e) {
    }
});
// clang-format on
#endif

namespace eng {

namespace {

struct AudioState {
    Mixer mixer;
    AudioOutput output = AudioOutput::NotStarted;
    SDL_AudioDeviceID device = 0;
    bool noticeGiven = false;
    double pullCarry = 0.0;
    std::vector<float> scratch;
};

AudioState& State() {
    static AudioState state;
    return state;
}

void SDLCALL FillFromMixer(void*, Uint8* stream, int length) {
    State().mixer.Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

void GoSilent(const std::string& why) {
    AudioState& s = State();
    s.output = AudioOutput::Silent;
    if (s.noticeGiven) return;
    s.noticeGiven = true;
    Log::Info("audio: no sound device (" + why + "); the game plays on silently");
}

} // namespace

Mixer& Audio::MainMixer() {
    return State().mixer;
}

int Audio::PlayOneShot(const Ref<AudioClip>& clip, SoundGroup group, float volume) {
    return State().mixer.Play(clip.Get(), group, volume, false);
}

int Audio::PlayLoop(const Ref<AudioClip>& clip, SoundGroup group, float volume, float fadeSeconds) {
    return State().mixer.Play(clip.Get(), group, volume, true, fadeSeconds);
}

void Audio::Stop(int voice, float fadeSeconds) {
    if (voice != 0) State().mixer.Stop(voice, fadeSeconds);
}

void Audio::Start() {
    AudioState& s = State();
    if (s.output == AudioOutput::Device) {
#ifdef __EMSCRIPTEN__
        vanto_resume_audio();
#endif
        return;
    }
    if (s.output == AudioOutput::Silent) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        GoSilent(SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = FillFromMixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes, so the mixer always runs at its own rate.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.device == 0) {
        GoSilent(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    s.output = AudioOutput::Device;
    SDL_PauseAudioDevice(s.device, 0);
    Log::Info(std::string("audio: playing on '") + SDL_GetCurrentAudioDriver() + "'");
#ifdef __EMSCRIPTEN__
    vanto_resume_audio();
#endif
}

AudioOutput Audio::Output() {
    return State().output;
}

void Audio::Shutdown() {
    AudioState& s = State();
    if (s.device != 0) {
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.output = AudioOutput::NotStarted;
}

void Audio::PullSilently(float seconds) {
    AudioState& s = State();
    if (s.output == AudioOutput::Device || !(seconds > 0.0f) || !std::isfinite(seconds)) return;
    // A hitch of minutes mixes no more than a second: voices past it are long over or looping anyway.
    s.pullCarry += std::min(static_cast<double>(seconds), 1.0) * Mixer::kSampleRate;
    const int count = static_cast<int>(s.pullCarry);
    if (count <= 0) return;
    s.pullCarry -= count;
    s.scratch.resize(static_cast<size_t>(count));
    s.mixer.Mix(s.scratch.data(), count);
}

void Audio::Reset() {
    AudioState& s = State();
    s.mixer.Clear();
    for (SoundGroup g : {SoundGroup::Sound, SoundGroup::Music}) {
        s.mixer.SetGroupMuted(g, false);
        s.mixer.SetGroupVolume(g, 1.0f);
    }
    s.mixer.Clear();
    s.pullCarry = 0.0;
}

void InstallAudioModule() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AssetStore::RegisterLoader<AudioClip>([](const std::filesystem::path& file) { return AudioClip::LoadWav(file); });
#ifdef __EMSCRIPTEN__
    // A browser lets a page sound only from a user's gesture: the first finger down starts (or resumes) the audio.
    FrameLoop::AddPhaseHandler(FramePhase::Input, [](float) {
        if (Audio::Output() == AudioOutput::Silent) return;
        for (const Finger& f : Touches::List())
            if (f.wentDown) {
                Audio::Start();
                break;
            }
    });
#endif
    FrameLoop::AddPhaseHandler(FramePhase::EndOfFrame, [](float) { Audio::PullSilently(Time::UnscaledDeltaTime()); });
    FrameLoop::AddResetHandler([] { Audio::Reset(); });
}

} // namespace eng
