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
    installed = true;
    // Input first: handlers of one phase run in the order they were added, and clicks need this frame's input.
    InstallInputModule();
    InstallRenderModule();

    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Graphic>("Graphic");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<Button>("Button");

    FrameLoop::AddPhaseHandler(FramePhase::Input, [](float) { UI::DispatchClicks(); });
    Renderer::AddPreRenderHandler([] { UI::Draw(); });
    FrameLoop::AddResetHandler([] {
        Canvas::Reset();
        UI::Reset();
    });
}

} // namespace eng
