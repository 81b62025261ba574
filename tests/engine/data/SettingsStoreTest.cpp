/*
 * Exercises an integer settings store kept in a JSON file, against real files in a temporary
 * folder that is made before each test and removed after it. Tests usually change one store and
 * then build a second one on the same path, so the value they check has been through the disk and
 * not just through memory. A store loads in its constructor, so a LogCapture has to exist before
 * the store whose load it watches. The helper UseWithoutTouching serves the tests about paths that
 * must not be written, and the test that kills a save halfway does so in a forked child process.
 */
#include "data/SettingsStore.h"
#include "support/TempFolder.h"

#include "core/Application.h"
#include "core/Log.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = eng::testing::MakeTempFolder("vanto-settings");
        _file = _folder / "settings.json";
    }
    void TearDown() override { fs::remove_all(_folder); }

    // The unnamed stream is destroyed at the end of the statement, so the text has reached the
    // file before the next line runs. Binary mode keeps NUL bytes and line ends as given. An
    // existing file is cut to nothing first, and a link is written through.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // A file that cannot be opened gives an empty string, just as an empty file does.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // += appends to the name itself, where / would start a new path component: settings.json with
    // ".tmp" becomes settings.json.tmp. The path comes in by value, so the caller's own stays
    // unchanged.
    static fs::path WithSuffix(fs::path file, const char* suffix) { return file += suffix; }

    fs::path _folder;
    fs::path _file;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    {
        // The inner scope ends this store before the next one loads, as a restart would.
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
    // GetInt gives 0 for an unknown key too, so only HasKey can tell that the stored 0 came back.
    EXPECT_TRUE(restarted.HasKey("CompletedLevels"));
    EXPECT_EQ(restarted.GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(restarted.GetInt("Highest"), INT_MAX);
}

TEST_F(SettingsStoreTest, FileIsReadableJsonWithSortedKeys) {
    SettingsStore store(_file);
    store.SetInt("Level", 3);
    store.SetInt("CompletedLevels", 0);
    ASSERT_TRUE(store.Save());
    // The keys were set in the other order, so the order in the file comes from sorting. The
    // comparison also fixes the two-space indent and the final newline.
    EXPECT_EQ(Read(_file), "{\n  \"CompletedLevels\": 0,\n  \"Level\": 3\n}\n");
}

TEST_F(SettingsStoreTest, MissingFileIsEmptyAndDefaultsApply) {
    // The capture comes first because the constructor is what looks for the file; a missing file
    // is a normal first start and must not warn.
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
    // The test never makes the folder not-there, so this save can only succeed if the missing
    // parent folder gets made as well.
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("CompletedLevels"));
    // Without auto-save, DeleteAll has changed memory only. This second save is what takes the 5
    // for CompletedLevels out of the file.
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(SettingsStore(store.FilePath()).HasKey("CompletedLevels"));
}

TEST_F(SettingsStoreTest, OnlyAnAutoSavingStoreWritesWithoutSave) {
    SettingsStore manual(_file);
    manual.SetInt("Level", 1);
    EXPECT_FALSE(fs::exists(_file));

    // The second argument turns auto-save on, so SetInt and DeleteAll each write the file before
    // they return. The Level 1 of the manual store was never saved and so does not show up here.
    SettingsStore automatic(_file, true);
    automatic.SetInt("Level", 4);
    EXPECT_EQ(SettingsStore(_file).GetInt("Level"), 4);
    automatic.DeleteAll();
    EXPECT_FALSE(SettingsStore(_file).HasKey("Level"));
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Some cases sit just past a boundary. 2147483648 is INT_MAX + 1, and the oversized file is
    // MaxFileBytes spaces plus "{}", which is two bytes too many but otherwise valid JSON. The NUL
    // case passes its length, 12 + 1 + 12 = 25, because a string built from the bare literal would
    // end at the NUL and leave a valid file.
    const Case cases[] = {
        {"garbage", "this is not json"},
        {"array", "[1, 2, 3]"},
        {"string value", R"({"Level": "3"})"},
        {"huge float", R"({"Level": 1e20})"},
        {"beyond double", R"({"Level": 1e999})"},
        {"beyond int32", R"({"Level": 2147483648})"},
        {"truncated", R"({"Level": 3, "Compl)"},
        {"empty file", ""},
        {"larger than the limit", std::string(SettingsStore::MaxFileBytes, ' ') + "{}"},
        {"a key twice", R"({"Level": 3, "Level": -1})"},
        {"a key longer than SetInt takes", "{\"" + std::string(SettingsStore::MaxKeyBytes + 1, 'k') + "\": 1}"},
        {"text after a NUL byte", std::string("{\"Level\": 3}\0{\"Level\": 4}", 25)},
    };
    // Each corrupt file gets a backup of its own; none overwrites an older one.
    std::vector<std::pair<fs::path, std::string>> backups;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(_file, c.text);
        LogCapture log;
        // Loading does all the work here: the constructor warns and moves the file aside, with no
        // save involved.
        SettingsStore store(_file);
        EXPECT_EQ(log.Count(LogLevel::Warning, _file.string()), 1);
        // One record in total, while the counts before and after this find both the settings path
        // and the backup path, so the same warning has to name both.
        EXPECT_EQ(log.Records().size(), 1u);
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_FALSE(store.InMemoryOnly());
        EXPECT_FALSE(fs::exists(_file));
        // The first backup is plain .corrupt and the numbering starts at 2: with one backup
        // present the next is .corrupt.2, then .corrupt.3, up to .corrupt.12 for the last case.
        const std::string suffix = backups.empty() ? ".corrupt" : ".corrupt." + std::to_string(backups.size() + 1);
        backups.emplace_back(WithSuffix(_file, suffix.c_str()), c.text);
        EXPECT_EQ(log.Count(LogLevel::Warning, backups.back().first.string()), 1);
        // Earlier backups are read again after every case, so one that was overwritten later on is
        // noticed too.
        for (const auto& [file, text] : backups)
            EXPECT_EQ(Read(file), text) << file;
    }
}

// Temporary files beside the settings, as earlier saves or anyone else left them, are neither read, followed,
// written through nor in the way: a save makes a new one of its own.
TEST_F(SettingsStoreTest, StaleTempFileFromACrashIsIgnored) {
    SettingsStore original(_file);
    original.SetInt("Level", 2);
    ASSERT_TRUE(original.Save());
    Write(WithSuffix(_file, ".tmp"), "{\"Level\": 9, garbage");

    // This capture lives to the end of the test, so the load and both saves below have to stay
    // silent.
    LogCapture log;
    SettingsStore store(_file);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(store.GetInt("Level"), 2);
    store.SetInt("Level", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(_file).GetInt("Level"), 5);
    EXPECT_EQ(Read(WithSuffix(_file, ".tmp")), "{\"Level\": 9, garbage");

    // A link where the temporary file used to go, pointing outside.
    fs::remove(WithSuffix(_file, ".tmp"));
    const fs::path outside = _folder / "outside.txt";
    Write(outside, "keep");
    // A save that opened this fixed name for writing would go through the link and change
    // outside.txt.
    fs::create_symlink(outside, WithSuffix(_file, ".tmp"));
    store.SetInt("Level", 6);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(SettingsStore(_file).GetInt("Level"), 6);
    EXPECT_EQ(Read(outside), "keep");
    EXPECT_TRUE(fs::is_symlink(WithSuffix(_file, ".tmp")));
    // Had a save renamed the planted link onto the settings path, that path would now be a link.
    EXPECT_FALSE(fs::is_symlink(_file));
    // A save's own temporary files have names starting with settings.json.tmp. and the last dot
    // matters: it keeps the planted settings.json.tmp out of the count.
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(_folder))
        leftovers += entry.path().filename().string().starts_with(_file.filename().string() + ".tmp.") ? 1 : 0;
    EXPECT_EQ(leftovers, 0);
}

// The hook receives nothing but a path, so the write end of the pipe reaches it through this
// global. It is set after the fork and only in the child; the parent's copy stays -1.
int g_hookPipe = -1;

// Runs in the child: tells the parent the temporary file is written, then waits to be killed.
void BlockMidSave(const fs::path&) {
    // The value does not matter; the parent only waits for a byte to arrive.
    char byte = 1;
    (void)!::write(g_hookPipe, &byte, 1);
    // pause returns once a signal handler has run, so without the loop the save could go on and
    // finish.
    for (;;)
        ::pause();
}

TEST_F(SettingsStoreTest, ProcessKilledDuringSaveKeepsTheOriginalFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser build has no second process to kill";
#endif
    {
        SettingsStore original(_file);
        original.SetInt("Level", 2);
        ASSERT_TRUE(original.Save());
    }
    // Made before the fork so that both processes hold it: fds[0] is the read end, fds[1] the
    // write end. Each side closes the end it does not use.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        g_hookPipe = fds[1];
        // Set after the fork, so only the child's copy changes and the parent's stores keep saving
        // normally.
        SettingsStore::SaveHookForTests = BlockMidSave;
        SettingsStore store(_file);
        store.SetInt("Level", 9);
        // Not meant to return, since the hook blocks inside it. If it does, _exit ends the child
        // at once, so that it neither goes on with the parent's remaining tests nor runs TearDown
        // on the shared folder.
        store.Save();
        ::_exit(0);
    }
    ::close(fds[1]);
    char byte = 0;
    // Waits for the byte from the hook. The parent has already closed its own write end, so if the
    // child dies early the read returns 0 and the check fails instead of hanging.
    EXPECT_EQ(::read(fds[0], &byte, 1), 1);
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    // waitpid makes sure the child is gone before the folder is looked at. The status has to show
    // SIGKILL, as a normal exit would mean the save was not interrupted.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Proves that the kill landed in the middle of a save. Without a temporary file left behind,
    // the old value below would prove nothing.
    bool leftOver = false;
    for (const auto& entry : fs::directory_iterator(_folder))
        leftOver |= entry.path().filename().string().starts_with(_file.filename().string() + ".tmp.");
    EXPECT_TRUE(leftOver) << "the killed save's temporary file";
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
    // Nothing can be created inside this folder, so it stays empty and TearDown can still remove
    // it.
    fs::create_directories(_folder / "read-only");
    ::chmod((_folder / "read-only").c_str(), 0555);
    // A regular file stands where the parent folder should be, so the folder cannot be created
    // either. This holds for every user, root included.
    std::vector<Case> cases = {{"parent is a file", _folder / "plain-file" / "settings.json"}};
    // Permissions do not stop root.
    if (::geteuid() != 0) cases.push_back({"folder is read-only", _folder / "read-only" / "settings.json"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SettingsStore store(c.file);
        SettingsStore autoSaving(c.file, true);
        // Drops whatever the two constructors logged, so that each count below covers a single
        // save attempt.
        log.Clear();
        store.SetInt("Level", 1);
        // Starts as true so that the false checked below can only have come from Save.
        bool saved = true;
        EXPECT_NO_THROW(saved = store.Save());
        EXPECT_FALSE(saved);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.file.string()), 1);
        EXPECT_EQ(log.Records().size(), 1u);

        log.Clear();
        EXPECT_NO_THROW(autoSaving.SetInt("Level", 1));
        EXPECT_EQ(log.Count(LogLevel::Warning, c.file.string()), 1);
        // A failed auto-save costs the file but not the value: the store keeps it in memory.
        EXPECT_EQ(autoSaving.GetInt("Level"), 1);
        EXPECT_FALSE(fs::exists(WithSuffix(c.file, ".tmp")));
    }
}

// What a store may do to a path it must not write: change values in memory, save, clear. None of it may touch the
// path, and the whole session gives one warning.
void UseWithoutTouching(const fs::path& file, const char* expectedWarning) {
    // lstat describes the path itself and does not follow a link, so a link swapped for a file
    // would show in the comparison, and a link cycle can still be examined.
    struct stat before {};
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    LogCapture log;
    // Auto-save is on, so SetInt and DeleteAll are attempts to write as well, besides the plain
    // Save.
    SettingsStore store(file, true);
    store.SetInt("Level", 4);
    EXPECT_EQ(store.GetInt("Level"), 4) << "the store still works in memory";
    EXPECT_FALSE(store.Save());
    store.DeleteAll();
    EXPECT_TRUE(store.InMemoryOnly());
    // One record in all, and each count below is 1 as well, so that single warning holds the path,
    // the reason and the note about memory.
    EXPECT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, expectedWarning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "kept in memory only"), 1);

    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    // Mode and inode together show that the entry is still the same one, not something new of the
    // same name.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Not fs::exists: it throws on a name too long to exist.
    struct stat none {};
    EXPECT_NE(::lstat((fs::path(file) += ".corrupt").c_str(), &none), 0);
    EXPECT_NE(::lstat((fs::path(file) += ".tmp").c_str(), &none), 0);
}

TEST_F(SettingsStoreTest, AnythingButARegularFileIsLeftUntouched) {
    {
        SCOPED_TRACE("folder");
        fs::create_directories(_file);
        UseWithoutTouching(_file, "is a folder");
        fs::remove(_file);
    }
#ifndef __EMSCRIPTEN__
    // Under node (the browser build's tests) the machine's FIFOs, sockets and devices cannot be made.
    {
        // Opened for reading, a FIFO would block start-up for ever.
        SCOPED_TRACE("FIFO");
        // Only the name is made and nobody opens the other end, which is what would make a plain
        // open for reading wait.
        ASSERT_EQ(::mkfifo(_file.c_str(), 0644), 0);
        UseWithoutTouching(_file, "is a FIFO");
        fs::remove(_file);
    }
    {
        SCOPED_TRACE("socket");
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array. A longer path would be cut off by snprintf and the
        // socket would appear under another name, so the test stops here instead.
        ASSERT_LT(_file.string().size(), sizeof address.sun_path);
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", _file.c_str());
        // bind is what creates the entry in the folder. Closing the descriptor does not remove it,
        // hence the separate remove below.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        UseWithoutTouching(_file, "is a socket");
        ::close(fd);
        fs::remove(_file);
    }
    // Making a device node normally takes root's rights, so other users skip this case.
    if (::geteuid() == 0) {
        // A copy of /dev/null: moved aside and replaced, the real one would break the machine.
        SCOPED_TRACE("device");
        ASSERT_EQ(::mknod(_file.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        UseWithoutTouching(_file, "is a device");
        fs::remove(_file);
    }
#endif
}

TEST_F(SettingsStoreTest, FileThatCannotBeReadOrMovedAsideIsNeverWrittenOver) {
    {
        SCOPED_TRACE("link cycle");
        // settings.json points to loop.json, which points back to settings.json. Both targets are
        // relative and resolve in the links' own folder, and opening either path fails.
        fs::create_symlink("loop.json", _file);
        fs::create_symlink("settings.json", _folder / "loop.json");
        UseWithoutTouching(_file, "could not be read");
        EXPECT_TRUE(fs::is_symlink(_file));
        EXPECT_EQ(fs::read_symlink(_file), "loop.json");
    }
    {
        // The backup's name would be longer than a file name may be, so the corrupt file has to stay where it is.
        SCOPED_TRACE("corrupt and cannot be moved aside");
        // 250 letters plus ".json" make 255 bytes, the usual limit for one file name. With
        // ".corrupt" it would be 263.
        const fs::path file = _folder / (std::string(250, 'a') + ".json");
        Write(file, "{\"Level\": 3, broken");
        UseWithoutTouching(file, "could not be moved aside");
        EXPECT_EQ(Read(file), "{\"Level\": 3, broken");
    }
    // Root can read a file whatever its mode says, so the case only works for other users.
    if (::geteuid() != 0) {
        SCOPED_TRACE("no permission to read");
        const fs::path file = _folder / "private.json";
        // The content is valid, so mode 0200 is the only obstacle. The owner may still write to
        // the file, which makes overwriting it possible and the check meaningful.
        Write(file, "{\"Level\": 3}");
        ::chmod(file.c_str(), 0200);
        UseWithoutTouching(file, "could not be read");
        ::chmod(file.c_str(), 0600);
        EXPECT_EQ(Read(file), "{\"Level\": 3}");
    }
}

TEST_F(SettingsStoreTest, SymbolicLinkIsFollowedAndTheFileItPointsAtIsReplaced) {
    fs::create_directories(_folder / "real");
    const fs::path target = _folder / "real" / "actual.json";
    Write(target, "{\"Level\": 2}");
    // The target is relative to the folder the link is in, so it means the same file as the target
    // path above.
    fs::create_symlink("real/actual.json", _file);
    {
        SettingsStore store(_file, true);
        EXPECT_EQ(store.GetInt("Level"), 2);
        store.SetInt("Level", 5);
    }
    EXPECT_TRUE(fs::is_symlink(_file));
    // Read through the real path and not through the link, to show that the new value went into
    // the linked file.
    EXPECT_EQ(SettingsStore(target).GetInt("Level"), 5);
    EXPECT_FALSE(fs::exists(fs::path(target) += ".tmp"));

    // A corrupt file behind the link is the one moved aside; the link stays and the next save refills its file.
    Write(target, "garbage");
    {
        LogCapture log;
        // Loading moves actual.json away and leaves the link pointing at nothing until the SetInt
        // below creates the file again.
        SettingsStore store(_file, true);
        EXPECT_EQ(log.Count(LogLevel::Warning, "actual.json.corrupt"), 1);
        store.SetInt("Level", 6);
    }
    EXPECT_TRUE(fs::is_symlink(_file));
    EXPECT_EQ(Read(fs::path(target) += ".corrupt"), "garbage");
    EXPECT_EQ(SettingsStore(target).GetInt("Level"), 6);

    // A link to a file that is not there yet creates that file.
    const fs::path dangling = _folder / "dangling.json";
    fs::create_symlink("real/later.json", dangling);
    // The store is a temporary that is gone after this statement; auto-save has written the file
    // before SetInt returns.
    SettingsStore(dangling, true).SetInt("Level", 7);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(SettingsStore(_folder / "real" / "later.json").GetInt("Level"), 7);
}

TEST_F(SettingsStoreTest, BadKeyIsRefusedAndLaterSavesGoOn) {
    struct Case {
        const char* name;
        std::string key;
    };
    // The first five keys are not well-formed UTF-8 and the last is one byte over the limit. The
    // overlong case is split into two literals because a hex escape takes in all the hex digits
    // that follow, and the b would become part of \xaf.
    const Case bad[] = {
        {"stray continuation byte", "Level\x80"},
        {"truncated sequence", "Caf\xc3"},
        {"overlong slash", "a\xc0\xaf"
                           "b"},
        {"surrogate", "\xed\xa0\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80"},
        {"longer than the limit", std::string(SettingsStore::MaxKeyBytes + 1, 'k')},
    };
    SettingsStore store(_file, true);
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        store.SetInt(c.key, 1);
        EXPECT_FALSE(store.HasKey(c.key));
        EXPECT_EQ(log.Records().size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Settings key"), 1);

        log.Clear();
        store.SetInt("Level", 3);
        EXPECT_TRUE(log.Records().empty()) << "the next save goes through";
        EXPECT_EQ(SettingsStore(_file).GetInt("Level"), 3);
        // Removes the 3 again, so the next round cannot pass on a value saved in this one.
        store.DeleteKey("Level");
    }

    // The valid counterparts: a key of exactly MaxKeyBytes, multi-byte characters, and the last of
    // the three-byte sequences, which is well formed and has to be accepted.
    const std::string good[] = {"Niveau réussi", "\xf0\x9f\x8e\xae", std::string(SettingsStore::MaxKeyBytes, 'k'),
                                "\xef\xbf\xbf"};
    for (const std::string& key : good)
        store.SetInt(key, 8);
    // Built after all the keys are set, so it also shows that they live side by side in one file.
    SettingsStore restarted(_file);
    for (const std::string& key : good)
        EXPECT_EQ(restarted.GetInt(key), 8) << key;
}

TEST_F(SettingsStoreTest, MainStoreSavesEveryChangeAndFollowsItsBinding) {
    // The data folder is shared by the whole process, so it is remembered here and put back at the
    // end.
    const fs::path oldDataFolder = Application::DataFolder();
    Application::SetDataFolder(_folder / "data");

    SettingsStore::SetMainPath(_file);
    // Kept as a reference through every rebinding below. Main has to stay the same object while
    // its path and contents change, since callers may hold on to it.
    SettingsStore& main = SettingsStore::Main();
    EXPECT_EQ(main.FilePath(), _file);
    main.SetInt("Level", 4);
    EXPECT_EQ(SettingsStore(_file).GetInt("Level"), 4);
    main.DeleteAll();
    EXPECT_FALSE(SettingsStore(_file).HasKey("Level"));

    const fs::path envFile = _folder / "from-env.json";
    ::setenv("VANTO_SETTINGS", envFile.c_str(), 1);
    // An empty path gives up the explicit one. VANTO_SETTINGS then decides if it is set, otherwise
    // settings.json in the data folder. The test binds again after each change of the variable.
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
