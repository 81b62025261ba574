// The game in a web page: the browser owns the frame loop and calls one frame per display refresh, so the
// launcher sets the run up, hands the loop over and lives on with the page. Built only for the web.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "Launcher.h"
#include "core/Application.h"
#include "data/SettingsStore.h"
#include "platform/Window.h"
#include "render/DebugDraw.h"
#include "ui/Font.h"

namespace app {

namespace {

// The page mounts this folder on the browser's lasting storage (IndexedDB) before the program starts.
constexpr const char* BrowserDataFolder = "/data";

// Files written in the page's memory are lost on reload unless copied to the lasting storage.
void CopyToBrowserStorage(const std::filesystem::path&) {
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err) console.error("vanto: the saved game could not be kept in the browser's storage: " + err);
            });
    });
}

void ShowOnPage(const char* key, const std::string& json) {
    EM_ASM({ window[UTF8ToString($0)] = JSON.parse(UTF8ToString($1)); }, key, json.c_str());
}

void PublishStatus(const Launcher::PageStatus& s) {
    nlohmann::json status = {
        {"frame", s.frame},         {"fps", s.fps},         {"gameScene", s.gameScene}, {"level", s.savedLevel},
        {"levelName", s.levelName}, {"percent", s.percent}, {"playing", s.playing},     {"finished", s.finished}};
    auto place = [](float x, float y) { return x < 0.0f ? nlohmann::json() : nlohmann::json::array({x, y}); };
    status["startButton"] = place(s.startX, s.startY);
    status["nextButton"] = place(s.nextX, s.nextY);
    status["audioStarted"] = s.audioStarted;
    status["vibrations"] = s.vibrations;
    ShowOnPage("vantoStatus", status.dump());
}

} // namespace

void SetPageError(const std::string& message) {
    ShowOnPage("vantoError", nlohmann::json(message).dump());
}

int Launcher::StartInBrowser() {
    std::error_code ec;
    std::filesystem::create_directories(BrowserDataFolder, ec);
    if (_options.dataDir.empty()) _options.dataDir = BrowserDataFolder;
    eng::SettingsStore::AfterSave = &CopyToBrowserStorage;
    if (!Prepare()) return 1;
    // The font travels with the page's assets: there is no system folder of fonts to take it from.
    eng::Font::SetDefaultPath(_assets / "Fonts" / "DejaVuSans.ttf");
    if (_options.resetProgress) ResetProgress();
    eng::DebugDraw::SetEnabled(_options.debugDraw);

    eng::WindowSettings settings;
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    settings.width = cssWidth >= 1.0 ? static_cast<int>(cssWidth) : _options.windowWidth;
    settings.height = cssHeight >= 1.0 ? static_cast<int>(cssHeight) : _options.windowHeight;
    settings.resizable = true;
    _ownWindow = std::make_unique<eng::Window>();
    if (!_ownWindow->Open(settings)) {
        std::fprintf(stderr, "vanto: no WebGL 2 canvas: %s\n", _ownWindow->Error().c_str());
        return 1;
    }
    if (!StartWindowed(*_ownWindow)) return 1;
    // 0: at the browser's own pace (one frame per display refresh).
    emscripten_set_main_loop_arg(&Launcher::BrowserFrame, this, 0, false);
    return 0;
}

void Launcher::BrowserFrame(void* self) {
    auto& launcher = *static_cast<Launcher*>(self);
    bool more = false;
    try {
        more = launcher.WindowedFrame();
        PublishStatus(launcher.Status());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vanto: stopped by an unexpected error: %s\n", e.what());
        SetPageError(std::string("stopped by an unexpected error: ") + e.what());
    } catch (...) {
        std::fprintf(stderr, "vanto: stopped by an unexpected error that is not a standard exception\n");
        SetPageError("stopped by an unexpected error");
    }
    if (more) return;
    emscripten_cancel_main_loop();
    launcher.FinishWindowed();
}

} // namespace app

#endif
