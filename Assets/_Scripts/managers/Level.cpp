#include "managers/Level.h"

bool Level::Validate() const {
    return progressHandler && !referencePoints.empty();
}

void Level::Reflect(eng::TypeBuilder<Level>& type) {
    type.Field("targetModel", &Level::targetModel)
        .Field("targetTexture", &Level::targetTexture)
        .Field("progressHandler", &Level::progressHandler)
        .Field("deformableMesh", &Level::deformableMesh)
        .Field("referencePoints", &Level::referencePoints)
        .Field("playerStartPoint", &Level::playerStartPoint);
}
