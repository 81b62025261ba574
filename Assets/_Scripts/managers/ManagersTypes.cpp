#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "managers/FeedbackManager.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "managers/PaintableReference.h"

namespace Vanto {

void RegisterManagersTypes() {
    eng::TypeRegistry::Register<Level>("Level");
    eng::TypeRegistry::Register<PaintableReference>("PaintableReference");
    eng::TypeRegistry::Register<Managers::LevelManager>("Managers::LevelManager");
    eng::TypeRegistry::Register<Managers::GameManager>("Managers::GameManager");
    eng::TypeRegistry::Register<Managers::FeedbackManager>("Managers::FeedbackManager");
}

} // namespace Vanto
