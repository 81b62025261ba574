#include "GameTypes.h"

namespace Vanto {

void RegisterPlayerTypes() {}

} // namespace Vanto
