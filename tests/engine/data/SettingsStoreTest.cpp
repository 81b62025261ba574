#include "data/SettingsStore.h"

#include "core/Application.h"
#include "core/Log.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _folder = fs::temp_directory_path() / ("vanto-settings-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        _file = _folder / "settings.json";
    }
    void TearDown() override { fs::remove_all(_folder); }

    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static fs::path WithSuffix(fs::path file, const char* suffix) { return file += suffix; }

    fs::path _folder;
    fs::path _file;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    {
        SettingsStore store(_file);
        store.SetInt("Level", 3);
        store.SetInt("CompletedLevels", 0);
        store.SetInt("Lowest", INT_MIN);
        store.SetInt("Highest", INT_MAX);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore restarted(_file);
    EXPECT_EQ(restarted.FilePath(), _file);
    EXPECT_EQ(restarted.GetInt("Level", -1), 3);
    EXPECT_TRUE(restarted.HasKey("CompletedLevels"));
    EXPECT_EQ(restarted.GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(restarted.GetInt("Highest"), INT_MAX);
}

TEST_F(SettingsStoreTest, FileIsReadableJsonWithSortedKeys) {
    SettingsStore store(_file);
    store.SetInt("Level", 3);
    store.SetInt("CompletedLevels", 0);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(_file), "{\n  \"CompletedLevels\": 0,\n  \"Level\": 3\n}\n");
}

TEST_F(SettingsStoreTest, MissingFileIsEmptyAndDefaultsApply) {
    LogCapture log;
    SettingsStore store(_folder / "not-there" / "settings.json");
    EXPECT_TRUE(log.Records().empty());
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("Level"), 0);
    EXPECT_EQ(store.GetInt("Level", 7), 7);

    store.SetInt("Level", 2);
    store.SetInt("CompletedLevels", 5);
    store.DeleteKey("Level");
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("CompletedLevels"), 5);
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("CompletedLevels"));
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(SettingsStore(store.FilePath()).HasKey("CompletedLevels"));
}

TEST_F(SettingsStoreTest, OnlyAnAutoSavingStoreWritesWithoutSave) {
    SettingsStore manual(_file);
    manual.SetInt("Level", 1);
    EXPECT_FALSE(fs::exists(_file));

    SettingsStore automatic(_file, true);
    automatic.SetInt("Level", 4);
    EXPECT_EQ(SettingsStore(_file).GetInt("Level"), 4);
    automatic.DeleteAll();
    EXPECT_FALSE(SettingsStore(_file).HasKey("Level"));
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"garbage", "this is not json"},
        {"array", "[1, 2, 3]"},
        {"string value", R"({"Level": "3"})"},
        {"huge float", R"({"Level": 1e20})"},
        {"beyond int32", R"({"Level": 2147483648})"},
        {"truncated", R"({"Level": 3, "Compl)"},
        {"empty file", ""},
    };
    const fs::path aside = WithSuffix(_file, ".corrupt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(_file, c.text);
        Write(aside, "an older corrupt file");
        LogCapture log;
        SettingsStore store(_file);
        EXPECT_EQ(log.Count(LogLevel::Warning, _file.string()), 1);
        EXPECT_EQ(log.Records().size(), 1u);
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_FALSE(fs::exists(_file));
        EXPECT_EQ(Read(aside), c.text);
    }
}

TEST_F(SettingsStoreTest, StaleTempFileFromACrashIsIgnored) {
    SettingsStore original(_file);
    original.SetInt("Level", 2);
    ASSERT_TRUE(original.Save());
    Write(WithSuffix(_file, ".tmp"), "{\"Level\": 9, garbage");

    LogCapture log;
    SettingsStore store(_file);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(store.GetInt("Level"), 2);
    store.SetInt("Level", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(_file).GetInt("Level"), 5);
    EXPECT_FALSE(fs::exists(WithSuffix(_file, ".tmp")));
}

int g_hookPipe = -1;

// Runs in the child: tells the parent the temporary file is written, then waits to be killed.
void BlockMidSave(const fs::path&) {
    char byte = 1;
    (void)!::write(g_hookPipe, &byte, 1);
    for (;;)
        ::pause();
}

TEST_F(SettingsStoreTest, ProcessKilledDuringSaveKeepsTheOriginalFile) {
    {
        SettingsStore original(_file);
        original.SetInt("Level", 2);
        ASSERT_TRUE(original.Save());
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        g_hookPipe = fds[1];
        SettingsStore::SaveHookForTests = BlockMidSave;
        SettingsStore store(_file);
        store.SetInt("Level", 9);
        store.Save();
        ::_exit(0);
    }
    ::close(fds[1]);
    char byte = 0;
    EXPECT_EQ(::read(fds[0], &byte, 1), 1);
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_TRUE(fs::exists(WithSuffix(_file, ".tmp")));
    LogCapture log;
    SettingsStore afterCrash(_file);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(afterCrash.GetInt("Level"), 2);
}

TEST_F(SettingsStoreTest, UnwritableLocationFailsWithOneWarning) {
    struct Case {
        const char* name;
        fs::path file;
    };
    Write(_folder / "plain-file", "x");
    fs::create_directories(_folder / "a-folder");
    const Case cases[] = {
        {"parent is a file", _folder / "plain-file" / "settings.json"},
        {"target is a folder", _folder / "a-folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SettingsStore store(c.file);
        SettingsStore autoSaving(c.file, true);
        log.Clear();
        store.SetInt("Level", 1);
        bool saved = true;
        EXPECT_NO_THROW(saved = store.Save());
        EXPECT_FALSE(saved);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.file.string()), 1);
        EXPECT_EQ(log.Records().size(), 1u);

        log.Clear();
        EXPECT_NO_THROW(autoSaving.SetInt("Level", 1));
        EXPECT_EQ(log.Count(LogLevel::Warning, c.file.string()), 1);
        EXPECT_EQ(autoSaving.GetInt("Level"), 1);
        EXPECT_FALSE(fs::exists(WithSuffix(c.file, ".tmp")));
    }
}

TEST_F(SettingsStoreTest, MainStoreSavesEveryChangeAndFollowsItsBinding) {
    const fs::path oldDataFolder = Application::DataFolder();
    Application::SetDataFolder(_folder / "data");

    SettingsStore::SetMainPath(_file);
    SettingsStore& main = SettingsStore::Main();
    EXPECT_EQ(main.FilePath(), _file);
    main.SetInt("Level", 4);
    EXPECT_EQ(SettingsStore(_file).GetInt("Level"), 4);
    main.DeleteAll();
    EXPECT_FALSE(SettingsStore(_file).HasKey("Level"));

    const fs::path envFile = _folder / "from-env.json";
    ::setenv("VANTO_SETTINGS", envFile.c_str(), 1);
    SettingsStore::SetMainPath({});
    EXPECT_EQ(&SettingsStore::Main(), &main);
    EXPECT_EQ(main.FilePath(), envFile);
    ::unsetenv("VANTO_SETTINGS");
    SettingsStore::SetMainPath({});
    EXPECT_EQ(main.FilePath(), _folder / "data" / "settings.json");
    main.SetInt("Level", 6);
    EXPECT_EQ(SettingsStore(_folder / "data" / "settings.json").GetInt("Level"), 6);

    Application::SetDataFolder(oldDataFolder);
}

} // namespace
} // namespace eng
