#include "GameTypes.h"

namespace Vanto {

void RegisterCoreTypes() {}

} // namespace Vanto
