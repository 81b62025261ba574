/*
 * Turns a camera tag into the text that CameraManager passes to the controller's SwitchMethod.
 */
#include "camera/CameraTag.h"

namespace Kestrum {

std::string_view CameraTagName(CameraTag tag) {
    switch (tag) {
    case CameraTag::InGame:
        return "InGame";
    case CameraTag::OutGame:
        return "OutGame";
    }
    return {};
}

} // namespace Kestrum
