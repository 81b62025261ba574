/*
 * Enters the level, manager and paint-reference components in the engine's type registry, each
 * under a string name with a description.
 */
#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "managers/FeedbackManager.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "managers/PaintableReference.h"

namespace Vanto {

// The two global classes go in under their bare names, those of the Managers namespace under
// qualified ones.
void RegisterManagersTypes() {
    eng::TypeRegistry::Register<Level>("Level", "Root component of every level object: paint target, progress measure, "
                                                "deformable mesh, reference points, start point.");
    eng::TypeRegistry::Register<PaintableReference>(
        "PaintableReference",
        "Scene set-up data: a paintable model and its paintable texture kept together on one object.");
    // LevelManager::TemplateProblem looks for this exact string among a template's component types
    // to turn down whole scenes, so the two spellings must change together.
    eng::TypeRegistry::Register<Managers::LevelManager>("Managers::LevelManager",
                                                        "The level catalogue: the level groups, the running index, "
                                                        "loading a level as an inactive copy and the saved index.");
    // The second name TemplateProblem looks for; the same tie holds here.
    eng::TypeRegistry::Register<Managers::GameManager>("Managers::GameManager",
                                                       "Runs the level cycle: start screen, play, progress on the HUD, "
                                                       "level swaps behind fades and the analytics events.");
    eng::TypeRegistry::Register<Managers::FeedbackManager>(
        "Managers::FeedbackManager", "Sounds, music and vibration for the level cycle, hooked to its events: taps, the "
                                     "paint loop, the ready chime, level complete, the fade.");
}

} // namespace Vanto
