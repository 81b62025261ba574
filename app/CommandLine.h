#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ListTypes.h"

namespace app {

/// What the command line asks the game executable to do.
struct LaunchOptions {
    /// Scene file to run instead of the build list's first scene (empty: the build list decides).
    std::filesystem::path scene;
    /// Run without a window even when a display is there.
    bool headless = false;
    /// Number of frames to run before quitting; 0 runs until the game quits or the window closes.
    int frames = 0;
    /// Folder for settings and other user files (empty: the platform's default).
    std::filesystem::path dataDir;
    /// Let the bot play.
    bool autoplay = false;
    /// PNG file that receives the last frame of a windowed run (empty: none).
    std::filesystem::path screenshot;
    /// Folder that receives a picture of every level at its start screen and at its next-level button (empty:
    /// none; a windowed run).
    std::filesystem::path levelShots;
    /// Window size in screen points; upright like a phone unless asked otherwise.
    int windowWidth = 390;
    int windowHeight = 844;
    /// Whether --window was given (a run without a display then says it goes headless).
    bool windowGiven = false;
    /// Stop once this many levels have been finished and swapped (0: no such limit).
    int levels = 0;
    /// Forget the saved level before starting.
    bool resetProgress = false;
    /// Check scene, prefab and level files instead of running the game.
    bool validate = false;
    /// The files to check (empty: every such file of the assets folder).
    std::vector<std::filesystem::path> validateFiles;
    /// Swap levels this many times, headless, with the bot, watching what stays alive (0: no soak).
    int soak = 0;
    /// Start with the debug-line overlay on (F3 toggles it in a window either way).
    bool debugDraw = false;
    /// Print the usage and stop.
    bool help = false;
    /// Development tool: the enumeration source (under Assets/_Scripts/) to append `enumItem` to, instead of
    /// running the game.
    std::string enumFile;
    std::string enumItem;
    /// Print the type catalogue in this form instead of running the game (None: run the game).
    TypeListFormat listTypes = TypeListFormat::None;
    /// Live reload of changed asset files: on in a window unless turned off, off headless unless forced on.
    bool noReload = false;
    bool forceReload = false;
};

/// The outcome of reading the command line: options, or a message saying what is wrong.
struct ParsedCommandLine {
    LaunchOptions options;
    std::string error;
    /// Whether the command line was understood.
    bool Ok() const { return error.empty(); }
};

/// Reads the arguments after the program name; flags take their value as the next argument or after '='.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
/// The usage text printed by --help and after a bad command line.
std::string Usage();

} // namespace app
