/*
 * Fills the type catalogue by installing the engine modules first, then prints it once as JSON or
 * Markdown; any other format, None included, gives plain text.
 */
#include "ListTypes.h"

#include <cstdio>

#include "EngineModules.h"
#include "data/TypeCatalogue.h"

namespace app {

int ListTypes(TypeListFormat format) {
    InstallEngineModules();
    std::string text;
    if (format == TypeListFormat::Json)
        text = eng::TypeCatalogue::ToJson().dump(2) + "\n";
    else if (format == TypeListFormat::Markdown)
        text = eng::TypeCatalogue::ToMarkdown();
    else
        text = eng::TypeCatalogue::ToText();
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace app
