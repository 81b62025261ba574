/*
 * Sends progress events through AnalyticsService and reads back what reached the disk as JSON, one
 * object per line. Each test picks the destination before its first event, either by moving the
 * data folder, where the default sink writes analytics.jsonl, or by installing a sink with a path
 * of its own. Two destinations are made to fail, one because its folder cannot be created and one
 * at the write itself, and both must cost a single warning and no exception. The data folder is
 * process-wide state, so the fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "analytics/AnalyticsModule.h"
#include "analytics/AnalyticsService.h"
#include "analytics/JsonLinesSink.h"
#include "core/Application.h"
#include "core/Log.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace eng;

namespace {

class JsonLinesSinkTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallAnalyticsModule();
        folder = eng::testing::MakeTempFolder("vanto-analytics");
        previous = Application::DataFolder();
    }
    void TearDown() override {
        Application::SetDataFolder(previous);
        // The error_code overload keeps a failed removal from throwing out of TearDown, which
        // would skip the base class's clean-up.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        EngineTest::TearDown();
    }

    static std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        // Each line has to parse by itself; a raw line break inside an event would split it and
        // make the parse throw.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path folder;
    std::filesystem::path previous;
};

TEST_F(JsonLinesSinkTest, DefaultSinkAppendsOneObjectPerEventInTheDataFolder) {
    // Nothing creates this subfolder beforehand, so the sink has to make it.
    Application::SetDataFolder(folder / "not-yet-there");
    AnalyticsService::ProgressEvent(ProgressKind::Start, 2, "", "");
    AnalyticsService::ProgressEvent(ProgressKind::Complete, 3, "next \"level\"", "a\nb");
    auto lines = ReadLines(folder / "not-yet-there" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], 0);
    EXPECT_EQ(lines[0]["kindName"], "start");
    EXPECT_EQ(lines[0]["level"], 2);
    EXPECT_EQ(lines[1]["kind"], 2);
    EXPECT_EQ(lines[1]["name"], "next \"level\"");
    EXPECT_EQ(lines[1]["details"], "a\nb");
    std::string time = lines[1]["time"];
    EXPECT_EQ(time.size(), 24u) << time; // 2024-05-01T12:00:00.123Z
    EXPECT_EQ(time.back(), 'Z');
}

TEST_F(JsonLinesSinkTest, FolderThatCannotBeMadeGivesOneWarningAndNoThrow) {
    std::filesystem::create_directories(folder);
    // A regular file stands where a parent folder is needed, so creating "file/data" fails
    // whatever the permissions are.
    std::ofstream(folder / "file") << "in the way";
    Application::SetDataFolder(folder / "file" / "data");
    LogCapture log;
    EXPECT_NO_THROW(AnalyticsService::ProgressEvent(ProgressKind::Start, 0));
    EXPECT_NO_THROW(AnalyticsService::ProgressEvent(ProgressKind::Complete, 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // With the count above, this shows that the single warning is the one naming the folder.
    EXPECT_EQ(log.Count(LogLevel::Warning, "file/data"), 1);
}

TEST_F(JsonLinesSinkTest, FullDiskGivesOneWarningAndNoThrow) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Linux lets /dev/full be opened but fails writes with "no space left", so the error appears
    // only once data is written out.
    AnalyticsService::UseSink<JsonLinesSink>("/dev/full");
    LogCapture log;
    EXPECT_NO_THROW(AnalyticsService::ProgressEvent(ProgressKind::Start, 0));
    EXPECT_NO_THROW(AnalyticsService::ProgressEvent(ProgressKind::Start, 1));
    EXPECT_EQ(log.Count(LogLevel::Warning, "could not be written"), 1);
}

} // namespace
