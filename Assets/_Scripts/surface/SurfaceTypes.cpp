#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "surface/DeformableMesh.h"
#include "surface/Deformer.h"
#include "surface/DeformerProgressHandler.h"
#include "surface/PaintProgressHandler.h"
#include "surface/Painter.h"
#include "surface/PlayerPainterHandler.h"
#include "surface/PlayerPainterSwitch.h"
#include "surface/PlayerSurfaceDeformer.h"
#include "surface/ProgressHandler.h"
#include "surface/ReferenceSurface.h"
#include "surface/SurfaceModel.h"

namespace Vanto {

void RegisterSurfaceTypes() {
    eng::TypeRegistry::Register<Kestrum::ProgressHandler>("Kestrum::ProgressHandler");
    eng::TypeRegistry::Register<SurfaceDeformation::DeformableMesh>("SurfaceDeformation::DeformableMesh");
    eng::TypeRegistry::Register<SurfaceDeformation::Deformer>("SurfaceDeformation::Deformer");
    eng::TypeRegistry::Register<SurfaceDeformation::DeformerProgressHandler>(
        "SurfaceDeformation::DeformerProgressHandler");
    eng::TypeRegistry::Register<Kestrum::PaintProgressHandler>("Kestrum::PaintProgressHandler");
    eng::TypeRegistry::Register<Painter>("Painter");
    eng::TypeRegistry::Register<Kestrum::PlayerPainterHandler>("Kestrum::PlayerPainterHandler");
    eng::TypeRegistry::Register<Kestrum::PlayerPainterSwitch>("Kestrum::PlayerPainterSwitch");
    eng::TypeRegistry::Register<Kestrum::PlayerSurfaceDeformer>("Kestrum::PlayerSurfaceDeformer");
    eng::TypeRegistry::Register<SurfaceDeformation::SurfaceModel>("SurfaceDeformation::SurfaceModel");
    eng::TypeRegistry::Register<SurfaceDeformation::ReferenceSurface>("SurfaceDeformation::ReferenceSurface");
}

} // namespace Vanto
