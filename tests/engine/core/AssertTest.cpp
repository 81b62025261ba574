#include <gtest/gtest.h>

#include "core/Assert.h"

namespace {

// Whatever the build type says (the tests run in an optimised build), a broken invariant stops the program and
// names what broke and where.
TEST(EngineAssertDeathTest, BrokenInvariantAbortsNamingItAndThePlace) {
    int lists = 2;
    ENG_ASSERT(lists == 2, "holds");
#if GTEST_HAS_DEATH_TEST
    EXPECT_DEATH(ENG_ASSERT(lists == 3, "three lists"), "AssertTest.cpp:[0-9]+: engine invariant broken: three lists");
#else
    GTEST_SKIP() << "death tests need a second process, which a browser build has not";
#endif
}

} // namespace
