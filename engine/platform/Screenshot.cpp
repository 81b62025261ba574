/*
 * Reads the picture in the GL back buffer and stores it as a PNG file. CaptureBackBuffer passes
 * the pixels from ReadBackBuffer, bottom row first, to WritePng, which flips and encodes them and
 * hands any failure back as text for CaptureBackBuffer to log. CheckTarget is a separate probe of
 * the path that touches no GL. Nothing is kept between calls.
 */
#include "platform/Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stb/stb_image_write.h>
#include <system_error>

#include "core/Log.h"
#include "platform/GLHeaders.h"

namespace eng {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                          const std::vector<uint8_t>& rgbaBottomUp, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = Format("{0}: nothing to write, the picture is {1} x {2}", file.string(), width, height);
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    // Only too small a buffer is refused, since the copy below would read past its end; extra
    // bytes are ignored.
    if (rgbaBottomUp.size() < row * static_cast<size_t>(height)) {
        error = Format("{0}: {1} bytes of pixels are too few for {2} x {3}", file.string(), rgbaBottomUp.size(), width,
                       height);
        return false;
    }
    std::vector<uint8_t> topDown(row * static_cast<size_t>(height));
    // With a height of 3, output row 0 comes from input row 2, row 1 from row 1 and row 2 from row
    // 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &rgbaBottomUp[static_cast<size_t>(height - 1 - y) * row],
                    row);
    // Cleared first so that a failure which sets no errno is not reported with the reason of some
    // earlier call.
    errno = 0;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, topDown.data(), static_cast<int>(row))) {
        const int reason = errno;
        error = Format("{0}: could not write the PNG file{1}", file.string(),
                       reason ? std::string(": ") + std::strerror(reason) : std::string());
        return false;
    }
    return true;
}

bool Screenshot::CheckTarget(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const fs::file_status fileStatus = fs::status(file, ec);
    // A path ending in a slash, such as "shots/", has an empty filename and counts as a folder
    // even if it does not exist.
    if (file.filename().empty() || fs::is_directory(fileStatus)) {
        error = Format("{0}: is a folder, not a file", file.string());
        return false;
    }
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus)) {
        error = Format("{0}: the folder {1} does not exist", file.string(), folder.string());
        return false;
    }
    if (!fs::is_directory(folderStatus)) {
        error = Format("{0}: {1} is not a folder", file.string(), folder.string());
        return false;
    }
    const bool existed = fs::exists(fileStatus);
    // Without O_TRUNC an existing file keeps its contents. O_EXCL makes the open fail if the file
    // has appeared since the status check, so the unlink below removes only a file created here.
    const int fd = ::open(file.c_str(), existed ? O_WRONLY : (O_WRONLY | O_CREAT | O_EXCL), 0644);
    if (fd < 0) {
        error = Format("{0}: cannot be written: {1}", file.string(), std::strerror(errno));
        return false;
    }
    ::close(fd);
    if (!existed) ::unlink(file.c_str());
    return true;
}

std::vector<uint8_t> Screenshot::ReadBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // With an alignment of 8, a 3-pixel row of 12 bytes would be padded to 16 and overrun the
    // tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The window has no alpha channel worth keeping; a picture viewer would show the cleared alpha as holes.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

bool Screenshot::CaptureBackBuffer(const std::filesystem::path& file, int width, int height) {
    std::string error;
    if (!WritePng(file, width, height, ReadBackBuffer(width, height), error)) {
        Log::Error("Screenshot: " + error);
        return false;
    }
    Log::Info(Format("Screenshot: wrote {0} ({1} x {2})", file.string(), width, height));
    return true;
}

} // namespace eng
