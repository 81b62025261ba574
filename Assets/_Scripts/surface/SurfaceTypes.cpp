/*
 * Registers the surface components with the type registry, each under its qualified C++ name and
 * with a short description. RegisterSurfaceTypes has to run before anything looks these types up.
 * The parts meet in a level: a reference surface can supply points, deformers move vertices onto
 * them or a painter colours the texture with offsets toward them, a progress handler measures the
 * share done, and ShapeReveal fills in the rest.
 */
#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "surface/DeformableMesh.h"
#include "surface/Deformer.h"
#include "surface/DeformerProgressHandler.h"
#include "surface/GoalPreview.h"
#include "surface/PaintProgressHandler.h"
#include "surface/Painter.h"
#include "surface/PlayerPainterHandler.h"
#include "surface/PlayerPainterSwitch.h"
#include "surface/PlayerSurfaceDeformer.h"
#include "surface/ProgressHandler.h"
#include "surface/ReferenceSurface.h"
#include "surface/ShapeReveal.h"
#include "surface/SurfaceModel.h"

namespace Vanto {

void RegisterSurfaceTypes() {
    // The constructor is protected, so this class exists only as the base part of a derived
    // handler; ShapeReveal subscribes to its OnProgressChanged.
    eng::TypeRegistry::Register<Kestrum::ProgressHandler>("Kestrum::ProgressHandler",
                                                          "Base of every level progress measure: scales the raw share "
                                                          "done by the two targets and raises the progress events.");
    // ShapeReveal reads the moved flags to find the farthest vertex still to fill.
    eng::TypeRegistry::Register<SurfaceDeformation::DeformableMesh>(
        "SurfaceDeformation::DeformableMesh",
        "The level's deformable mesh: a working copy of the vertex positions with one moved flag per vertex.");
    eng::TypeRegistry::Register<SurfaceDeformation::Deformer>(
        "SurfaceDeformation::Deformer", "Carried by the player: every physics step moves the mesh vertices within "
                                        "`radius` onto the nearest reference point.");
    eng::TypeRegistry::Register<SurfaceDeformation::DeformerProgressHandler>(
        "SurfaceDeformation::DeformerProgressHandler",
        "Progress of a deformation level: the share of the mesh's vertices moved, every physics step.");
    // Holds the comparison picture and the MarkedFrom alpha threshold, which ShapeReveal uses as
    // well, so a change to either alters which texels the wave fills.
    eng::TypeRegistry::Register<Kestrum::PaintProgressHandler>(
        "Kestrum::PaintProgressHandler", "Progress of a paint level: the share of the comparison picture's marked "
                                         "texels that are painted, checked every 0.2 s.");
    // Painter lies in the global namespace, so its name has no prefix. ShapeReveal takes its
    // reference points and distanceMultiplier from it.
    eng::TypeRegistry::Register<Painter>("Painter", "Paints the level's model through a sphere brush while switched "
                                                    "on, coloured with the offset to the nearest reference point.");
    eng::TypeRegistry::Register<Kestrum::PlayerPainterHandler>(
        "Kestrum::PlayerPainterHandler",
        "The player part that points the player's painter at each level's model, texture and reference points.");
    eng::TypeRegistry::Register<Kestrum::PlayerPainterSwitch>(
        "Kestrum::PlayerPainterSwitch",
        "Switches the player's painter on while a level is played and the finger is on the joystick, off otherwise.");
    eng::TypeRegistry::Register<Kestrum::PlayerSurfaceDeformer>(
        "Kestrum::PlayerSurfaceDeformer",
        "The player part that hands each level's deformable mesh and reference points to the player's deformers.");
    eng::TypeRegistry::Register<Kestrum::GoalPreview>(
        "Kestrum::GoalPreview", "A turning miniature of the finished level drawn by its own camera: large on the start "
                                "screen, small in a corner while playing.");
    eng::TypeRegistry::Register<Kestrum::ShapeReveal>(
        "Kestrum::ShapeReveal", "Fills in what the player left undone once a level is done, in a wave from the "
                                "character: the whole shape or the whole painted picture.");
    eng::TypeRegistry::Register<SurfaceDeformation::SurfaceModel>(
        "SurfaceDeformation::SurfaceModel", "Builds a level's model at load from a one-line recipe (shape and size), "
                                            "with an even vertex density, texture coordinates and normals.");
    // Reads the mesh filter's mesh in OnCreate, so on an object that also has a SurfaceModel, the
    // SurfaceModel has to be created first; otherwise the points come from the filter's earlier
    // mesh, or there are none.
    eng::TypeRegistry::Register<SurfaceDeformation::ReferenceSurface>(
        "SurfaceDeformation::ReferenceSurface", "Makes a level's reference points at load: the model's surface lifted "
                                                "by a small relief picture times its height.");
}

} // namespace Vanto
