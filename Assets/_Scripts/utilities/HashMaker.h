#pragma once

#include "core/Behaviour.h"
#include "core/Hash128.h"

namespace Kestrum::_Core::Utilities {

/// Makes process-unique 128-bit keys from a counter (only the static operation is used).
class HashMaker : public eng::Behaviour {
public:
    /// The hash of the counter's current value; the counter then moves on, so successive keys differ.
    static eng::Hash128 GenerateHash();

private:
    static inline int i = 0;
};

} // namespace Kestrum::_Core::Utilities
