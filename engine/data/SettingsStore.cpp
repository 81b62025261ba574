#include "data/SettingsStore.h"

#include "core/Application.h"
#include "core/Log.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

bool IsMissing(int error) {
    // A missing folder on the way counts as a missing file.
    return error == ENOENT || error == ENOTDIR;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

// The path with every symbolic link of its last part followed, so that a save replaces the file the link points
// at and not the link. Links in the folders on the way are left to the system. Fails with ELOOP on a cycle.
fs::path FollowLinks(fs::path file, int& error) {
    error = 0;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return file;
        std::error_code ec;
        fs::path target = fs::read_symlink(file, ec);
        if (ec) {
            error = ec.value();
            return file;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    error = ELOOP;
    return file;
}

enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads `file` only when it is a regular file: a FIFO would block the read for ever and a device is not ours.
ReadResult ReadRegularFile(const fs::path& file, std::string& text, int& error, mode_t& mode) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        error = errno;
        return IsMissing(error) ? ReadResult::Missing : ReadResult::Failed;
    }
    mode = info.st_mode;
    if (!S_ISREG(info.st_mode)) return ReadResult::NotRegular;
    // Non-blocking, and checked again once open, in case a FIFO took the file's place in between.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return IsMissing(error) ? ReadResult::Missing : ReadResult::Failed;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = errno;
        mode = info.st_mode;
        ::close(fd);
        return S_ISREG(info.st_mode) ? ReadResult::Failed : ReadResult::NotRegular;
    }
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = errno;
            ::close(fd);
            return ReadResult::Failed;
        }
        if (count == 0) break;
        text.append(buffer, static_cast<size_t>(count));
        if (text.size() > SettingsStore::MaxFileBytes) {
            ::close(fd);
            return ReadResult::TooLarge;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): what the JSON writer accepts.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char c = byte(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i <= static_cast<size_t>(extra)) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (int k = 2; k <= extra; ++k)
            if ((byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

mode_t CurrentUmask() {
    // The only way to read it is to set it; it is put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Renames `from` to `to` unless `to` exists; false with errno set otherwise (EEXIST when it exists).
bool RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifndef __EMSCRIPTEN__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File systems without the no-replace rename (and the browser's, where nothing else writes): check first, at
    // the price of a small race.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Older backups are kept, so a second corrupt file goes to "<file>.corrupt.2", and so on.
constexpr int kMaxCorruptBackups = 1000;

struct MainBinding {
    fs::path requestedPath;
    std::optional<SettingsStore> store;
};

MainBinding& Binding() {
    static MainBinding binding;
    return binding;
}

fs::path MainPath() {
    if (!Binding().requestedPath.empty()) return Binding().requestedPath;
    if (const char* path = std::getenv("VANTO_SETTINGS"); path && *path) return fs::path(path);
    return Application::DataFolder() / "settings.json";
}

} // namespace

SettingsStore::SettingsStore(fs::path file, bool autoSave) : _file(std::move(file)), _autoSave(autoSave) {
    Load();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    // Refused here, one key at a time: stored, it would make every later save of the other keys fail.
    if (!IsValidUtf8(key)) {
        Log::Warning(
            Format("Settings key is not valid UTF-8; the value {0} was not stored in '{1}'", value, _file.string()));
        return;
    }
    if (key.size() > MaxKeyBytes) {
        // The start of the key names it; cut on a character boundary.
        size_t shown = 32;
        while (shown > 0 && (static_cast<unsigned char>(key[shown]) & 0xC0) == 0x80)
            --shown;
        Log::Warning(Format("Settings key '{0}...' is longer than {1} bytes; the value was not stored in '{2}'",
                            key.substr(0, shown), MaxKeyBytes, _file.string()));
        return;
    }
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), value);
    } else if (it->second != value) {
        it->second = value;
    } else if (!_unsaved) {
        return;
    }
    Changed();
}

bool SettingsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end() && !_unsaved) return;
    if (it != _values.end()) _values.erase(it);
    Changed();
}

void SettingsStore::DeleteAll() {
    if (_values.empty() && !_unsaved) return;
    _values.clear();
    Changed();
}

void SettingsStore::Changed() {
    // A failed automatic save leaves the store marked unsaved, so the next change, even a no-op, retries it.
    _unsaved = true;
    if (_autoSave && !_memoryOnly) Save();
}

bool SettingsStore::Save() {
    if (_memoryOnly) return false;
    auto fail = [this](const std::string& reason) {
        Log::Warning(Format("Settings could not be saved to '{0}': {1}", _file.string(), reason));
        return false;
    };

    std::string text;
    try {
        nlohmann::json document = nlohmann::json::object();
        for (const auto& [key, value] : _values)
            document[key] = value;
        text = document.dump(2) + "\n";
    } catch (const std::exception& e) {
        // SetInt refuses keys that cannot be written; this only guards against what slips past it.
        return fail(e.what());
    }

    int error = 0;
    const fs::path target = FollowLinks(_file, error);
    if (error != 0) return fail(ErrnoText(error));
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(Format("'{0}' is {1} and is not replaced", target.string(), KindOf(info.st_mode)));

    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail(ec.message());
    }

    // Write a temporary file and rename it over the real one, so a crash at any point leaves either the old
    // file or the new one. The temporary file has a name of its own and is created exclusively: whatever was left
    // beside the settings (a stale copy, a link to somewhere else) is never opened, followed or written through.
    std::string pattern = WithSuffix(target, ".tmp.XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return fail(Format("the temporary file beside it could not be made in '{0}' ({1})",
                           target.has_parent_path() ? target.parent_path().string() : std::string("."),
                           ErrnoText(errno)));
    const fs::path temp(pattern);
    // The new file gets the old one's permissions, or those a new file gets here.
    const mode_t mode = ::lstat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : (0644 & ~CurrentUmask());
    auto failTemp = [&](int code) {
        ::unlink(temp.c_str());
        return fail(Format("the temporary file '{0}' could not be written ({1})", temp.string(), ErrnoText(code)));
    };
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        return failTemp(error);
    }
    if (::close(fd) != 0) return failTemp(errno);
    if (SaveHookForTests) SaveHookForTests(temp);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return fail(ErrnoText(error));
    }
    // Syncing the folder makes the rename itself durable. The new file is already in place, so a failure here
    // is not worth reporting.
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    _unsaved = false;
    if (AfterSave) AfterSave(target);
    return true;
}

std::optional<SettingsStore::Values> SettingsStore::Parse(std::string_view text) {
    // A key given twice would keep only one of its values, and a key longer than SetInt takes could never be
    // written back: either makes the file one the store did not write.
    bool refused = false;
    std::set<std::string, std::less<>> keys;
    const nlohmann::json::parser_callback_t check = [&](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (key.size() > MaxKeyBytes || !keys.insert(key).second) refused = true;
        }
        return true;
    };
    // The JSON reader takes a NUL byte for the end of the text; JSON has no place for one, so it is refused.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), check, false);
    if (refused || document.is_discarded() || !document.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : document.items()) {
        // Floats are refused even when whole (3.0, 1e20): the store only ever writes integer tokens.
        if (value.is_number_unsigned()) {
            auto number = value.get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            values[key] = static_cast<int>(number);
        } else if (value.is_number_integer()) {
            auto number = value.get<int64_t>();
            if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            values[key] = static_cast<int>(number);
        } else {
            return std::nullopt;
        }
    }
    return values;
}

void SettingsStore::KeepInMemory(const std::string& why) {
    _memoryOnly = true;
    Log::Warning(Format("Settings file '{0}' {1}; it is left untouched and the settings are kept in memory only",
                        _file.string(), why));
}

void SettingsStore::Load() {
    int error = 0;
    const fs::path target = FollowLinks(_file, error);
    if (error != 0) return KeepInMemory(Format("could not be read ({0})", ErrnoText(error)));
    std::string text;
    mode_t mode = 0;
    switch (ReadRegularFile(target, text, error, mode)) {
    case ReadResult::Missing:
        return;
    case ReadResult::NotRegular:
        return KeepInMemory(Format("is {0}, not a regular file", KindOf(mode)));
    case ReadResult::Failed:
        return KeepInMemory(Format("could not be read ({0})", ErrnoText(error)));
    case ReadResult::TooLarge:
    case ReadResult::Ok:
        break;
    }
    if (text.size() <= MaxFileBytes) {
        if (auto values = Parse(text)) {
            _values = std::move(*values);
            return;
        }
    }
    // Keep the broken file for inspection instead of overwriting it with the next save; older backups stay.
    error = EEXIST;
    for (int n = 1; n <= kMaxCorruptBackups && error == EEXIST; ++n) {
        fs::path aside = WithSuffix(target, n == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(n));
        if (RenameWithoutReplacing(target, aside)) {
            Log::Warning(Format("Settings file '{0}' is corrupt; it was moved to '{1}' and the settings start empty",
                                _file.string(), aside.string()));
            return;
        }
        error = errno;
    }
    KeepInMemory(Format("is corrupt and could not be moved aside ({0})", ErrnoText(error)));
}

void SettingsStore::Bind(fs::path file) {
    _file = std::move(file);
    _values.clear();
    _unsaved = false;
    _memoryOnly = false;
    Load();
}

SettingsStore& SettingsStore::Main() {
    MainBinding& binding = Binding();
    if (!binding.store) binding.store.emplace(MainPath(), true);
    return *binding.store;
}

void SettingsStore::SetMainPath(fs::path file) {
    MainBinding& binding = Binding();
    binding.requestedPath = std::move(file);
    if (binding.store) binding.store->Bind(MainPath());
}

} // namespace eng
