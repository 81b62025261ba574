/*
 * Registers the widget types and hooks the user interface into the engine's frame. Clicks are
 * dispatched in the input phase, and quads are submitted just before rendering. A reset clears the
 * canvas state and the remembered presses.
 */
#include "ui/UiModule.h"

#include "core/FrameLoop.h"
#include "data/TypeRegistry.h"
#include "input/InputModule.h"
#include "render/RenderModule.h"
#include "render/Renderer.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UI.h"

namespace eng {

void InstallUiModule() {
    static bool installed = false;
    if (installed) return;
    // Set before the work starts, so a nested call returns at once instead of adding handlers
    // twice.
    installed = true;
    // Input first: handlers of one phase run in the order they were added, and clicks need this frame's input.
    InstallInputModule();
    InstallRenderModule();

    TypeRegistry::Register<Canvas>("Canvas", "The root of an overlay user interface.");
    TypeRegistry::Register<RectTransform>("RectTransform", "The rectangle of a user-interface widget.");
    // Graphic is registered ahead of Image and Text, whose Reflect functions inherit its fields.
    TypeRegistry::Register<Graphic>("Graphic",
                                    "Base of the widgets that draw something into their rectangle (images, text).");
    TypeRegistry::Register<Image>("Image", "A coloured rectangle, optionally showing a sprite; a filled image shows "
                                           "only its fill amount's share (a progress bar).");
    TypeRegistry::Register<Text>(
        "Text", "A label: UTF-8 text drawn with the default font into its rectangle, aligned by row and column.");
    TypeRegistry::Register<Button>(
        "Button", "A clickable widget: a tap that goes down and comes up inside its rectangle raises OnClick.");

    FrameLoop::AddPhaseHandler(FramePhase::Input, [](float) { UI::DispatchClicks(); });
    Renderer::AddPreRenderHandler([] { UI::Draw(); });
    // The reset leaves `installed` set, so calling InstallUiModule afterwards adds no types or
    // handlers again.
    FrameLoop::AddResetHandler([] {
        Canvas::Reset();
        UI::Reset();
    });
}

} // namespace eng
