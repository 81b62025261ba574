/*
 * Opens and closes the audio device and passes play and stop calls to one process-wide Mixer.
 * Start moves the output from NotStarted to Device or Silent, and Silent lasts until Shutdown, so
 * a failed open is not retried on every call. The mixer is attached once the device is open and
 * detached before it closes. InstallAudioModule ties this to the engine through a WAV loader, a
 * reset handler and, in a browser, an input handler.
 */
#include "audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/AudioClip.h"
#include "core/FrameLoop.h"
#include "core/Log.h"
#include "data/AssetStore.h"
#include "input/Touches.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Browsers keep a page's audio suspended until the player has touched it; the first finger down resumes it.
// clang-format off
EM_JS(void, vanto_resume_audio, (), {
    try {
        var sdl = Module['SDL2'];
        // Each step is checked before use, so the call does nothing while there is no audio
        // context.
        if (sdl && sdl.audioContext && sdl.audioContext.state == 'suspended') sdl.audioContext.resume();
    } catch (e) {
    }
});
// clang-format on
#endif

namespace eng {

namespace {

struct AudioState {
    AudioOutput output = AudioOutput::NotStarted;
    // Shutdown leaves this set, so the notice appears once per process even if a later Start fails
    // again.
    bool noticeGiven = false;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// What the device is asked for; SDL2_mixer converts every sound to what it really gives.
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
// Sample frames per block: 512 at 44100 Hz is about 11.6 ms. A larger block delays sounds more; a
// smaller one leaves less time to fill it.
constexpr int kDeviceBlock = 512;

void GoSilent(const std::string& why) {
    AudioState& s = State();
    s.output = AudioOutput::Silent;
    if (s.noticeGiven) return;
    s.noticeGiven = true;
    Log::Info("audio: no sound device (" + why + "); the game plays on silently");
}

} // namespace

// Usable before Start: group volumes can be set and clips prepared while no device is open.
Mixer& Audio::MainMixer() {
    static Mixer mixer;
    return mixer;
}

// The mixer returns 0 when nothing can be played, so callers need not ask for the output first.
int Audio::PlayOneShot(const Ref<AudioClip>& clip, SoundGroup group, float volume) {
    return MainMixer().Play(clip.Get(), group, volume, false);
}

int Audio::PlayLoop(const Ref<AudioClip>& clip, SoundGroup group, float volume, float fadeSeconds) {
    return MainMixer().Play(clip.Get(), group, volume, true, fadeSeconds);
}

void Audio::Stop(int voice, float fadeSeconds) {
    MainMixer().Stop(voice, fadeSeconds);
}

void Audio::Start() {
    AudioState& s = State();
    if (s.output == AudioOutput::Device) {
#ifdef __EMSCRIPTEN__
        // The device can be open while the page's audio is still suspended, so a repeated Start
        // has to resume it.
        vanto_resume_audio();
#endif
        return;
    }
    if (s.output == AudioOutput::Silent) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        GoSilent(SDL_GetError());
        return;
    }
    // The flags let the device keep its own rate and channel count; the sample format is not among
    // them, so mixing stays 16-bit.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kDeviceBlock, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        // Reads the error text before SDL_QuitSubSystem, which could replace it.
        GoSilent(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Needs the open device: clips loaded earlier are converted to its format here.
    MainMixer().Attach();
    s.output = AudioOutput::Device;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Log::Info(std::string("audio: playing on '") + SDL_GetCurrentAudioDriver() + "' through SDL2_mixer (" +
              std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels out, " +
              std::to_string(Mixer::kChannels) + " voices)");
#ifdef __EMSCRIPTEN__
    vanto_resume_audio();
#endif
}

AudioOutput Audio::Output() {
    return State().output;
}

void Audio::Shutdown() {
    AudioState& s = State();
    // Detach comes first, to halt voices and free chunks while SDL2_mixer is still open. Silent
    // has nothing to close, as Start undid its own steps.
    if (s.output == AudioOutput::Device) {
        MainMixer().Detach();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.output = AudioOutput::NotStarted;
}

void Audio::Reset() {
    Mixer& mixer = MainMixer();
    // Voices go first, so that restoring the volumes cannot make a muted sound heard.
    mixer.Clear();
    for (SoundGroup g : {SoundGroup::Sound, SoundGroup::Music}) {
        mixer.SetGroupMuted(g, false);
        mixer.SetGroupVolume(g, 1.0f);
    }
}

void InstallAudioModule() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AssetStore::RegisterLoader<AudioClip>([](const std::filesystem::path& file) {
        auto clip = AudioClip::LoadWav(file);
        // Converts the clip at load instead of at its first play; before the device is open the
        // mixer only notes it for later.
        Audio::MainMixer().Prepare(*clip);
        return clip;
    });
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
    FrameLoop::AddResetHandler([] { Audio::Reset(); });
}

} // namespace eng
