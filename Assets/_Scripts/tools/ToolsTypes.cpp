#include "GameTypes.h"

namespace Vanto {

void RegisterToolsTypes() {}

} // namespace Vanto
