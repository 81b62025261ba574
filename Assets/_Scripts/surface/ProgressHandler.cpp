/*
 * Registers both progress targets under their field names for the type registry.
 */
#include "surface/ProgressHandler.h"

namespace Kestrum {

void ProgressHandler::Reflect(eng::TypeBuilder<ProgressHandler>& type) {
    type.Field("hardTarget", &ProgressHandler::hardTarget).Field("softTarget", &ProgressHandler::softTarget);
}

} // namespace Kestrum
