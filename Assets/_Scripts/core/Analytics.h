#pragma once

#include "core/Behaviour.h"

/// Where the publisher's analytics service would be started. The engine's analytics service needs no start-up,
/// so the first frame and the start callback do nothing; the level events go to the service directly.
class Analytics : public eng::Behaviour {
public:
    /// Completion callback of a service start.
    void InitCallback() {}
};
