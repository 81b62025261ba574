/*
 * Checks integer vectors: rounding from floats, conversion back and length.
 */
#include "MathTestHelpers.h"

using namespace eng;

TEST(Vector3Int, RoundsFloatVectorsPerComponent) {
    const Vector3 v{-0.5f, 1.5f, 2.5f};
    EXPECT_EQ(Vector3Int::FloorToInt(v), Vector3Int(-1, 1, 2));
    EXPECT_EQ(Vector3Int::CeilToInt(v), Vector3Int(0, 2, 3));
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and -0.5 gives 0.
    EXPECT_EQ(Vector3Int::RoundToInt(v), Vector3Int(0, 2, 2));
    EXPECT_EQ(Vector2Int::RoundToInt({-1.5f, 0.5f}), Vector2Int(-2, 0));
}

TEST(Vector3Int, ConvertsToFloatsAndMeasures) {
    EXPECT_EQ(static_cast<Vector3>(Vector3Int(1, -2, 3)), Vector3(1, -2, 3));
    EXPECT_FLOAT_EQ(Vector3Int::Distance({0, 0, 0}, {2, 3, 6}), 7.0f);
    EXPECT_EQ(Vector3Int(2, 3, 6).SqrMagnitude(), 49);
}
