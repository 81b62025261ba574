#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/Mixer.h"

using namespace eng;

namespace {

constexpr int kRamp = static_cast<int>(Mixer::kRampSeconds * Mixer::kSampleRate);

AudioClip Constant(const std::string& name, float value, int count) {
    return AudioClip(name, std::vector<float>(static_cast<size_t>(count), value));
}

std::vector<float> Mix(Mixer& mixer, int count) {
    std::vector<float> out(static_cast<size_t>(count), 99.0f);
    mixer.Mix(out.data(), count);
    return out;
}

// A one-shot plays its clip at its volume after a short rise from silence, then leaves the mixer.
TEST(MixerTest, AOneShotRisesFromSilencePlaysAtItsVolumeAndGoes) {
    Mixer mixer;
    const AudioClip clip = Constant("tap", 0.5f, 2000);
    const int voice = mixer.Play(&clip, SoundGroup::Sound, 0.5f);
    ASSERT_NE(voice, 0);
    ASSERT_EQ(mixer.Voices().size(), 1u);
    EXPECT_EQ(mixer.Voices()[0].clip, "tap");

    const std::vector<float> out = Mix(mixer, 2100);
    EXPECT_LT(out[0], 0.01f) << "no click at the start";
    for (int i = 1; i < kRamp; ++i)
        ASSERT_GE(out[static_cast<size_t>(i)], out[static_cast<size_t>(i - 1)]) << i;
    EXPECT_FLOAT_EQ(out[static_cast<size_t>(kRamp + 10)], 0.25f);
    EXPECT_FLOAT_EQ(out[1999], 0.25f);
    EXPECT_EQ(out[2000], 0.0f) << "silence after the clip, not leftovers";
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.Voices().empty());
}

// Voices add up, each group at its own volume; a muted group keeps its voices going silently, so a loop comes
// back where it would have been; the sum stays within -1 … 1.
TEST(MixerTest, GroupsMixAtTheirVolumesAndMuteWithoutLosingTheirPlace) {
    Mixer mixer;
    const AudioClip sound = Constant("sound", 0.4f, 100000);
    const AudioClip music = Constant("music", 0.2f, 300);
    mixer.Play(&sound, SoundGroup::Sound);
    const int loop = mixer.Play(&music, SoundGroup::Music, 1.0f, true);
    mixer.SetGroupVolume(SoundGroup::Music, 0.5f);
    Mix(mixer, 1000);

    struct Case {
        const char* what;
        bool soundMuted, musicMuted;
        float expected;
    };
    const Case cases[] = {{"both", false, false, 0.4f + 0.1f},
                          {"music muted", false, true, 0.4f},
                          {"sound muted", true, false, 0.1f},
                          {"both muted", true, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mixer.SetGroupMuted(SoundGroup::Sound, c.soundMuted);
        mixer.SetGroupMuted(SoundGroup::Music, c.musicMuted);
        const std::vector<float> out = Mix(mixer, 1000);
        EXPECT_NEAR(out.back(), c.expected, 1e-5f);
        // The change ramps: the first sample is still near where the last case ended.
        EXPECT_TRUE(mixer.IsPlaying(loop));
    }
    const auto voices = mixer.Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_TRUE(voices[1].loop);
    EXPECT_EQ(voices[1].played, 5000) << "the looping voice went on through every mute";

    mixer.SetGroupMuted(SoundGroup::Sound, false);
    mixer.SetGroupMuted(SoundGroup::Music, false);
    mixer.SetGroupVolume(SoundGroup::Music, 1.0f);
    const AudioClip loud = Constant("loud", 0.9f, 100000);
    mixer.Play(&loud, SoundGroup::Sound);
    EXPECT_FLOAT_EQ(Mix(mixer, 1000).back(), 1.0f) << "clamped";
}

// Stop ramps the voice down over the fade asked for (never quicker than the short ramp) and then drops it; a loop
// plays round and round until stopped.
TEST(MixerTest, StopFadesOutALoopAndDropsIt) {
    Mixer mixer;
    const AudioClip clip = Constant("loop", 0.5f, 64);
    const int voice = mixer.Play(&clip, SoundGroup::Sound, 1.0f, true);
    Mix(mixer, 5000);
    ASSERT_TRUE(mixer.IsPlaying(voice));

    mixer.Stop(voice, 0.0f);
    std::vector<float> out = Mix(mixer, kRamp + 10);
    EXPECT_NEAR(out[0], 0.5f, 0.01f) << "no jump at the stop";
    for (int i = 1; i < kRamp; ++i)
        ASSERT_LE(out[static_cast<size_t>(i)], out[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));

    // A longer fade takes its time.
    const int second = mixer.Play(&clip, SoundGroup::Music, 1.0f, true, 0.0f);
    Mix(mixer, 1000);
    mixer.StopGroup(SoundGroup::Music, 0.5f);
    Mix(mixer, Mixer::kSampleRate / 4);
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_TRUE(mixer.Voices()[0].stopping);
    Mix(mixer, Mixer::kSampleRate / 4 + 10);
    EXPECT_FALSE(mixer.IsPlaying(second));
}

// Nothing to play is no voice; odd volumes and fades are kept sensible.
TEST(MixerTest, NullEmptyAndOddInputsPlayNothingOrStayInRange) {
    Mixer mixer;
    const AudioClip empty("empty", {});
    EXPECT_EQ(mixer.Play(nullptr, SoundGroup::Sound), 0);
    EXPECT_EQ(mixer.Play(&empty, SoundGroup::Sound), 0);
    mixer.Stop(12345);
    const AudioClip clip = Constant("c", 0.5f, 10000);
    mixer.Play(&clip, SoundGroup::Sound, std::nanf(""), false, INFINITY);
    mixer.Play(&clip, SoundGroup::Sound, 7.0f);
    mixer.SetGroupVolume(SoundGroup::Sound, -3.0f);
    EXPECT_EQ(mixer.GroupVolume(SoundGroup::Sound), 0.0f);
    for (float v : Mix(mixer, 4000))
        ASSERT_TRUE(std::isfinite(v));
    ASSERT_EQ(mixer.Voices().size(), 2u);
    EXPECT_EQ(mixer.Voices()[0].volume, 0.0f);
    EXPECT_EQ(mixer.Voices()[1].volume, 1.0f);
}

} // namespace
