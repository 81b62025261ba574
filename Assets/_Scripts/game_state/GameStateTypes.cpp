#include "GameTypes.h"

namespace Vanto {

void RegisterGameStateTypes() {}

} // namespace Vanto
