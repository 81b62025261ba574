/*
 * Checks the life of particles: emission by rate, ageing, death at the end of the lifetime, and
 * the limits on how many exist. Tests step the engine with frames of 0.1 s or call Simulate
 * directly, then read the count, ages and positions. The exact counts rest on one timing rule: a
 * particle has age 0 at the end of the frame that emits it and gains 0.1 s in each later frame.
 */
#include "render/ParticleSystem.h"

#include <climits>
#include <string>

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "data/LoadError.h"
#include "data/SceneLoader.h"
#include "engine/render/RenderTestFixture.h"

namespace eng {
namespace {

class ParticleSystemTest : public testing::RenderTest {
protected:
    // Builds an emitter with numbers the tests count on. A system plays as soon as it is added, so
    // the variant that should not play is stopped right here, before a frame can emit anything.
    ParticleSystem& Make(bool playOnAwake) {
        SceneObject& object = SceneObject::Create("Sparks");
        auto& system = object.AddComponent<ParticleSystem>();
        if (!playOnAwake) system.Stop();
        system.emissionRate = 10.0f;
        // Lies between two frame steps, so rounding in the summed ages cannot decide a death: 0.5
        // s is still alive, 0.6 s is dead.
        system.lifetime = 0.55f;
        system.startSpeed = 2.0f;
        return system;
    }
};

TEST_F(ParticleSystemTest, PlayStopAndIsPlaying) {
    auto& system = Make(true);
    EXPECT_TRUE(system.IsPlaying()) << "plays on awake by default";
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    Frames(5, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
}

// 10 per second at 0.1 s frames is one particle a frame; each lives 0.55 s, so at most six are out at once.
struct FrameRun {
    int frames;
    int expected;
};

TEST_F(ParticleSystemTest, CountAfterFramesWithAFixedFrameTime) {
    // After frame 7 the first particle would be 0.6 s old and is gone, while the ages 0 to 0.5 s
    // remain, which makes six. From then on one dies for each one born.
    const FrameRun runs[] = {{1, 1}, {3, 3}, {6, 6}, {7, 6}, {20, 6}};
    for (const auto& run : runs) {
        // Every run starts from a fresh engine, so neither time nor particles of the run before
        // count in.
        ResetEngine();
        auto& system = Make(true);
        Frames(run.frames, 0.1f);
        EXPECT_EQ(system.ParticleCount(), run.expected) << run.frames << " frames";
    }
}

TEST_F(ParticleSystemTest, StoppedParticlesLiveOutAndMoveAlongUp) {
    auto& system = Make(true);
    system.spreadAngle = 0.0f;
    system.GetTransform().SetRotation(Quaternion::Euler(0, 0, -90));
    Frames(3, 0.1f);
    system.Stop();
    ASSERT_EQ(system.ParticleCount(), 3);
    // Read before the next frames run, because stepping may change the list this reference points
    // into.
    const Particle& oldest = system.Particles().front();
    EXPECT_NEAR(oldest.velocity.x, 2.0f, 1e-4f) << "up turned to +x";
    EXPECT_NEAR(oldest.position.x, 0.4f, 1e-4f) << "emitted two frames ago at 2 units per second";
    Frames(2, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 3) << "no new ones, none old enough to die";
    // Nine frames have now passed. The youngest particle came out in frame 3 and would be 0.6 s
    // old, past its 0.55 s, so even that one is gone.
    Frames(4, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesTheSimulation) {
    auto& system = Make(true);
    Frames(2, 0.1f);
    Time::SetTimeScale(0.0f);
    Frames(10, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 2);
    // The first particle was one frame old when time stopped, and ten frames with a scale of 0 add
    // nothing to it.
    EXPECT_NEAR(system.Particles().front().age, 0.1f, 1e-5f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    auto& system = Make(true);
    system.maxParticles = 3;
    // This asks for 100 particles per frame, and the long lifetime keeps any from dying, so only
    // the cap can hold the count at 3.
    system.emissionRate = 1000.0f;
    system.lifetime = 10.0f;
    Frames(5, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, AHugeRateOrALongStepFillsThePoolAndNoMore) {
    auto& system = Make(true);
    system.maxParticles = 40;
    system.emissionRate = 3.4e38f;
    system.lifetime = 1e30f;
    Frames(3, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 40);
    // Rate times step overflows a float to infinity here, and the step also outlasts the lifetime
    // of 1e30. The count must still land exactly on the cap.
    system.Simulate(3e38f);
    EXPECT_EQ(system.ParticleCount(), 40);
}

// The pool has a ceiling: a file asking for more is refused where it asks, and code that sets more gets the ceiling,
// however high the rate.
TEST_F(ParticleSystemTest, ThePoolHasADocumentedCeiling) {
    // Both ends of the range are allowed, 0 and MaxPoolSize; one more, the largest int and a
    // negative number are refused.
    const struct {
        int count;
        bool loads;
    } cases[] = {{0, true},
                 {ParticleSystem::MaxPoolSize, true},
                 {ParticleSystem::MaxPoolSize + 1, false},
                 {INT_MAX, false},
                 {-1, false}};
    for (const auto& c : cases) {
        const Json document = Json::parse(R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem",
            "fields": {"emissionRate": 1e38, "maxParticles": )" +
                                          std::to_string(c.count) + "}}]}]}");
        // Stays empty when the document loads, since a refusal is reported only by the exception.
        std::string error;
        try {
            SceneLoader::Build(SceneManager::ActiveScene(), document, "Sparks.json");
        } catch (const LoadError& e) {
            error = e.what();
        }
        if (c.loads) {
            EXPECT_EQ(error, "") << c.count;
        } else {
            EXPECT_NE(error.find("Sparks.json: "), std::string::npos) << error;
            EXPECT_NE(error.find("maxParticles"), std::string::npos) << error;
            // The limit stands here as text, so a changed MaxPoolSize means checking this literal
            // too.
            EXPECT_NE(error.find("is outside 0 to 100000"), std::string::npos) << error;
        }
    }

    auto& system = Make(true);
    // Assigning the field in code refuses nothing; the ceiling shows only in how many particles
    // come out.
    system.maxParticles = INT_MAX;
    system.emissionRate = 3.4e38f;
    system.lifetime = 10.0f;
    Frames(2, 0.1f);
    EXPECT_EQ(system.ParticleCount(), ParticleSystem::MaxPoolSize);
}

} // namespace
} // namespace eng
