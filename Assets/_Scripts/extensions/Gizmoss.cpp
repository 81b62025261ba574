#include "extensions/Gizmoss.h"

namespace Vanto::Extensions {

// The engine has no debug-line overlay yet; until it does these are the no-ops the running game expects.
void Gizmoss::DrawWireCircle(eng::Vector3, eng::Quaternion, float, int) {}
void Gizmoss::DrawWireCirclePart(eng::Vector3, eng::Quaternion, float, float, float, int) {}
void Gizmoss::DrawArrowGizmo(eng::Vector3, eng::Quaternion, eng::Vector2) {}
void Gizmoss::DrawWireCube(eng::Vector3, eng::Vector3, eng::Quaternion) {}

} // namespace Vanto::Extensions
