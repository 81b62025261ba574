#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "render/RenderBackend.h"
#include "render/RenderFrame.h"

namespace eng {

/// Collects the frame's draw list in the Render phase and hands it to the backend (the null one until the
/// platform layer installs another).
class Renderer {
public:
    /// Installs the backend that draws (null: back to the null backend).
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    /// The backend in use.
    static RenderBackend& Backend();
    /// Whether the backend in use draws nothing.
    static bool IsHeadless() { return Backend().IsNull(); }

    /// Gathers what is to be drawn now: the main camera, skybox, light, every enabled renderer on an active
    /// object, particle billboards and the pending overlay quads.
    static RenderFrame CollectFrame();
    /// What the Render phase does: runs the pre-render handlers, collects, draws, then clears the overlay.
    static void RenderNow();
    /// Number of frames handed to the backend since the engine started (or was reset).
    static uint64_t FramesRendered();

    /// Adds work that runs at the start of every Render phase, before the frame is collected (the UI submits its
    /// overlay quads here); returns an id for RemovePreRenderHandler.
    static int AddPreRenderHandler(std::function<void()> handler);
    static void RemovePreRenderHandler(int id);

    /// Clears the overlay and the frame count (engine reset); the backend and the handlers stay.
    static void Reset();
};

} // namespace eng
