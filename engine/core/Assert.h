#pragma once

namespace eng::detail {
/// Reports a broken engine invariant with its place, then aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
} // namespace eng::detail

/// Checks an invariant of the engine itself (never bad input: that gets an error message). On in every build that
/// runs the tests, sanitizer builds included, whatever NDEBUG says; a shipping build may configure it off with
/// -DVANTO_ASSERTS=OFF.
#if VANTO_ASSERTS
#define ENG_ASSERT(condition, message)                                                                                 \
    ((condition) ? static_cast<void>(0) : ::eng::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define ENG_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
