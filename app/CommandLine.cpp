/*
 * Turns the program's arguments into a LaunchOptions, or into the first message saying what is
 * wrong with them. ParseCommandLine walks the list once from left to right, splits --flag=value
 * itself and hands counts and window sizes to the two helpers, which return an empty string on
 * success and write their outputs only then. Flags that depend on one another are compared after
 * the walk, so their order on the command line does not matter.
 */
#include "CommandLine.h"

#include <charconv>
#include <limits>

namespace app {

namespace {

// Empty when the text is a usable count for `flag`, else what is wrong with it.
std::string ParseCount(const std::string& flag, const std::string& text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // On overflow from_chars still moves ptr past all the digits, so ptr == end means a proper
    // number that is only too big. A huge negative number, or a long one with a letter behind it,
    // gets the general message below instead.
    if (ec == std::errc::result_out_of_range && ptr == end && text[0] != '-')
        return flag + " " + text + " is too large (at most " + std::to_string(std::numeric_limits<int>::max()) + ")";
    // from_chars stops at the first character that does not fit, so "12x" leaves ptr short of the
    // end and is refused. "+5", "0" and an empty text are refused here too.
    if (ec != std::errc() || ptr != end || value < 1)
        return flag + " needs a whole number of at least 1, not '" + text + "'";
    out = value;
    return {};
}

// Empty when the text is a window size such as 390x844, else what is wrong with it.
std::string ParseWindowSize(const std::string& text, int& width, int& height) {
    // The first x splits the text; a second one, as in "390x844x2", stays in the height's half and
    // is refused because that half is not read to its end.
    const size_t x = text.find_first_of("xX");
    const std::string wrong =
        "--window needs a size such as 390x844 (width x height, each 64 to 8192), not '" + text + "'";
    if (x == std::string::npos) return wrong;
    int w = 0, h = 0;
    const char* begin = text.data();
    // For "390x844" x is 3, so the halves are characters 0 to 2 and 4 to 6. An empty half, as in
    // "390x", is an error to from_chars.
    auto [wEnd, wEc] = std::from_chars(begin, begin + x, w);
    auto [hEnd, hEc] = std::from_chars(begin + x + 1, begin + text.size(), h);
    if (wEc != std::errc() || hEc != std::errc() || wEnd != begin + x || hEnd != begin + text.size()) return wrong;
    // Negative numbers do parse above; this range check is what turns them away.
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return wrong;
    width = w;
    height = h;
    return {};
}

} // namespace

// The text is written by hand: defaults such as 390x844 repeat those in LaunchOptions and have to
// be changed together with them, and a new flag shows up here only when it is added.
std::string Usage() {
    return "usage: vanto [options]\n"
           "  --scene FILE        run this scene file (default: the first scene of Assets/Build.json)\n"
           "  --headless          run without a window (the default when there is no display)\n"
           "  --frames N          run N frames, then quit (headless frames are 1/60 s each)\n"
           "  --levels N          stop once N levels have been finished and swapped\n"
           "  --window WxH        the window's size (default 390x844, a phone held upright)\n"
           "  --data-dir DIR      keep settings and other user files in DIR (made when missing)\n"
           "  --autoplay          let the bot play (headless: the whole catalogue once, unless told otherwise)\n"
           "  --reset-progress    forget the saved level and start at the first\n"
           "  --validate [FILE...] check scene, prefab and level files (all of Assets/ when none is named)\n"
           "  --soak N            swap levels N times headless with the bot, watching objects and memory\n"
           "  --add-enum-item FILE ITEM  add ITEM to the enumeration in Assets/_Scripts/FILE (a developer tool;\n"
           "                      run from the repository root) and stop\n"
           "  --screenshot FILE   write the last frame of a windowed run to FILE (PNG; its folder must exist)\n"
           "  --level-shots DIR   in a window, picture each level at its start and its next-level button in DIR\n"
           "  --debug-draw        start with the debug lines on (F3 toggles them in a window)\n"
           "  --list-types [--json | --markdown]  print every type a scene file may name, with its fields, and stop\n"
           "  --no-reload         do not reload asset files saved while a window runs\n"
           "  --reload            reload saved asset files in a headless run too (tests)\n"
           "  --help              show this text\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine result;
    LaunchOptions& options = result.options;
    // Returns a copy of the result with the message set. Options read before the mistake stay
    // filled in, so Ok() has to be checked before they are used.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };

    bool json = false, markdown = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::string inlineValue;
        bool hasInlineValue = false;
        // Only arguments that begin with "--" are split, and at the first '=', so "--data-dir=a=b"
        // gives the value "a=b", while "-h=1" stays whole and ends as an unknown option.
        if (size_t equals = flag.find('='); flag.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = flag.substr(equals + 1);
            flag.resize(equals);
            hasInlineValue = true;
        }
        // Takes the value from after the '=' or from the next argument; in the second case it
        // moves the loop's own index, so the value is not read again as a flag. A value that
        // begins with "--" can only be given with '='. An empty value counts as missing in both
        // forms.
        auto takeValue = [&](std::string& value) {
            if (hasInlineValue) {
                value = inlineValue;
            } else {
                // "--scene --headless" is a forgotten value, not a scene called "--headless".
                if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) return false;
                value = arguments[++i];
            }
            return !value.empty();
        };
        // "--headless=" counts as having a value, although an empty one, and is refused.
        auto noValue = [&]() { return !hasInlineValue; };

        std::string value;
        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return fail(flag + " takes no value");
            // The walk goes on after this, so a mistake later in the line still makes the result
            // an error.
            options.help = true;
        } else if (flag == "--headless") {
            if (!noValue()) return fail(flag + " takes no value");
            options.headless = true;
        } else if (flag == "--autoplay") {
            if (!noValue()) return fail(flag + " takes no value");
            options.autoplay = true;
        } else if (flag == "--debug-draw") {
            if (!noValue()) return fail(flag + " takes no value");
            options.debugDraw = true;
        } else if (flag == "--scene") {
            if (!takeValue(value)) return fail("--scene needs a scene file");
            options.scene = value;
        } else if (flag == "--frames") {
            if (!takeValue(value)) return fail("--frames needs a number of frames");
            // ParseCount refuses 0, so a 0 in the options can only mean that the flag was not
            // given. When a flag is repeated, the last count stands.
            if (std::string problem = ParseCount(flag, value, options.frames); !problem.empty()) return fail(problem);
        } else if (flag == "--levels") {
            if (!takeValue(value)) return fail("--levels needs a number of levels");
            if (std::string problem = ParseCount(flag, value, options.levels); !problem.empty()) return fail(problem);
        } else if (flag == "--soak") {
            if (!takeValue(value)) return fail("--soak needs a number of level swaps");
            if (std::string problem = ParseCount(flag, value, options.soak); !problem.empty()) return fail(problem);
        } else if (flag == "--window") {
            if (!takeValue(value)) return fail("--window needs a size such as 390x844");
            if (std::string problem = ParseWindowSize(value, options.windowWidth, options.windowHeight);
                !problem.empty())
                return fail(problem);
            // Kept apart from the size, because a given 390x844 equals the defaults and could not
            // be told from no flag at all.
            options.windowGiven = true;
        } else if (flag == "--list-types" || flag == "--json" || flag == "--markdown" || flag == "--no-reload" ||
                   flag == "--reload") {
            if (!noValue()) return fail(flag + " takes no value");
            if (flag == "--list-types") options.listTypes = TypeListFormat::Text;
            // This branch serves five flags, so each switch is or-ed in: a plain assignment would
            // clear --json again when --list-types follows it.
            json |= flag == "--json";
            markdown |= flag == "--markdown";
            options.noReload |= flag == "--no-reload";
            options.forceReload |= flag == "--reload";
        } else if (flag == "--reset-progress") {
            if (!noValue()) return fail(flag + " takes no value");
            options.resetProgress = true;
        } else if (flag == "--validate") {
            options.validate = true;
            // A file given after '=' comes first and the loop below still adds those that follow,
            // so "--validate=a.json b.json" names two.
            if (hasInlineValue) {
                if (inlineValue.empty()) return fail("--validate= needs a file name");
                options.validateFiles.push_back(inlineValue);
            }
            // The files named after it, up to the next flag.
            while (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0)
                options.validateFiles.push_back(arguments[++i]);
        } else if (flag == "--data-dir") {
            if (!takeValue(value)) return fail("--data-dir needs a folder");
            options.dataDir = value;
        } else if (flag == "--add-enum-item") {
            if (!takeValue(value)) return fail("--add-enum-item needs a file under Assets/_Scripts/ and an item");
            options.enumFile = value;
            // The item is always the next argument, even after "--add-enum-item=FILE". takeValue
            // cannot fetch it, since with an inline value it would return the file a second time.
            if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0 || arguments[i + 1].empty())
                return fail("--add-enum-item needs the item to add after the file");
            options.enumItem = arguments[++i];
        } else if (flag == "--screenshot") {
            if (!takeValue(value)) return fail("--screenshot needs a file name");
            options.screenshot = value;
        } else if (flag == "--level-shots") {
            if (!takeValue(value)) return fail("--level-shots needs a folder");
            options.levelShots = value;
        } else {
            // Stray words without dashes end here too. The argument is quoted as it was typed,
            // with any "=value" that was cut from flag.
            return fail("unknown option '" + arguments[i] + "'");
        }
    }
    // Checked only now, so "--json --list-types" works as well as the other order.
    if ((json || markdown) && options.listTypes == TypeListFormat::None)
        return fail(std::string(json ? "--json" : "--markdown") + " goes with --list-types");
    if (json && markdown) return fail("--list-types prints --json or --markdown, not both");
    // Replaces the Text form that --list-types set during the walk.
    if (json) options.listTypes = TypeListFormat::Json;
    if (markdown) options.listTypes = TypeListFormat::Markdown;
    if (options.noReload && options.forceReload) return fail("--reload and --no-reload contradict each other");
    return result;
}

} // namespace app
