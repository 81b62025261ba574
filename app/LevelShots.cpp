#include "LevelShots.h"

#include <cstdio>
#include <vector>

#include "AutoplayBot.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "input_ui/FadeHandler.h"
#include "managers/GameManager.h"
#include "managers/LevelManager.h"
#include "platform/Screenshot.h"
#include "surface/ShapeReveal.h"

namespace app {

void LevelShots::Take(const std::string& name, int width, int height) {
    if (!_taken.insert(name).second) return;
    // Half size, each pixel the mean of four: enough to tell a level at a glance, a quarter of the bytes.
    const std::vector<uint8_t> full = eng::Screenshot::ReadBackBuffer(width, height);
    const int w = width / 2, h = height / 2;
    if (w <= 0 || h <= 0 || full.size() < static_cast<size_t>(width) * height * 4) return;
    std::vector<uint8_t> half(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += full[(static_cast<size_t>(2 * y + dy) * width + 2 * x + dx) * 4 + c];
                half[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    std::string error;
    if (!eng::Screenshot::WritePng(_folder / name, w, h, half, error))
        eng::Log::Warning("level picture " + name + ": " + error);
}

void LevelShots::AfterDraw(int width, int height, float dt) {
    Managers::GameManager* game = Managers::GameManager::Instance();
    Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
    if (!game || !catalogue || !catalogue->CurrentLevel()) return;
    const FadeHandler* fade = FadeHandler::I();
    const bool clear = (!fade || fade->Alpha() < 0.02f) && !game->IsSwapping();
    const bool start = AutoplayBot::StartButton() != nullptr, next = AutoplayBot::NextButton() != nullptr;
    _shown = clear && (start || next) ? _shown + dt : 0.0f;
    // A moment after the button shows (the camera settles on the start screen), before the bot's tap; a finished
    // level once what was left undone has filled in.
    if (_shown < 0.25f) return;
    if (const auto* reveal = eng::SceneManager::FindFirstObjectOfType<Kestrum::ShapeReveal>();
        next && reveal && reveal->Running())
        return;
    char stem[160];
    std::snprintf(stem, sizeof stem, "%02d-%s", catalogue->CurrentLevelIndex() + 1,
                  catalogue->CurrentLevel()->Name().c_str());
    Take(std::string(stem) + (next ? "-done.png" : "-play.png"), width, height);
}

} // namespace app
