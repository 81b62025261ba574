#include "GameTypes.h"

namespace Vanto {

void RegisterUtilitiesTypes() {}

} // namespace Vanto
