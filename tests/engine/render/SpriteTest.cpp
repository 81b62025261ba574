/*
 * Writes pictures and sprite JSON into a temporary asset folder, loads them through AssetStore and
 * checks the resulting sprites or the exact text of the load error. WritePicture makes the PNG
 * that a sprite refers to, so it has to run before the Load that needs it. Where a test asks
 * whether a sprite and a texture handle share one picture, it compares addresses, not contents.
 */
#include "render/Sprite.h"

#include <fstream>

#include "data/AssetStore.h"
#include "data/LoadError.h"
#include "engine/render/RenderTestFixture.h"
#include "render/Material.h"
#include "render/Texture2D.h"
#include "support/TempAssets.h"

namespace eng {
namespace {

class SpriteTest : public testing::RenderTest {
protected:
    void WritePicture(const std::string& path, int width, int height) {
        // The texels are never filled in: the tests look only at the picture's size and identity.
        Texture2D picture(width, height);
        auto png = picture.EncodeToPNG();
        // An ofstream does not create folders, so the parent has to exist before the file is
        // opened.
        std::filesystem::create_directories((assets.Root() / path).parent_path());
        std::ofstream(assets.Root() / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    testing::TempAssets assets;
};

TEST_F(SpriteTest, SpriteFilesCutARectangleOutOfAPicture) {
    WritePicture("Textures/sheet.png", 8, 4);
    assets.Write("Sprites/coin.sprite.json",
                 R"({"_note": "second cell", "texture": "Textures/sheet.png", "rect": [4, 0, 4, 4], "pivot": [0.5, 0],
                     "pixelsPerUnit": 4})");
    Sprite& coin = AssetStore::Load<Sprite>("Sprites/coin.sprite.json");
    EXPECT_EQ(coin.rect, Rect(4, 0, 4, 4));
    EXPECT_EQ(coin.pivot, Vector2(0.5f, 0.0f));
    // The rectangle is 4 x 4 pixels at 4 pixels per unit, which gives 1 world unit each way.
    EXPECT_EQ(coin.WorldSize(), Vector2(1, 1));
    EXPECT_EQ(coin.texture.Get(), &AssetStore::Load<Texture2D>("Textures/sheet.png"));
}

TEST_F(SpriteTest, BrokenSpriteFilesNameFileAndKey) {
    WritePicture("Textures/sheet.png", 8, 4);
    const std::pair<const char*, const char*> cases[] = {
        {R"({"texture": "Textures/sheet.png", "rectangle": [0, 0, 1, 1]})", "rectangle: unknown key"},
        {R"({"texture": "Textures/sheet.png", "rect": [0, 0, 0, 1]})", "rect: width and height must be positive"},
        {R"({"texture": "Textures/sheet.png", "rect": [0, 0, 1]})", "rect: expected 4 numbers [x, y, width, height]"},
        {R"({"texture": "Textures/sheet.png", "pixelsPerUnit": 1e39})", "pixelsPerUnit: expected a finite number"},
        {R"({"texture": "Textures/none.png"})", "texture: Textures/none.png: file not found"},
    };
    int n = 0;
    for (const auto& [text, expected] : cases) {
        // A path of its own for each case keeps the result of one load from answering for another.
        const std::string path = "Sprites/bad" + std::to_string(n++) + ".sprite.json";
        assets.Write(path, text);
        try {
            AssetStore::Load<Sprite>(path);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const LoadError& e) {
            // The whole message is compared. The missing picture is reported with both names:
            // "Sprites/bad4.sprite.json: texture: Textures/none.png: file not found".
            EXPECT_EQ(std::string(e.what()), path + ": " + expected);
        }
    }
}

TEST_F(SpriteTest, OnePictureIsBothASpriteAndATextureInEitherOrder) {
    WritePicture("Sprites/hero.png", 4, 2);
    WritePicture("Sprites/coin.png", 2, 2);
    // The hero is asked for as a sprite first, the coin below as a texture first; both orders must
    // end at one picture object.
    Sprite& hero = AssetStore::Load<Sprite>("Sprites/hero.png");
    Texture2D& heroPicture = AssetStore::Load<Texture2D>("Sprites/hero.png");
    EXPECT_EQ(hero.texture.Get(), &heroPicture);
    EXPECT_EQ(&AssetStore::Load<Texture>("Sprites/hero.png"), &heroPicture);

    Texture& coinPicture = AssetStore::Load<Texture>("Sprites/coin.png");
    Sprite& coin = AssetStore::Load<Sprite>("Sprites/coin.png");
    EXPECT_EQ(coin.texture.Get(), &coinPicture);
    EXPECT_EQ(&AssetStore::Load<Sprite>("Sprites/coin.png"), &coin);
    // No JSON gives a rectangle here, so the sprite covers the whole 2 x 2 picture.
    EXPECT_EQ(coin.rect, Rect(0, 0, 2, 2));
}

} // namespace
} // namespace eng
