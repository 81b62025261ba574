#pragma once

#include <string>

namespace app {

/// How --list-types prints the type catalogue.
enum class TypeListFormat { None, Text, Json, Markdown };

/// Installs every module and the game's types, as a run would, and prints the type catalogue to standard output.
/// Returns the exit code (0).
int ListTypes(TypeListFormat format);

} // namespace app
