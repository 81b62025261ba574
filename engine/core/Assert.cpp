#include "core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to stderr: the log may be the very thing that broke.
    std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace eng::detail
