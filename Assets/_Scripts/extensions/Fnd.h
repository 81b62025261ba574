#pragma once

#include <functional>

namespace Kestrum::_Core::Helpers {

/// Repeats an action.
class Fnd {
public:
    /// Calls `executeActions` `times` times in a row (not at all for 0 or less).
    static void Repeat(int times, const std::function<void()>& executeActions) {
        for (int i = 0; i < times; ++i)
            executeActions();
    }
};

} // namespace Kestrum::_Core::Helpers
