/*
 * Writes curve files into a temporary asset folder and loads them through AssetStore. A file holds
 * either a "curves" object of named curves or one bare curve, and lookups go through Find, which
 * gives null for a missing name, or Get, which gives the caller's fallback. A malformed curve must
 * surface as a LoadError that leads to the exact value.
 */
#include <gtest/gtest.h>

#include "animation/AnimationCurveAsset.h"
#include "animation/AnimationModule.h"
#include "data/AssetStore.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"

using namespace eng;

namespace {

class AnimationCurveAssetTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallAnimationModule();
    }
    eng::testing::TempAssets assets;
};

TEST_F(AnimationCurveAssetTest, FileHoldsNamedCurvesOrOneCurve) {
    assets.Write("Curves/Pop.curve.json", R"({"curves": {
        "xScaleCurve": {"keys": [[0, 1], [0.5, 1.2], [1, 1]]}, "yPosCurve": {"preset": "easeInOut"}}})");
    assets.Write("Curves/Fade.curve.json", R"({"preset": "linear"})");
    auto& pop = AssetStore::Load<AnimationCurveAsset>("Curves/Pop.curve.json");
    ASSERT_NE(pop.Find("xScaleCurve"), nullptr);
    // A key sits exactly at 0.5, so its own value comes back with no blending.
    EXPECT_FLOAT_EQ(pop.Find("xScaleCurve")->Evaluate(0.5f), 1.2f);
    EXPECT_EQ(pop.Find("zPosCurve"), nullptr);
    EXPECT_EQ(pop.Get("zPosCurve", AnimationCurve::Constant(7)).Evaluate(0.3f), 7.0f);
    auto& fade = AssetStore::Load<AnimationCurveAsset>("Curves/Fade.curve.json");
    // The fallback is an empty curve, which evaluates to 0, so 0.3 can only come from the file's
    // linear curve.
    EXPECT_FLOAT_EQ(fade.Get("", {}).Evaluate(0.3f), 0.3f);
}

TEST_F(AnimationCurveAssetTest, BrokenCurveNamesTheFileAndTheCurve) {
    // The string stands in the value slot, the second element of the first key, hence keys[0][1]
    // in the message.
    assets.Write("Curves/Bad.curve.json", R"({"curves": {"xPosCurve": {"keys": [[0, "a"]]}}})");
    try {
        AssetStore::Load<AnimationCurveAsset>("Curves/Bad.curve.json");
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Curves/Bad.curve.json: curves.xPosCurve: keys[0][1]"), std::string::npos)
            << e.what();
    }
}

} // namespace
