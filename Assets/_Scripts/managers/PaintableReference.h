#pragma once

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"

/// Scene set-up data: a paintable model and its paintable texture kept together on one object.
class PaintableReference : public eng::Behaviour {
public:
    /// The model.
    eng::Ref<eng::PaintableModel> paintableModel;
    /// Its paintable texture.
    eng::Ref<eng::PaintableTexture> paintableTexture;

    static void Reflect(eng::TypeBuilder<PaintableReference>& type);
};
