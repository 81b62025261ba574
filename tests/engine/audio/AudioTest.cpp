#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioClip.h"
#include "core/Log.h"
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

// Without a device the game stays silent with one notice and never fails; the voices still keep time with the
// frames, so a one-shot ends and a loop goes on as on a device. The dummy driver counts as a device.
TEST_F(AudioTest, WithoutADeviceTheSoundIsSilentWithOneNoticeAndKeepsTime) {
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

    const AudioClip shot("shot", std::vector<float>(Mixer::kSampleRate / 10, 0.3f));
    const AudioClip loop("loop", std::vector<float>(100, 0.3f));
    Audio::MainMixer().Play(&shot, SoundGroup::Sound);
    const int looping = Audio::MainMixer().Play(&loop, SoundGroup::Music, 1.0f, true);
    Frames(10, 0.02f);
    EXPECT_EQ(Audio::MainMixer().Voices().size(), 1u) << "the one-shot ended with the frames' time";
    EXPECT_TRUE(Audio::MainMixer().IsPlaying(looping));
    Log::RemoveSink(sink);

    // A reset drops every voice and unmutes.
    Audio::MainMixer().SetGroupMuted(SoundGroup::Music, true);
    ResetEngine();
    EXPECT_TRUE(Audio::MainMixer().Voices().empty());
    EXPECT_FALSE(Audio::MainMixer().GroupMuted(SoundGroup::Music));

#ifndef __EMSCRIPTEN__
    // (The web build's SDL has no threads, which its dummy driver needs.)
    Audio::Shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Start();
    EXPECT_EQ(Audio::Output(), AudioOutput::Device);
#endif
}

} // namespace
