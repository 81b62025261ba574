#include "GameTypes.h"

namespace Vanto {

void RegisterRunnerTypes() {}

} // namespace Vanto
