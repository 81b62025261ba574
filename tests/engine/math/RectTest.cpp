/*
 * Checks a rectangle built from a minimum corner plus width and height: derived corners and
 * centre, then containment and overlap through small case tables.
 */
#include "MathTestHelpers.h"

using namespace eng;

TEST(Rect, ContainsIncludesTheMinEdgesButNotTheMaxEdges) {
    const Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.Min(), Vector2(10, 20));
    EXPECT_EQ(r.Max(), Vector2(110, 70));
    EXPECT_EQ(r.Center(), Vector2(60, 45));
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {{{10, 20}, true},   {{60, 45}, true},  {{109.99f, 69.99f}, true},
                          {{110, 45}, false}, {{60, 70}, false}, {{9.99f, 45}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect r{0, 0, 10, 10};
    struct Case {
        Rect other;
        bool overlaps;
    };
    // Touching edges do not count: a neighbour starting at x = 10 shares no area. The last case
    // spans y from -3 to 0.5, so a strip 0.5 high is shared.
    const Case cases[] = {{{5, 5, 10, 10}, true},
                          {{10, 0, 5, 5}, false},
                          {{2, 2, 1, 1}, true},
                          {{-5, 0, 5, 10}, false},
                          {{0, -3, 10, 3.5f}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other;
    }
}
