#include "GameTypes.h"

namespace Vanto {

void RegisterInputUiTypes() {}

} // namespace Vanto
