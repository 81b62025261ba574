#pragma once

// The scene manager is declared with the scenes it manages.
#include "core/Scene.h"
