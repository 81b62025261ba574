#pragma once

#include "data/DeepCopy.h"

namespace Kestrum::_Core::Helpers {

/// Independent copies of value graphs.
class DeepCopy {
public:
    /// A copy of `item` and everything it owns or shares, through a binary round trip. Every type in the graph
    /// must be serialisable by cereal; one that is not does not compile.
    template <class T>
    static T DeepCopyList(const T& item) {
        return eng::DeepCopy(item);
    }
};

} // namespace Kestrum::_Core::Helpers
