/*
 * Checks that raw RGBA pixels end up as a correct PNG, that unusable input is refused with a
 * reason, and that a target path can be vetted ahead of time. The fixture picks a temporary folder
 * and clears it before and after a test, but does not create it: a test that needs it on disk
 * makes it first. Refusals are judged by the returned false, the error text and what is, or is
 * not, left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stb/stb_image.h>

#include "core/FrameLoop.h"
#include "platform/Screenshot.h"

namespace eng {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        // The test's name in the path keeps tests of one run out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vanto-screenshot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files here; remove_all does nothing when the
        // folder is absent.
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
    std::filesystem::create_directories(folder);
    const auto file = folder / "shot.png";
    std::string error;
    ASSERT_TRUE(Screenshot::WritePng(file, 2, 3, pixels, error)) << error;

    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file holds, so the offsets below
    // can count four bytes per pixel.
    stbi_uc* read = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    const int blueTop[4] = {0, 0, 255, 255}, greenMiddle[4] = {0, 255, 0, 255}, redBottom[4] = {255, 0, 0, 255};
    for (int c = 0; c < 4; ++c) {
        // stb returns the top row first and a row is 2 * 4 = 8 bytes. Byte 0 is therefore the top
        // row, 8 + 4 the second pixel of the middle row, and 16 the first pixel of the bottom row.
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
    // Zero bytes do match 0 x 4 pixels, so a size comparison alone would let the empty picture
    // through. The other case has 48 bytes where 4 x 4 RGBA pixels need 64.
    for (const Case& c : {Case{"empty", 0, 4, 0}, Case{"too few pixels", 4, 4, 4 * 4 * 3}}) {
        std::string error;
        EXPECT_FALSE(Screenshot::WritePng(folder / "bad.png", c.width, c.height, std::vector<uint8_t>(c.bytes), error))
            << c.what;
        EXPECT_NE(error.find("bad.png"), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    std::filesystem::create_directories(folder);
    // From here on the picture itself is valid, 1 x 1 with 4 bytes, so the refusals come from the
    // path.
    EXPECT_FALSE(Screenshot::WritePng(folder, 1, 1, std::vector<uint8_t>(4), error)) << "a folder is not a file";
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.png"));
    EXPECT_FALSE(Screenshot::WritePng(folder / "typo" / "shot.png", 1, 1, std::vector<uint8_t>(4), error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder / "typo")) << "a mistyped folder is not made";
}

// A windowed run checks the screenshot's place before its frames, so a bad path fails at once with the reason.
TEST_F(ScreenshotTest, TargetCheckNamesTheProblemAndLeavesNothingBehind) {
    std::filesystem::create_directories(folder / "shots");
    const auto file = folder / "note.txt";
    { std::ofstream(file) << "kept"; }
    struct Case {
        const char* name;
        std::filesystem::path target;
        const char* message; // null: the place is fine
    };
    const Case cases[] = {
        {"a new file in a folder that exists", folder / "shots" / "new.png", nullptr},
        {"an existing file", file, nullptr},
        {"a folder that does not exist", folder / "typo" / "shot.png", "does not exist"},
        {"a folder in place of the file", folder / "shots", "is a folder"},
        {"a file in place of the folder", file / "shot.png", "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The check must succeed exactly when the case carries no message.
        EXPECT_EQ(Screenshot::CheckTarget(c.target, error), c.message == nullptr) << error;
        if (c.message) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
    // Approving a new file must not create it, and the text read back below shows that approving
    // an existing one did not truncate it.
    EXPECT_FALSE(std::filesystem::exists(folder / "shots" / "new.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "typo"));
    std::ifstream kept(file);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
}

} // namespace
} // namespace eng
