/*
 * Checks materials as stores of named textures, numbers and colours, and their loading from JSON
 * files. A name is turned into an integer id, and a value set by name can be read back by that id.
 * Textures are referred to and not owned, so a material may outlive a picture and then has to
 * answer null. The file tests write their files first and load them through the asset store, where
 * a broken file must raise a LoadError naming the path and the field.
 */
#include "render/Material.h"

#include "data/AssetStore.h"
#include "data/LoadError.h"
#include "engine/render/RenderTestFixture.h"
#include "render/Texture2D.h"
#include "support/TempAssets.h"

namespace eng {
namespace {

class MaterialTest : public testing::RenderTest {};

TEST_F(MaterialTest, PropertyIdsAreStableAndDistinct) {
    const int displacement = Material::PropertyToId("_DisplacementMap");
    EXPECT_EQ(Material::PropertyToId("_DisplacementMap"), displacement);
    EXPECT_EQ(Material::DisplacementMapId(), displacement);
    EXPECT_NE(Material::PropertyToId("_MainTex"), displacement);
    EXPECT_NE(Material::PropertyToId("_displacementmap"), displacement) << "names are case-sensitive";
    // An id kept from before a reset must go on meaning the same name.
    ResetEngine();
    EXPECT_EQ(Material::PropertyToId("_DisplacementMap"), displacement) << "ids survive an engine reset";
    EXPECT_EQ(Material::PropertyName(displacement), "_DisplacementMap");
}

TEST_F(MaterialTest, TexturesByIdGoStaleWithTheirTexture) {
    Material material(ShaderKind::Surface);
    auto picture = std::make_unique<Texture2D>(2, 2);
    // The unique_ptr stays the owner and the material gets a mere reference, so the reset below
    // destroys the picture while the material's entry for it remains.
    material.SetTexture("_DisplacementMap", Ref<Texture>(picture.get()));
    EXPECT_EQ(material.GetTexture(Material::DisplacementMapId()), picture.get());
    // A texture that was never set reads as null, the same answer as for one that has been
    // destroyed.
    EXPECT_EQ(material.GetTexture(Material::MainTexId()), nullptr);
    picture.reset();
    EXPECT_EQ(material.GetTexture(Material::DisplacementMapId()), nullptr);
}

TEST_F(MaterialTest, CloneCopiesPropertiesAndSharesTextures) {
    Material material(ShaderKind::Skybox);
    Texture2D picture(1, 1);
    material.SetMainTexture(Ref<Texture>(&picture));
    material.SetFloat("_Glossiness", 0.25f);
    material.SetColor("_TopColor", Color::Blue());
    auto copy = material.Clone();
    EXPECT_EQ(copy->Shader(), ShaderKind::Skybox);
    // The same address, not an equal picture: cloning does not duplicate textures.
    EXPECT_EQ(copy->MainTexture(), &picture);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Glossiness"), 0.25f);
    // Changing the copy must leave the original's values alone, which the checks on the original
    // below confirm.
    copy->SetColor("_TopColor", Color::Red());
    copy->SetColor("_Color", Color::Green());
    EXPECT_EQ(material.GetColor("_TopColor"), Color::Blue());
    EXPECT_EQ(material.color, Color::White());
    EXPECT_EQ(copy->color, Color::Green()) << "_Color is the main colour";
}

TEST_F(MaterialTest, FilesLoadWithTexturesFromTheStore) {
    testing::TempAssets assets;
    Texture2D picture(2, 1);
    picture.Fill(Color::Red());
    auto png = picture.EncodeToPNG();
    std::filesystem::create_directories(assets.Root() / "Textures");
    // The stream is a temporary and closes at the end of this statement, so the PNG is complete on
    // disk before the material is loaded.
    std::ofstream(assets.Root() / "Textures/red.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    assets.Write("Materials/m.json", R"({"shader": "surface", "color": [0.5, 0.25, 1],
        "textures": {"_MainTex": "Textures/red.png"}, "floats": {"_Strength": 2},
        "colors": {"_TopColor": "#0000ff", "_HorizonColor": "#ff000080"}})");
    Material& m = AssetStore::Load<Material>("Materials/m.json");
    EXPECT_EQ(m.Shader(), ShaderKind::Surface);
    // Three components are enough in a file; alpha then becomes 1.
    EXPECT_EQ(m.color, Color(0.5f, 0.25f, 1.0f, 1.0f));
    ASSERT_NE(m.MainTexture(), nullptr);
    // Pixel (1, 0) is the second of the 2 x 1 picture, so the file's content was really decoded.
    EXPECT_EQ(m.MainTexture()->GetPixel(1, 0), Color::Red());
    EXPECT_FLOAT_EQ(m.GetFloat("_Strength"), 2.0f);
    EXPECT_EQ(m.GetColor("_TopColor"), Color::Blue());
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_EQ(m.GetColor("_HorizonColor"), Color(1, 0, 0, 128.0f / 255.0f)) << "colours as scene fields give them";
}

TEST_F(MaterialTest, BrokenFilesNameFileAndField) {
    testing::TempAssets assets;
    // The cut-off text is 11 characters long, so the error is reported at column 12, just past its
    // end. 1e39 is a valid number in JSON but exceeds the largest float, about 3.4e38, and would
    // turn into infinity.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"shader": "glass"})", "shader: expected one of"},
        {R"({"color": [1, 2]})", "color: expected a colour"},
        {R"({"textures": {"_MainTex": "Textures/missing.png"}})", "textures._MainTex: Textures/missing.png"},
        {R"({"floats": {"_X": "big"}})", "floats._X: expected a number"},
        {R"({"shader": )", "line 1, column 12: syntax error"},
        {R"({"shader": "lit", "colour": [1, 0, 0]})", "colour: unknown key"},
        {R"({"color": "#12345"})", "color: expected a colour \"#rrggbb\""},
        {R"({"floats": {"_X": 1e39}})", "floats._X: expected a finite number"},
    };
    int n = 0;
    for (const auto& [text, expected] : cases) {
        // Each text gets a path of its own, so a message can match only if it names the very file
        // being loaded.
        const std::string path = "Materials/bad" + std::to_string(n++) + ".json";
        assets.Write(path, text);
        try {
            AssetStore::Load<Material>(path);
            // Reached only if nothing was thrown. The failure is recorded and the loop goes on, so
            // one run shows every text that was wrongly accepted.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path + ": " + expected), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace eng
