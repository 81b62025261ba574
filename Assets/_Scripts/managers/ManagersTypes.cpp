#include "GameTypes.h"

namespace Vanto {

void RegisterManagersTypes() {}

} // namespace Vanto
