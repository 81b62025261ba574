/*
 * Checks a tool that adds one item to the enumeration in a C# or C++ source file, by running it on
 * real files and comparing their full text afterwards. Each test writes a file, lets Add run the
 * tool on it, then looks at the logged message and at what is now on disk. The tool and the
 * helpers use paths relative to the working directory, so the fixture moves the whole process into
 * a temporary project and back. Refusals matter as much as edits: a refused file must stay
 * unchanged.
 */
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
    // The old working directory has to be saved before the switch, since TearDown returns to it.
    // The subfolder is made here because opening a file for writing does not create missing
    // folders.
    void SetUp() override {
        GameTest::SetUp();
        _previous = fs::current_path();
        _root = eng::testing::MakeTempFolder("vanto-enum");
        fs::create_directories(_root / "Assets/_Scripts/input_ui");
        fs::current_path(_root);
    }
    // Leaves the temporary folder before deleting it, so the process is not left in a directory
    // that no longer exists and later tests can still resolve relative paths.
    void TearDown() override {
        fs::current_path(_previous);
        fs::remove_all(_root);
        GameTest::TearDown();
    }
    // Binary mode keeps line ends as given, which the CRLF case relies on. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before the tool opens
    // it. An existing file is replaced.
    static void Write(const std::string& relative, const std::string& text) {
        std::ofstream(fs::path("Assets/_Scripts") / relative, std::ios::binary) << text;
    }
    // Reads in binary too, so comparisons see the exact bytes. A file that cannot be opened gives
    // an empty string.
    static std::string Read(const std::string& relative) {
        std::ifstream in(fs::path("Assets/_Scripts") / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the tool and returns what it logged (errors and info), one message.
    static std::string Add(const std::string& file, const std::string& item, bool expectAdded) {
        // A new tool for each call, so no path or item name carries over from an earlier one. The
        // capture starts after the setters and returns the last record, or an empty string if
        // nothing was logged.
        EnumModifier& tool = SceneObject::Create("Tool").AddComponent<EnumModifier>();
        tool.SetFilePathInScriptsFolder(file);
        tool.SetNewItemName(item);
        LogCapture log;
        EXPECT_EQ(tool.TryAddToEnum(), expectAdded) << file << " + " << item;
        return log.Records().empty() ? "" : log.Records().back().message;
    }

    fs::path _root, _previous;
};

// A valid file whose last item has no comma. The refusal tests reuse it so that the name or the
// path is the one thing wrong.
const char* const Layout = "public enum UIELement\n{\n    StartButton,\n    NextLevelButton\n}\n";

TEST_F(EnumModifierTest, AppendsTheItemAfterACommaAndKeepsTheRest) {
    Write("UIELement.cs", Layout);
    EXPECT_EQ(Add("UIELement.cs", "Menu", true), "Menu has been added to the enum!");
    EXPECT_EQ(Read("UIELement.cs"), "public enum UIELement\n{\n    StartButton,\n    NextLevelButton,\n    Menu\n}\n");

    // A last item that already has its comma keeps one.
    Write("Trailing.h", "enum class Kind\n{\n    A,\n};\n");
    // The comma after A is already there, so B follows it without a second one, and B itself gets
    // none.
    EXPECT_EQ(Add("Trailing.h", "B", true), "B has been added to the enum!");
    EXPECT_EQ(Read("Trailing.h"), "enum class Kind\n{\n    A,\n    B\n};\n");

    // An enumeration with no items yet: no comma lands on the opening brace.
    Write("input_ui/Enum.h", "enum class Empty {\n};\n");
    EXPECT_EQ(Add("input_ui/Enum.h", "First", true), "First has been added to the enum!");
    EXPECT_EQ(Read("input_ui/Enum.h"), "enum class Empty {\n    First\n};\n");
}

// Each file gets the item in the one place it belongs; everything else stays byte for byte.
TEST_F(EnumModifierTest, EditsOnlyTheEnumerationWhateverSurroundsIt) {
    struct Case {
        const char* name;
        std::string before;
        std::string item;
        std::string after;
    };
    // The new item copies its surroundings: tabs stay tabs, CRLF stays CRLF, and a one-line
    // enumeration stays on one line. The comma goes straight after the last item, ahead of a
    // trailing comment, because after "// second" it would be part of the comment. Braces in
    // comments, functions or namespaces must not be mistaken for those of the enumeration.
    const Case cases[] = {
        {"text after the brace", "enum class E\n{\n    A\n}\n// end\n", "B",
         "enum class E\n{\n    A,\n    B\n}\n// end\n"},
        {"inside a namespace", "namespace N {\nenum class E\n{\n    A\n};\n}\n", "B",
         "namespace N {\nenum class E\n{\n    A,\n    B\n};\n}\n"},
        {"trailing empty line", "enum class E\n{\n    A\n}\n\n", "B", "enum class E\n{\n    A,\n    B\n}\n\n"},
        {"one line", "enum class One { A };\n", "B", "enum class One { A, B };\n"},
        {"comment on the last item", "enum class E {\n    A, // first\n    B // second\n};\n", "C",
         "enum class E {\n    A, // first\n    B, // second\n    C\n};\n"},
        {"values and a comment after", "enum class E {\n    A = 0,\n    B = 1 /* one */\n};\n", "C",
         "enum class E {\n    A = 0,\n    B = 1, /* one */\n    C\n};\n"},
        {"tabs", "enum E\n{\n\tA,\n\tB\n};\n", "C", "enum E\n{\n\tA,\n\tB,\n\tC\n};\n"},
        {"CRLF line ends", "public enum E\r\n{\r\n    A\r\n}\r\n", "B",
         "public enum E\r\n{\r\n    A,\r\n    B\r\n}\r\n"},
        {"byte-order mark", "\xEF\xBB\xBFpublic enum E\n{\n    A\n}\n", "B",
         "\xEF\xBB\xBFpublic enum E\n{\n    A,\n    B\n}\n"},
        {"pragma, include and comment before an empty one",
         "#pragma once\n#include <cstdint>\n// Kinds {of things}\nenum class Empty : std::uint8_t {\n};\n", "First",
         "#pragma once\n#include <cstdint>\n// Kinds {of things}\nenum class Empty : std::uint8_t {\n    First\n};\n"},
        {"empty on one line", "enum class E {};\n", "A", "enum class E { A };\n"},
        {"functions around it", "int f() { return 0; }\nenum E { A };\nvoid g() { return; }\n", "B",
         "int f() { return 0; }\nenum E { A, B };\nvoid g() { return; }\n"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so nothing from the previous case remains.
        Write("Case.h", c.before);
        EXPECT_EQ(Add("Case.h", c.item, true), c.item + " has been added to the enum!") << c.name;
        EXPECT_EQ(Read("Case.h"), c.after) << c.name;
    }
}

TEST_F(EnumModifierTest, RefusesAndLeavesTheFileByteForByte) {
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        std::string item;
        // The start of the expected log message; the rest of the wording is left open.
        std::string message;
    };
    const std::string shapeError = "The enum file does not have the expected layout";
    // The file name matters as well as the text: the extension decides whether a name is judged as
    // C# or C++, and .txt is refused outright. Bytes that cannot be printed show up escaped in the
    // message, a newline as \x0a and the lone byte 0xC3 as \xc3. Existing items must be found
    // whatever their indent or value, so "Start = 0" already counts as Start.
    const Case cases[] = {
        {"item already there", "UIELement.cs", Layout, "NextLevelButton", "Enum already has this item!"},
        {"no name", "UIELement.cs", Layout, "", "The new enum item needs a name"},
        {"item with a value already there", "V.h", "enum class E {\n    Start = 0,\n    Stop\n};\n", "Start",
         "Enum already has this item!"},
        {"item indented with tabs already there", "T.cs", "public enum E\n{\n\tStart,\n\tStop\n}\n", "Start",
         "Enum already has this item!"},
        {"odd indent already there", "Odd.h", "enum class Odd\n{\n   Name\n};\n", "Name",
         "Enum already has this item!"},
        {"no enumeration", "Code.h", "void f() {\n    return;\n}\n", "B", shapeError},
        {"enum only in a comment", "Note.h", "// enum E { A }\nint x;\n", "B", shapeError},
        {"two enumerations", "Two.h", "enum A { X };\nenum B { Y };\n", "Z", shapeError},
        {"unclosed", "Open.h", "enum class E {\n    A,\n", "B", shapeError},
        {"not a source file", "Notes.txt", Layout, "Menu", "The enum file is not a C# (.cs) or C++"},
        {"newline in the name", "UIELement.cs", Layout, "Menu\n}\nclass Evil {", "The new enum item \"Menu\\x0a"},
        {"closing brace", "UIELement.cs", Layout, "}", "The new enum item \"}\" is not a C# identifier"},
        {"two words", "UIELement.cs", Layout, "Two Words", "The new enum item \"Two Words\" is not a C#"},
        {"leading digit", "UIELement.cs", Layout, "9lives",
         "The new enum item \"9lives\" is not a C# identifier: "
         "it starts with a digit"},
        {"a comma", "UIELement.cs", Layout, "A,B", "The new enum item \"A,B\" is not a C#"},
        {"invalid UTF-8", "UIELement.cs", Layout, "Caf\xC3",
         "The new enum item \"Caf\\xc3\" is not a C# identifier: "
         "it holds a byte outside ASCII"},
        {"reserved word", "Kw.h", "enum class E { A };\n", "class",
         "The new enum item \"class\" is not a C++ "
         "identifier: it is a reserved word"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        const std::string message = Add(c.file, c.item, false);
        EXPECT_TRUE(message.starts_with(c.message)) << c.name << ": " << message;
        // A refusal that still rewrote the file, even just its line ends, would fail here.
        EXPECT_EQ(Read(c.file), c.text) << c.name;
    }
    // The extension and the name are acceptable here, so the missing file is what gets reported.
    EXPECT_EQ(Add("Missing.h", "A", false), "The provided file path could not be found!");
}

TEST_F(EnumModifierTest, RefusesPathsThatLeaveTheScriptsFolder) {
    // Lands in the project root, two levels above the scripts folder. It holds a proper
    // enumeration, so its location is the reason for refusing it.
    std::ofstream("Outside.h") << Layout;
    fs::create_symlink(_root / "Outside.h", "Assets/_Scripts/Link.h");
    // Three ways out: climbing with "..", an absolute path, which replaces the folder when joined
    // to it with the path operator, and a link inside the folder that points outside.
    for (const std::string& path :
         {std::string("../../Outside.h"), (_root / "Outside.h").string(), std::string("Link.h")}) {
        EXPECT_TRUE(Add(path, "Menu", false).starts_with("The provided file path leaves Assets/_Scripts/")) << path;
    }
    // Read looks under the scripts folder, so the outside file is opened directly.
    std::ifstream in("Outside.h");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), Layout);
}

// The rewrite goes through a fresh temporary file: a stale link where an old tool put its copy is neither followed
// nor left in the way, the file stays a regular file with its mode, and a link inside the folder has the file it
// points at edited.
TEST_F(EnumModifierTest, WritesThroughNoLinkAndKeepsTheFileAndItsMode) {
    std::ofstream("Outside.txt") << "keep";
    Write("Kind.h", "enum class Kind {\n    A\n};\n");
    fs::create_symlink(_root / "Outside.txt", "Assets/_Scripts/Kind.h.tmp");
    EXPECT_EQ(Add("Kind.h", "B", true), "B has been added to the enum!");
    EXPECT_EQ(Read("Kind.h"), "enum class Kind {\n    A,\n    B\n};\n");
    EXPECT_FALSE(fs::is_symlink("Assets/_Scripts/Kind.h"));
    // One word is enough to read back, as the file holds just "keep"; writing through the stale
    // link would have replaced it.
    std::ifstream outside("Outside.txt");
    std::string kept;
    outside >> kept;
    EXPECT_EQ(kept, "keep");
    EXPECT_TRUE(fs::is_symlink("Assets/_Scripts/Kind.h.tmp"));

    // 0444 has no write bit, yet the edit must succeed and leave the file read-only; 0750 shows
    // that execute and group bits survive as well.
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0750)}) {
        Write("Mode.h", "enum class M {\n    A\n};\n");
        fs::permissions("Assets/_Scripts/Mode.h", mode);
        EXPECT_EQ(Add("Mode.h", "B", true), "B has been added to the enum!");
        EXPECT_EQ(fs::status("Assets/_Scripts/Mode.h").permissions(), mode);
        // Write access comes back before the file is removed, and the next mode then starts from a
        // newly created file.
        fs::permissions("Assets/_Scripts/Mode.h", fs::perms(0644));
        fs::remove("Assets/_Scripts/Mode.h");
    }

    // A relative link target is resolved from the link's own folder, so this points at the Kind.h
    // beside it, which already holds A and B.
    fs::create_symlink("Kind.h", "Assets/_Scripts/Alias.h");
    EXPECT_EQ(Add("Alias.h", "C", true), "C has been added to the enum!");
    EXPECT_TRUE(fs::is_symlink("Assets/_Scripts/Alias.h"));
    EXPECT_EQ(Read("Kind.h"), "enum class Kind {\n    A,\n    B,\n    C\n};\n");
    // No temporary file is left behind.
    int files = 0;
    // Counts names that start with a dot, so the Kind.h.tmp link made above does not add to it.
    for (const auto& entry : fs::directory_iterator("Assets/_Scripts"))
        files += entry.path().filename().string().starts_with(".") ? 1 : 0;
    EXPECT_EQ(files, 0);
}

} // namespace
