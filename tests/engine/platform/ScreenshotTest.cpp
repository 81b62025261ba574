#include <gtest/gtest.h>

#include <filesystem>
#include <stb/stb_image.h>

#include "core/FrameLoop.h"
#include "platform/Screenshot.h"

namespace eng {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        folder = std::filesystem::temp_directory_path() /
                 ("vanto-screenshot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        ResetEngine();
    }
    std::filesystem::path folder;
};

TEST_F(ScreenshotTest, WritesTheBottomUpRowsTopRowFirst) {
    // Three rows as GL reads them: bottom red, middle green, top blue; two pixels wide.
    const std::vector<uint8_t> pixels = {255, 0,   0, 255, 255, 0, 0,   255, 0, 255, 0,   255,
                                         0,   255, 0, 255, 0,   0, 255, 255, 0, 0,   255, 255};
    const auto file = folder / "nested" / "shot.png"; // the folder does not exist yet
    std::string error;
    ASSERT_TRUE(Screenshot::WritePng(file, 2, 3, pixels, error)) << error;

    int w = 0, h = 0, channels = 0;
    stbi_uc* read = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    const int blueTop[4] = {0, 0, 255, 255}, greenMiddle[4] = {0, 255, 0, 255}, redBottom[4] = {255, 0, 0, 255};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(read[c], blueTop[c]);
        EXPECT_EQ(read[8 + 4 + c], greenMiddle[c]);
        EXPECT_EQ(read[16 + c], redBottom[c]);
    }
    stbi_image_free(read);
}

TEST_F(ScreenshotTest, RefusesPicturesItCannotWrite) {
    struct Case {
        const char* what;
        int width, height;
        size_t bytes;
    };
    for (const Case& c : {Case{"empty", 0, 4, 0}, Case{"too few pixels", 4, 4, 4 * 4 * 3}}) {
        std::string error;
        EXPECT_FALSE(Screenshot::WritePng(folder / "bad.png", c.width, c.height, std::vector<uint8_t>(c.bytes), error))
            << c.what;
        EXPECT_NE(error.find("bad.png"), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(Screenshot::WritePng(folder, 1, 1, std::vector<uint8_t>(4), error)) << "a folder is not a file";
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.png"));
}

} // namespace
} // namespace eng
