#include <gtest/gtest.h>

#include <vector>

#include "core/FrameLoop.h"
#include "platform/GLTextureCache.h"
#include "render/RenderTexture.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

class GLTextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }
};

// A surface whose displacement map is blank is drawn with a cheaper shader, so a map that holds anything (an
// offset, or only the alpha that marks paint) must never be taken for blank: not after a stroke's rectangle, not
// after several strokes between two looks, and it is blank again once cleared. Asking makes no copy on the card.
TEST_F(GLTextureCacheTest, ABlankMapIsToldFromItsTexelsAndItsStrokes) {
    GLTextureCache cache;
    RenderTexture map(16, 8);
    EXPECT_TRUE(cache.IsBlank(map)) << "a target is created cleared";
    EXPECT_EQ(cache.Count(), 0u);

    auto stroke = [&map](int x, int y, Color c) {
        map.Pixels()[y * map.Width() + x] = c;
        const RenderTexture::TexelRect rect{x, y, 1, 1};
        map.MarkModified(std::span(&rect, 1));
    };
    stroke(3, 2, Color(0, 0, 0, 0));
    EXPECT_TRUE(cache.IsBlank(map)) << "a stroke that wrote zeros";
    stroke(5, 6, Color(0, 0, 0, 0.2f));
    EXPECT_FALSE(cache.IsBlank(map)) << "only the paint mark";
    stroke(5, 6, Color(0, 0, 0, 0));
    EXPECT_FALSE(cache.IsBlank(map)) << "a map that was written stays unblank while only strokes follow";
    map.Clear(Color(0, 0, 0, 0));
    EXPECT_TRUE(cache.IsBlank(map)) << "cleared";
    stroke(1, 1, Color(0, 0, 0, 0));
    stroke(15, 7, Color(0.1f, 0, 0, 0));
    EXPECT_FALSE(cache.IsBlank(map)) << "the second of two strokes between looks";
    map.Clear(Color(0, 0.5f, 0, 0));
    EXPECT_FALSE(cache.IsBlank(map)) << "cleared to an offset";

    Texture2D picture(4, 4, TextureFormat::RGBAFloat);
    picture.SetPixels(std::vector<Color>(16, Color(0, 0, 0, 0)));
    picture.Apply();
    EXPECT_TRUE(cache.IsBlank(picture));
    std::vector<Color> texels(16, Color(0, 0, 0, 0));
    texels[15] = Color(0, 0, -0.01f, 0);
    picture.SetPixels(texels);
    picture.Apply();
    EXPECT_FALSE(cache.IsBlank(picture)) << "the last texel";
    EXPECT_EQ(cache.Count(), 0u);
}

} // namespace
} // namespace eng
