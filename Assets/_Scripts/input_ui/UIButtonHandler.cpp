/*
 * Registers the button field on top of those inherited from UIHandler.
 */
#include "input_ui/UIButtonHandler.h"

namespace Kestrum {

void UIButtonHandler::Reflect(eng::TypeBuilder<UIButtonHandler>& type) {
    type.Inherit<UIHandler>().Field("button", &UIButtonHandler::button);
}

} // namespace Kestrum
