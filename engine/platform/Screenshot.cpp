#include "platform/Screenshot.h"

#include <cstring>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>
#include <system_error>

#include "core/Log.h"

namespace eng {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                          const std::vector<uint8_t>& rgbaBottomUp, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = Format("{0}: nothing to write, the picture is {1} x {2}", file.string(), width, height);
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    if (rgbaBottomUp.size() < row * static_cast<size_t>(height)) {
        error = Format("{0}: {1} bytes of pixels are too few for {2} x {3}", file.string(), rgbaBottomUp.size(), width,
                       height);
        return false;
    }
    std::vector<uint8_t> topDown(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &rgbaBottomUp[static_cast<size_t>(height - 1 - y) * row],
                    row);
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, topDown.data(), static_cast<int>(row))) {
        error = Format("{0}: could not write the PNG file", file.string());
        return false;
    }
    return true;
}

std::vector<uint8_t> Screenshot::ReadBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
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
