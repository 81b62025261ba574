#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"
#include "tools/EnumModifier.h"

using namespace eng;
using Kestrum::_Core::Helpers::EnumModifier;
namespace fs = std::filesystem;

namespace {

// Runs each case in a throw-away project folder, since the tool edits files under Assets/_Scripts/ of the
// working directory.
class EnumModifierTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        _previous = fs::current_path();
        _root = eng::testing::MakeTempFolder("vanto-enum");
        fs::create_directories(_root / "Assets/_Scripts/input_ui");
        fs::current_path(_root);
    }
    void TearDown() override {
        fs::current_path(_previous);
        fs::remove_all(_root);
        GameTest::TearDown();
    }
    static void Write(const std::string& relative, const std::string& text) {
        std::ofstream(fs::path("Assets/_Scripts") / relative, std::ios::binary) << text;
    }
    static std::string Read(const std::string& relative) {
        std::ifstream in(fs::path("Assets/_Scripts") / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the tool and returns what it logged (errors and info), one message.
    static std::string Add(const std::string& file, const std::string& item, bool expectAdded) {
        EnumModifier& tool = SceneObject::Create("Tool").AddComponent<EnumModifier>();
        tool.SetFilePathInScriptsFolder(file);
        tool.SetNewItemName(item);
        LogCapture log;
        EXPECT_EQ(tool.TryAddToEnum(), expectAdded) << file << " + " << item;
        return log.Records().empty() ? "" : log.Records().back().message;
    }

    fs::path _root, _previous;
};

const char* const Layout = "public enum UIELement\n{\n    StartButton,\n    NextLevelButton\n}\n";

TEST_F(EnumModifierTest, AppendsTheItemAfterACommaAndKeepsTheRest) {
    Write("UIELement.cs", Layout);
    EXPECT_EQ(Add("UIELement.cs", "Menu", true), "Menu has been added to the enum!");
    EXPECT_EQ(Read("UIELement.cs"), "public enum UIELement\n{\n    StartButton,\n    NextLevelButton,\n    Menu\n}\n");

    // A last item that already has its comma keeps one.
    Write("Trailing.h", "enum class Kind\n{\n    A,\n};\n");
    EXPECT_EQ(Add("Trailing.h", "B", true), "B has been added to the enum!");
    EXPECT_EQ(Read("Trailing.h"), "enum class Kind\n{\n    A,\n    B\n};\n");

    // An enumeration with no items yet: no comma lands on the opening brace.
    Write("input_ui/Enum.h", "enum class Empty {\n};\n");
    EXPECT_EQ(Add("input_ui/Enum.h", "First", true), "First has been added to the enum!");
    EXPECT_EQ(Read("input_ui/Enum.h"), "enum class Empty {\n    First\n};\n");

    // An odd indent keeps a space after cleaning, so the item does not match the plain name.
    Write("Odd.h", "enum class Odd\n{\n   Name\n};\n");
    EXPECT_TRUE(Add("Odd.h", "Name", true).ends_with("has been added to the enum!"));
}

TEST_F(EnumModifierTest, RefusesAndLeavesTheFileByteForByte) {
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        std::string item;
        std::string message;
    };
    const std::string shapeError = "The enum file does not have the expected layout";
    const Case cases[] = {
        {"item already there", "UIELement.cs", Layout, "NextLevelButton", "Enum already has this item!"},
        {"one line", "One.h", "enum class One { A };\n", "B", shapeError},
        {"trailing empty line", "Blank.h", "enum class E\n{\n    A\n}\n\n", "B", shapeError},
        {"text after the brace", "After.h", "enum class E\n{\n    A\n}\n// end\n", "B", shapeError},
        {"inside a namespace", "Ns.h", "namespace N {\nenum class E\n{\n    A\n};\n}\n", "B", shapeError},
        {"no name", "UIELement.cs", Layout, "", "The new enum item needs a name"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        const std::string message = Add(c.file, c.item, false);
        EXPECT_TRUE(message.starts_with(c.message.substr(0, 20))) << c.name << ": " << message;
        EXPECT_EQ(Read(c.file), c.text) << c.name;
    }
    EXPECT_EQ(Add("Missing.h", "A", false), "The provided file path could not be found!");
}

TEST_F(EnumModifierTest, RefusesPathsThatLeaveTheScriptsFolder) {
    std::ofstream("Outside.h") << Layout;
    fs::create_symlink(_root / "Outside.h", "Assets/_Scripts/Link.h");
    for (const std::string& path :
         {std::string("../../Outside.h"), (_root / "Outside.h").string(), std::string("Link.h")}) {
        EXPECT_TRUE(Add(path, "Menu", false).starts_with("The provided file path leaves Assets/_Scripts/")) << path;
    }
    std::ifstream in("Outside.h");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), Layout);
}

} // namespace
