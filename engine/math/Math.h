#pragma once

/// The whole math module: vectors, rotations, matrices, colours, bounds, rectangles, layer masks and float
/// helpers.
#include "math/Bounds.h"
#include "math/BoundsInt.h"
#include "math/Color.h"
#include "math/Color32.h"
#include "math/LayerMask.h"
#include "math/MathF.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "math/Vector2Int.h"
#include "math/Vector3.h"
#include "math/Vector3Int.h"
#include "math/Vector4.h"
