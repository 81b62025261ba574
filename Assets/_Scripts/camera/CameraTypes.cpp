#include "GameTypes.h"

namespace Vanto {

void RegisterCameraTypes() {}

} // namespace Vanto
