/*
 * Feeds a static counter, which starts at 0 in each process, into a fresh hash.
 */
#include "utilities/HashMaker.h"

namespace Kestrum::_Core::Utilities {

eng::Hash128 HashMaker::GenerateHash() {
    eng::Hash128 hash;
    hash.Append(static_cast<int32_t>(i));
    ++i;
    return hash;
}

} // namespace Kestrum::_Core::Utilities
