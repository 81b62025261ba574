/*
 * Builds small asset folders holding one fault of each kind, runs the validator over them and
 * looks for the expected wording among its problems. Reported matches a problem by pieces, so a
 * test can pin the place and the reason without spelling out the path between them, and All prints
 * the whole list when a check fails. Most faults sit in one folder, where sound entries must also
 * go unmentioned. Single files are checked through a second validator.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "Validator.h"
#include "support/GameFixture.h"
#include "support/TempAssets.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class ValidatorTest : public eng::testing::GameTest {
protected:
    // Whether some problem holds every part of `parts`, in order.
    static bool Reported(const app::Validator& validator, std::initializer_list<std::string> parts) {
        // The position starts at 0 for each problem and moves past every piece found, so the
        // pieces must follow one another without overlapping, all within one problem. For
        // "scenes[1]: " and "Gone.json is not there", the second is searched for only after the
        // first.
        for (const std::string& problem : validator.Problems()) {
            size_t at = 0;
            bool all = true;
            for (const std::string& part : parts) {
                at = problem.find(part, at);
                if (at == std::string::npos) {
                    all = false;
                    break;
                }
                at += part.size();
            }
            if (all) return true;
        }
        return false;
    }
    static std::string All(const app::Validator& validator) {
        std::string all;
        for (const std::string& problem : validator.Problems())
            all += problem + "\n";
        return all;
    }
};

// The least that passes as a level here: one root object with a Level component.
const char* const LevelText = R"({"objects": [{"name": "L", "components": [{"type": "Level"}]}]})";

// What the game cannot start or play with: each build-list entry and each catalogue entry is named with its place
// and called what it is.
TEST_F(ValidatorTest, NamesWhatTheGameCannotStartOrPlay) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's file system has no FIFOs";
#endif
    eng::testing::TempAssets assets;
    // The order matters, since the expected texts name entries by index: 0 is sound, 1 is never
    // written, and 2 to 5 are a folder, a picture, a FIFO and a link.
    assets.Write("Build.json", R"({"scenes": ["Scenes/Game.json", "Scenes/Gone.json", "Scenes/Folder.json",
        "Textures/Picture.png", "Scenes/Pipe.json", "Scenes/Loop.json"]})");
    fs::create_directories(assets.Root() / "Scenes/Folder.json");
    assets.Write("Textures/Picture.png", "\x89PNG\r\n\x1a\n");
    // Opening a FIFO for reading normally blocks until a writer comes, so a validator that opened
    // this entry before looking at its type would hang the test.
    ASSERT_EQ(::mkfifo((assets.Root() / "Scenes/Pipe.json").c_str(), 0600), 0);
    // A relative link target is resolved from the link's own folder, so this link leads back to
    // itself and never reaches a file.
    fs::create_symlink("Loop.json", assets.Root() / "Scenes/Loop.json");
    assets.Write("Levels/Empty.json", R"({"objects": []})");
    assets.Write("Levels/NoLevel.json", R"({"objects": [{"name": "Plain"}]})");
    assets.Write("Levels/Good.json", LevelText);
    // In group 0, entry 0 is sound and entries 1 to 4 each fail in their own way; entry 3 is this
    // scene file itself, listed as a level. Group 1 has no levels at all.
    assets.Write("Scenes/Game.json", R"({"objects": [{"name": "Managers", "components": [
        {"type": "Managers::LevelManager", "fields": {"levelGroups": [
            {"levels": [{"asset": "Levels/Good.json"}, null, {"asset": "Levels/Empty.json"},
                        {"asset": "Scenes/Game.json"}, {"asset": "Levels/NoLevel.json"}]},
            {"levels": []}]}}]}]})");

    app::Validator validator;
    validator.CheckFolder(assets.Root());
    const struct {
        std::initializer_list<std::string> parts;
    } expected[] = {
        {{"Build.json: scenes[1]: ", "Gone.json is not there"}},
        {{"Build.json: scenes[2]: ", "Folder.json is a folder, not a file"}},
        {{"Build.json: scenes[3]: ", "Picture.png is not a scene file"}},
        {{"Build.json: scenes[4]: ", "Pipe.json is a FIFO, not a file"}},
        {{"Build.json: scenes[5]: ", "Loop.json is a link loop, not a file"}},
        {{"Game.json: Managers (Managers::LevelManager).levelGroups[0].levels[1]: no level"}},
        {{"levelGroups[0].levels[2]: ", "Empty.json: it holds no objects"}},
        {{"levelGroups[0].levels[3]: ", "Game.json: it is a scene, not a level"}},
        {{"levelGroups[0].levels[4]: ", "NoLevel.json: its root object has no Level"}},
        {{"levelGroups[1].levels: empty"}},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(Reported(validator, e.parts)) << *e.parts.begin() << "\n" << All(validator);
    // The sound entries must not be named. The colon after "levels[0]" keeps this from depending
    // on any text that goes on past the index.
    EXPECT_FALSE(Reported(validator, {"scenes[0]"})) << All(validator);
    EXPECT_FALSE(Reported(validator, {"levels[0]:"})) << All(validator);

    // A file named on its own is called what it is too.
    app::Validator single;
    // A fresh validator is used so that problems from the folder run cannot satisfy these checks.
    // The wording differs too: here the file name is followed by a colon, not by "is".
    single.Check(assets.Root() / "Scenes/Pipe.json");
    single.Check(assets.Root() / "Scenes/Folder.json");
    single.Check(assets.Root() / "Scenes/Loop.json");
    EXPECT_TRUE(Reported(single, {"Pipe.json: a FIFO, not a file"})) << All(single);
    EXPECT_TRUE(Reported(single, {"Folder.json: a folder, not a file"})) << All(single);
    EXPECT_TRUE(Reported(single, {"Loop.json: a link loop, not a file"})) << All(single);
}

// With no group to index, the problem is placed at levelGroups itself, unlike the empty group
// above, which is placed at its levels.
TEST_F(ValidatorTest, ACatalogueWithNoGroupsIsAProblem) {
    eng::testing::TempAssets assets;
    assets.Write("Build.json", R"({"scenes": ["Scenes/Game.json"]})");
    assets.Write("Scenes/Game.json", R"({"objects": [{"name": "Managers", "components": [
        {"type": "Managers::LevelManager", "fields": {"levelGroups": []}}]}]})");
    app::Validator validator;
    validator.CheckFolder(assets.Root());
    EXPECT_TRUE(Reported(validator, {"Game.json: Managers (Managers::LevelManager).levelGroups: empty"}))
        << All(validator);
}

} // namespace
