#include "GameTypes.h"

namespace Vanto {

void RegisterExtensionsTypes() {}

} // namespace Vanto
