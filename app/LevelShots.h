#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace app {

/// Pictures of every level a windowed run passes through, for the gallery: one on the level's start screen once
/// the fade has cleared, and one when its next-level button has shown, each at half the window's size, named
/// "NN-Name-play.png" and "NN-Name-done.png" after the level's place in the catalogue (from 01) and its file.
class LevelShots {
public:
    explicit LevelShots(std::filesystem::path folder) : _folder(std::move(folder)) {}

    /// Looks at the game after a frame was drawn (before the swap) and takes the pictures that are due;
    /// `dt` is the frame's time.
    void AfterDraw(int width, int height, float dt);

private:
    void Take(const std::string& name, int width, int height);

    std::filesystem::path _folder;
    std::set<std::string> _taken;
    float _shown = 0.0f;
};

} // namespace app
