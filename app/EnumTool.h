#pragma once

#include <string>

namespace app {

/// Runs the enumeration source editor on `file` (relative to Assets/_Scripts/) with `item`; its log line goes to
/// the console. Returns the exit code: 0 when the item was added, 1 when the file was refused or left alone.
int RunEnumTool(const std::string& file, const std::string& item);

} // namespace app
