#pragma once

namespace eng {

/// Implemented by components that show their set-up as debug lines (a target point, a limit, a radius). While
/// the debug-line overlay is on, every frame calls DrawGizmos on each such component of an active object; while
/// it is off nothing calls it.
class GizmoSource {
public:
    virtual ~GizmoSource() = default;
    /// Submits this component's lines through DebugDraw.
    virtual void DrawGizmos() = 0;
};

} // namespace eng
