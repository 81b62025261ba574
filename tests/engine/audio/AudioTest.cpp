#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioClip.h"
#include "core/Log.h"
#include "data/AssetStore.h"
#include "data/LoadError.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace eng;

namespace {

// A PCM WAV file of `frames` frames.
void WriteWav(const std::filesystem::path& file, int rate, int channels, int bits, int frames) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(frames * channels * bits / 8);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    out.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < bytes; ++i)
        out.put(bits == 8 ? static_cast<char>(0xC0) : static_cast<char>(i % 2 ? 0x20 : 0x00));
}

// A clip of `seconds` at one value: long enough that none ends while a test looks at it.
AudioClip Constant(const std::string& name, float value, float seconds) {
    return AudioClip(name, std::vector<float>(static_cast<size_t>(seconds * Mixer::kSampleRate), value));
}

class AudioTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = eng::testing::MakeTempFolder("vanto-audio");
        InstallAudioModule();
    }
    void TearDown() override {
        Audio::Shutdown();
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    // Opens SDL's dummy device (a real SDL2_mixer output that plays into nothing).
    static void StartDummyDevice() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Audio::Start();
        ASSERT_EQ(Audio::Output(), AudioOutput::Device);
        ASSERT_TRUE(Audio::MainMixer().Attached());
    }
    std::filesystem::path folder;
};

// WAV files of any rate, width and channel count arrive as mono floats at the mixer's rate; a broken file is
// refused with a message naming it.
TEST_F(AudioTest, WavFilesConvertToTheMixersFormatAndBrokenOnesNameTheFile) {
    struct Case {
        int rate, channels, bits;
    };
    for (const Case c : {Case{22050, 1, 16}, Case{11025, 2, 8}, Case{44100, 2, 16}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        const auto file = folder / "clip.wav";
        WriteWav(file, c.rate, c.channels, c.bits, c.rate / 10);
        const auto clip = AudioClip::LoadWav(file);
        EXPECT_NEAR(clip->Length(), 0.1f, 0.005f);
        const float mid = (*clip->Samples())[clip->Samples()->size() / 2];
        EXPECT_NEAR(mid, c.bits == 8 ? 0.5f : 0.25f, 0.02f);
    }
    std::ofstream(folder / "broken.wav") << "RIFF....not a wave";
    try {
        AudioClip::LoadWav(folder / "broken.wav");
        FAIL() << "a broken file was read";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.wav"), std::string::npos) << e.what();
    }
}

// Without a device the game stays silent with one notice and never fails: nothing plays, but the player's mutes
// are kept and reach SDL2_mixer once a device opens. The dummy driver counts as a device.
TEST_F(AudioTest, WithoutADeviceNothingPlaysWithOneNoticeAndMutesWaitForTheDevice) {
    std::vector<std::string> notices;
    const int sink = Log::AddSink([&](const LogRecord& record) {
        if (record.message.find("audio") != std::string::npos) notices.push_back(record.message);
    });
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::Start();
    Audio::Start();
    EXPECT_EQ(Audio::Output(), AudioOutput::Silent);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("silently"), std::string::npos) << notices[0];

    const AudioClip clip = Constant("loop", 0.3f, 10.0f);
    EXPECT_EQ(Audio::MainMixer().Play(&clip, SoundGroup::Music, 1.0f, true), 0);
    Frames(10);
    EXPECT_TRUE(Audio::MainMixer().Voices().empty());
    Audio::MainMixer().SetGroupMuted(SoundGroup::Music, true);
    Log::RemoveSink(sink);

#ifndef __EMSCRIPTEN__
    // (The web build's SDL has no threads, which its dummy driver needs.)
    Audio::Shutdown();
    StartDummyDevice();
    const int voice = Audio::MainMixer().Play(&clip, SoundGroup::Music, 1.0f, true);
    ASSERT_TRUE(Audio::MainMixer().IsPlaying(voice));
    EXPECT_EQ(Audio::MainMixer().Voices()[0].groupVolume, 0) << "the mute set before the device opened";

    // A reset halts every voice and unmutes.
    ResetEngine();
    EXPECT_TRUE(Audio::MainMixer().Voices().empty());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(Audio::MainMixer().GroupMuted(SoundGroup::Music));
#endif
}

#ifndef __EMSCRIPTEN__

// Each start lands on a channel of its group at its volume, looping or once, with the group's volume on its sound;
// a fading start rises from silence.
TEST_F(AudioTest, VoicesPlayOnTheirGroupsChannelsAtTheirVolumes) {
    StartDummyDevice();
    Mixer& mixer = Audio::MainMixer();
    mixer.SetGroupVolume(SoundGroup::Music, 0.5f);
    const AudioClip sound = Constant("sound", 0.4f, 10.0f);
    const AudioClip music = Constant("music", 0.2f, 10.0f);
    struct Case {
        const char* what;
        const AudioClip* clip;
        SoundGroup group;
        float volume;
        bool loop;
        float fade;
        int groupVolume;
    };
    const Case cases[] = {
        {"one-shot", &sound, SoundGroup::Sound, 0.5f, false, 0.0f, 128},
        {"fading one-shot", &sound, SoundGroup::Sound, 1.0f, false, 5.0f, 128},
        {"music loop", &music, SoundGroup::Music, 1.0f, true, 5.0f, 64},
        {"loud volume", &sound, SoundGroup::Sound, 7.0f, false, 0.0f, 128},
        {"no volume", &sound, SoundGroup::Sound, std::nanf(""), true, INFINITY, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int voice = mixer.Play(c.clip, c.group, c.volume, c.loop, c.fade);
        ASSERT_NE(voice, 0);
        const auto voices = mixer.Voices();
        ASSERT_FALSE(voices.empty());
        const VoiceInfo& v = voices.back();
        EXPECT_EQ(v.id, voice);
        EXPECT_EQ(v.clip, c.clip->Name());
        EXPECT_EQ(v.loop, c.loop);
        EXPECT_FALSE(v.stopping);
        const int firstMusic = Mixer::kChannels - Mixer::kMusicChannels;
        EXPECT_EQ(v.channel >= firstMusic, c.group == SoundGroup::Music) << v.channel;
        EXPECT_EQ(Mix_Playing(v.channel), 1);
        EXPECT_EQ(v.groupVolume, c.groupVolume);
        const int level = std::isfinite(c.volume) ? static_cast<int>(std::min(c.volume, 1.0f) * 128) : 0;
        EXPECT_FLOAT_EQ(v.volume, level / 128.0f);
        if (c.fade > 0.0f || c.loop) {
            if (level > 0) {
                EXPECT_EQ(Mix_FadingChannel(v.channel), MIX_FADING_IN);
            }
            EXPECT_LT(v.channelVolume, std::max(level, 1)) << "a fade starts from silence";
        } else {
            EXPECT_EQ(v.channelVolume, level);
        }
    }
    EXPECT_EQ(Mix_Playing(-1), static_cast<int>(std::size(cases)));
}

// A muted group keeps its voices playing silently (a loop comes back where it would have been); the group's
// volume and mute change only that group's voices, even where both groups play the same clip.
TEST_F(AudioTest, MutesSilenceTheirGroupWithoutStoppingIt) {
    StartDummyDevice();
    Mixer& mixer = Audio::MainMixer();
    const AudioClip clip = Constant("both", 0.4f, 10.0f);
    const int effect = mixer.Play(&clip, SoundGroup::Sound, 1.0f, true);
    const int loop = mixer.Play(&clip, SoundGroup::Music, 1.0f, true);
    mixer.SetGroupVolume(SoundGroup::Music, 0.25f);
    struct Case {
        const char* what;
        bool soundMuted, musicMuted;
        int soundLevel, musicLevel;
    };
    const Case cases[] = {{"both on", false, false, 128, 32},
                          {"music muted", false, true, 128, 0},
                          {"sound muted", true, false, 0, 32},
                          {"both muted", true, true, 0, 0},
                          {"both on again", false, false, 128, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mixer.SetGroupMuted(SoundGroup::Sound, c.soundMuted);
        mixer.SetGroupMuted(SoundGroup::Music, c.musicMuted);
        const auto voices = mixer.Voices();
        ASSERT_EQ(voices.size(), 2u);
        EXPECT_EQ(voices[0].id, effect);
        EXPECT_EQ(voices[1].id, loop);
        EXPECT_EQ(voices[0].groupVolume, c.soundLevel);
        EXPECT_EQ(voices[1].groupVolume, c.musicLevel);
        EXPECT_FALSE(voices[0].stopping || voices[1].stopping);
    }
    mixer.SetGroupVolume(SoundGroup::Sound, -3.0f);
    EXPECT_EQ(mixer.GroupVolume(SoundGroup::Sound), 0.0f);
    EXPECT_EQ(mixer.Voices()[0].groupVolume, 0);
}

// Stop fades a voice out through SDL2_mixer (a second Stop does not cut the fade short); a voice that has not
// risen from silence yet is halted at once, which is silent already; a group stops as a whole.
TEST_F(AudioTest, StopFadesVoicesOutAndGroupsStopTogether) {
    StartDummyDevice();
    Mixer& mixer = Audio::MainMixer();
    const AudioClip clip = Constant("long", 0.5f, 10.0f);
    const int shot = mixer.Play(&clip, SoundGroup::Sound);
    mixer.Stop(shot, 5.0f);
    mixer.Stop(shot, 0.0f);
    ASSERT_TRUE(mixer.IsPlaying(shot));
    EXPECT_TRUE(mixer.Voices()[0].stopping);
    EXPECT_EQ(Mix_FadingChannel(mixer.Voices()[0].channel), MIX_FADING_OUT);

    const int silent = mixer.Play(&clip, SoundGroup::Sound, 0.0f);
    mixer.Stop(silent, 5.0f);
    EXPECT_FALSE(mixer.IsPlaying(silent));

    const int a = mixer.Play(&clip, SoundGroup::Music, 1.0f, true, 5.0f);
    const int b = mixer.Play(&clip, SoundGroup::Music, 1.0f, true, 5.0f);
    mixer.StopGroup(SoundGroup::Music, 1.0f);
    // Each is fading out, or was halted before it had risen.
    for (const VoiceInfo& v : mixer.Voices())
        EXPECT_TRUE(v.stopping || v.group == SoundGroup::Sound) << v.id;
    EXPECT_TRUE(mixer.IsPlaying(shot)) << "the other group is left alone";
    for (int id : {a, b})
        EXPECT_NE(id, 0);
    mixer.Stop(12345);
}

// A full group refuses more voices without taking the other group's channels; after a reset the channels are free,
// new voices get new ids and the old ids play nothing; the starts are listed even once they have ended.
TEST_F(AudioTest, ChannelsFillPerGroupAndIdsAreNeverReused) {
    StartDummyDevice();
    Mixer& mixer = Audio::MainMixer();
    const AudioClip clip = Constant("long", 0.5f, 10.0f);
    const AudioClip empty("empty", {});
    EXPECT_EQ(mixer.Play(nullptr, SoundGroup::Sound), 0);
    EXPECT_EQ(mixer.Play(&empty, SoundGroup::Sound), 0);

    std::vector<int> ids;
    for (int i = 0; i < Mixer::kChannels - Mixer::kMusicChannels; ++i)
        ids.push_back(mixer.Play(&clip, SoundGroup::Sound));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 0);
    EXPECT_EQ(mixer.Play(&clip, SoundGroup::Sound), 0) << "every sound channel is busy";
    const int music = mixer.Play(&clip, SoundGroup::Music, 1.0f, true);
    EXPECT_NE(music, 0) << "the music keeps its own channels";
    EXPECT_EQ(Mix_Playing(-1), Mixer::kChannels - Mixer::kMusicChannels + 1);
    EXPECT_EQ(mixer.RecentStarts().size(), ids.size() + 1);

    mixer.Clear();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(mixer.RecentStarts().empty());
    const int fresh = mixer.Play(&clip, SoundGroup::Sound);
    EXPECT_EQ(mixer.Voices()[0].channel, 0) << "the first channel is reused";
    for (int id : ids)
        EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_GT(fresh, music);
    ASSERT_EQ(mixer.RecentStarts().size(), 1u);
    EXPECT_EQ(mixer.RecentStarts()[0].id, fresh);
}

// Clips read before the device opens (a windowed run loads its scene first; a browser waits for the first tap)
// are converted for it as it opens, those read after at once, so no start pays for the conversion.
TEST_F(AudioTest, ClipsAreReadyForTheDeviceBeforeTheirFirstStart) {
    AssetStore::SetRoot(folder);
    WriteWav(folder / "early.wav", 22050, 1, 16, 2205);
    WriteWav(folder / "late.wav", 44100, 2, 16, 4410);
    const AudioClip& early = AssetStore::Load<AudioClip>("early.wav");
    const AudioClip unloaded = Constant("made at run time", 0.5f, 0.1f);
    EXPECT_FALSE(Audio::MainMixer().IsPrepared(early));
    StartDummyDevice();
    EXPECT_TRUE(Audio::MainMixer().IsPrepared(early));
    EXPECT_TRUE(Audio::MainMixer().IsPrepared(AssetStore::Load<AudioClip>("late.wav")));
    EXPECT_FALSE(Audio::MainMixer().IsPrepared(unloaded));
    EXPECT_NE(Audio::MainMixer().Play(&unloaded, SoundGroup::Sound), 0);
    EXPECT_TRUE(Audio::MainMixer().IsPrepared(unloaded)) << "made at its first start";
    AssetStore::Clear();
}

// A voice plays on after its clip is gone; closing the device halts everything, plays nothing until it opens
// again, and the next opening plays as the first did.
TEST_F(AudioTest, VoicesOutliveTheirClipAndTheDeviceReopens) {
    StartDummyDevice();
    Mixer& mixer = Audio::MainMixer();
    auto clip = std::make_unique<AudioClip>("gone", std::vector<float>(10 * Mixer::kSampleRate, 0.5f));
    const int voice = mixer.Play(clip.get(), SoundGroup::Music, 1.0f, true);
    clip.reset();
    const AudioClip other = Constant("other", 0.5f, 10.0f);
    mixer.Play(&other, SoundGroup::Sound);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.Voices().size(), 2u);

    Audio::Shutdown();
    EXPECT_EQ(Audio::Output(), AudioOutput::NotStarted);
    EXPECT_TRUE(mixer.Voices().empty());
    EXPECT_EQ(mixer.Play(&other, SoundGroup::Sound), 0);
    StartDummyDevice();
    EXPECT_NE(mixer.Play(&other, SoundGroup::Sound), 0);
    EXPECT_EQ(mixer.Voices().size(), 1u);
}

#endif

} // namespace
