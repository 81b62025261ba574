/*
 * Registers the tint and tap-catching fields that Image and Text inherit.
 */
#include "ui/Graphic.h"

#include "data/TypeRegistry.h"

namespace eng {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace eng
