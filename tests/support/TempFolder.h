#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

namespace eng::testing {

/// A new, empty folder under the system's temporary folder: `prefix`, a dash and a random part. It is made with
/// create_directory, which fails on a name already taken, so test processes running side by side never share
/// one, even where every process has the same id (the browser build's).
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    static std::mt19937_64 random(std::random_device{}() ^
                                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static const char* const digits = "0123456789abcdef";
    for (;;) {
        std::string name = prefix + "-";
        for (uint64_t bits = random(), i = 0; i < 12; ++i, bits >>= 4)
            name += digits[bits & 15];
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec)) return folder;
        if (ec) std::filesystem::create_directories(std::filesystem::temp_directory_path()); // then try again
    }
}

} // namespace eng::testing
