#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "EnumTool.h"
#include "Launcher.h"
#include "ListTypes.h"

int main(int argc, char** argv) {
    // The frame loop catches what game code throws; this is the last line for start-up and shutdown, and it
    // catches everything: an exception that leaves main ends the program without a word of why.
    try {
        app::ParsedCommandLine parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (!parsed.Ok()) {
            std::fprintf(stderr, "vanto: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
            return 2;
        }
        if (parsed.options.help) {
            std::fputs(app::Usage().c_str(), stdout);
            return 0;
        }
        if (parsed.options.listTypes != app::TypeListFormat::None) return app::ListTypes(parsed.options.listTypes);
        if (!parsed.options.enumFile.empty()) return app::RunEnumTool(parsed.options.enumFile, parsed.options.enumItem);
#ifdef __EMSCRIPTEN__
        // The launcher outlives main: the browser calls its frames after main has returned, for as long as the
        // page is open.
        auto* launcher = new app::Launcher(parsed.options);
        const int code = launcher->StartInBrowser();
        if (code != 0) app::SetPageError("the game could not start (the browser's console says why)");
        return code;
#else
        return app::Launcher(parsed.options).Run();
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vanto: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "vanto: stopped by an unexpected error that is not a standard exception\n");
    }
    return 1;
}
