/*
 * Shows or hides a widget by setting its object active or inactive.
 */
#include "input_ui/UIHandler.h"

namespace Kestrum {

void UIHandler::Enable(bool enable) {
    uIObject->SetActive(enable);
}

void UIHandler::Reflect(eng::TypeBuilder<UIHandler>& type) {
    type.Field("uIObject", &UIHandler::uIObject);
}

} // namespace Kestrum
