/*
 * Checks that data files are either read or refused with a message that says where the trouble is.
 * Syntax problems name the file, line and column, while problems with keys and values name the
 * file and the field's path. Refusals arrive as LoadError, and the tests compare its whole text,
 * so rewording a message means changing the expected string here. The last test goes through real
 * files on disk; the others work on text or JSON values in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "data/DataFile.h"
#include "support/TempAssets.h"
#include "support/TestNames.h"

using namespace eng;

namespace {

struct BadText {
    const char* name;
    std::string text;
    std::string message;
};

// Builds balanced brackets, so Nested(3) is "[[[]]]": valid JSON whose only unusual trait is its
// depth.
std::string Nested(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

class DataFileRefuses : public ::testing::TestWithParam<BadText> {};

TEST_P(DataFileRefuses, WithTheLineAndColumn) {
    try {
        DataFile::Parse(GetParam().text, "Data/bad.json");
        // ADD_FAILURE records the failure without throwing, so the handler below does not swallow
        // it. An exception of another type would leave the try block and fail the test.
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Columns count from 1 and point at the character where reading stopped, which can be the end of a
// token: 1e999 fills columns 11 to 15 and is reported at 15. The too_deep case stops at the first
// bracket beyond the limit, column 1001. The NUL case passes its length, 31, because a string
// built from the bare literal would end at the NUL and lose the text after it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DataFileRefuses,
    ::testing::Values(
        BadText{"syntax", "{\n  \"a\": 1,, }",
                "Data/bad.json: line 2, column 10: syntax error while parsing object key - unexpected ','; expected "
                "string literal"},
        BadText{"number_beyond_a_double", R"({"_note": 1e999, "objects": []})",
                "Data/bad.json: line 1, column 15: number overflow parsing '1e999'"},
        BadText{"key_given_twice", "{\"objects\": [],\n \"objects\": []}",
                "Data/bad.json: line 2, column 10: key \"objects\" is given twice"},
        BadText{"too_deep", Nested(DataFile::kMaxNesting + 1),
                "Data/bad.json: line 1, column 1001: lists and objects are nested deeper than 1000 levels"},
        BadText{"trailing_text", "{} {}",
                "Data/bad.json: line 1, column 4: syntax error while parsing value - unexpected '{'; expected end of "
                "input"},
        BadText{"text_after_a_nul_byte", std::string("{\"objects\": []}\n\0{\"objects\": 1}", 31),
                "Data/bad.json: line 2, column 1: a NUL byte, which a JSON text cannot hold"},
        BadText{"empty", "",
                "Data/bad.json: line 1, column 1: syntax error while parsing value - unexpected end of "
                "input; expected '[', '{', or a literal"}),
    eng::testing::NameOfCase());

TEST(DataFile, NestingUpToTheLimitIsRead) {
    // Exactly the limit is accepted; one level more is the too_deep case above.
    Json j = DataFile::Parse(Nested(DataFile::kMaxNesting), "Data/deep.json");
    EXPECT_TRUE(j.is_array());
}

TEST(DataFile, CommentKeysStartWithUnderscoreOrTwoSlashes) {
    EXPECT_TRUE(DataFile::IsComment("_note"));
    EXPECT_TRUE(DataFile::IsComment("// why"));
    EXPECT_FALSE(DataFile::IsComment("note"));
    EXPECT_FALSE(DataFile::IsComment("/x"));
    EXPECT_FALSE(DataFile::IsComment(""));
}

TEST(DataFile, UnknownKeysAreRefusedAtTheirPlaceAndCommentsSkipped) {
    DataFile file("Data/a.json");
    Json j = Json::parse(R"({"size": 1, "_note": "ok", "// also": 2, "colour": 3})");
    try {
        // Only "size" is allowed. The two comment keys are passed over, and "colour" is reported
        // with the given place in front, as objects[0].colour.
        file.CheckKeys(j, {"size"}, "objects[0]");
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_STREQ(e.what(), "Data/a.json: objects[0].colour: unknown key");
    }
    // The comment keys are still present but need no entry in the allowed list.
    EXPECT_NO_THROW(file.CheckKeys(j, {"size", "colour"}, ""));
}

TEST(DataFile, ValuesGoThroughTheFieldCodecs) {
    DataFile file("Data/a.json");
    EXPECT_EQ(file.Read<Color>(Json("#ff0000"), "color"), Color(1, 0, 0, 1));
    try {
        // 1e39 fits a double but is beyond the largest float, about 3.4e38, so it has no finite
        // value as a float.
        file.Read<float>(Json(1e39), "radius");
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_STREQ(e.what(), "Data/a.json: radius: expected a finite number");
    }
}

TEST(DataFile, AFolderAPipeOrAMissingFileSaysWhichItIs) {
    eng::testing::TempAssets assets;
    // Writing this file also brings the Levels folder into being, which the first case then tries
    // to load as a file.
    assets.Write("Levels/a.json", "{}");
    std::vector<std::pair<std::string, std::string>> cases = {{"Levels", "Levels: is a folder, not a file"},
                                                              {"Levels/none.json", "Levels/none.json: file not found"}};
#ifndef __EMSCRIPTEN__
    // Reading a pipe would wait for a writer for ever. (Under node, the browser build's tests cannot make one.)
    ASSERT_EQ(::mkfifo((assets.Root() / "Levels/pipe.json").c_str(), 0600), 0);
    cases.emplace_back("Levels/pipe.json", "Levels/pipe.json: is not a regular file");
#endif
    for (const auto& [path, message] : cases) {
        try {
            // The first argument is the path on disk and the second is the name used in messages,
            // so the expected texts hold no temporary folder.
            DataFile::Load(assets.Root() / path, path);
            ADD_FAILURE() << path << " accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

} // namespace
