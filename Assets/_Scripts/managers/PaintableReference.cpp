/*
 * Binds the component's two references to field names through the type builder.
 */
#include "managers/PaintableReference.h"

void PaintableReference::Reflect(eng::TypeBuilder<PaintableReference>& type) {
    type.Field("paintableModel", &PaintableReference::paintableModel)
        .Field("paintableTexture", &PaintableReference::paintableTexture);
}
