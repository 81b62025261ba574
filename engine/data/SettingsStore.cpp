#include "data/SettingsStore.h"

#include "core/Application.h"
#include "core/Log.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const fs::path& file, std::string& text, int& error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        // A missing folder on the way counts as a missing file.
        return error == ENOENT || error == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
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

// Parses a settings file; false when it is not an object of integers that fit 32 bits.
bool ParseSettings(const std::string& text, std::map<std::string, int, std::less<>>& values) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return false;
    for (const auto& [key, value] : document.items()) {
        // Floats are refused even when whole (3.0, 1e20): the store only ever writes integer tokens.
        if (value.is_number_unsigned()) {
            auto number = value.get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
            values[key] = static_cast<int>(number);
        } else if (value.is_number_integer()) {
            auto number = value.get<int64_t>();
            if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
                return false;
            values[key] = static_cast<int>(number);
        } else {
            return false;
        }
    }
    return true;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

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
    if (_autoSave) Save();
}

bool SettingsStore::Save() {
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
        // A key that is not valid UTF-8 cannot be written as JSON.
        return fail(e.what());
    }

    std::error_code ec;
    if (_file.has_parent_path()) {
        fs::create_directories(_file.parent_path(), ec);
        if (ec) return fail(ec.message());
    }

    // Write a temporary file and rename it over the real one, so a crash at any point leaves either the old
    // file or the new one.
    fs::path temp = WithSuffix(_file, ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText(errno));
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(ErrnoText(error));
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return fail(ErrnoText(error));
    }
    if (SaveHookForTests) SaveHookForTests(temp);
    if (::rename(temp.c_str(), _file.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return fail(ErrnoText(error));
    }
    // Syncing the folder makes the rename itself durable. The new file is already in place, so a failure here
    // is not worth reporting.
    fs::path folder = _file.has_parent_path() ? _file.parent_path() : fs::path(".");
    if (int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    _unsaved = false;
    return true;
}

void SettingsStore::Load() {
    std::string text;
    int error = 0;
    switch (ReadWholeFile(_file, text, error)) {
    case ReadResult::Missing:
        return;
    case ReadResult::Failed:
        Log::Warning(Format("Settings file '{0}' could not be read ({1}); starting with empty settings.",
                            _file.string(), ErrnoText(error)));
        return;
    case ReadResult::Ok:
        break;
    }
    std::map<std::string, int, std::less<>> values;
    if (ParseSettings(text, values)) {
        _values = std::move(values);
        return;
    }
    // Keep the broken file for inspection instead of overwriting it with the next save.
    fs::path aside = WithSuffix(_file, ".corrupt");
    if (::rename(_file.c_str(), aside.c_str()) == 0) {
        Log::Warning(Format("Settings file '{0}' is corrupt; it was moved to '{1}' and the settings start empty.",
                            _file.string(), aside.string()));
        return;
    }
    error = errno;
    Log::Warning(Format("Settings file '{0}' is corrupt and could not be moved aside ({1}); the settings start empty.",
                        _file.string(), ErrnoText(error)));
}

void SettingsStore::Bind(fs::path file) {
    _file = std::move(file);
    _values.clear();
    _unsaved = false;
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
