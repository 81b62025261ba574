#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

/// Pictures of what the window shows, written as PNG files.
class Screenshot {
public:
    /// Writes `width` x `height` RGBA pixels whose first row is the bottom one (as GL reads them) to a PNG file
    /// with the top row first. Missing folders are not made: a mistyped path should not leave folders behind.
    /// On failure returns false and sets `error`.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<uint8_t>& rgbaBottomUp, std::string& error);
    /// Whether `file` can be written, asked of the system before any frame runs: its folder exists, the name is
    /// not a folder, and the file can be created or opened for writing (an existing file is left as it is). On
    /// failure returns false and sets `error` to the file and the system's reason.
    static bool CheckTarget(const std::filesystem::path& file, std::string& error);
    /// Reads the current GL context's back buffer (the frame just drawn, before the swap) of the given size.
    static std::vector<uint8_t> ReadBackBuffer(int width, int height);
    /// Reads the back buffer and writes it to `file`; logs and returns false on failure.
    static bool CaptureBackBuffer(const std::filesystem::path& file, int width, int height);
};

} // namespace eng
