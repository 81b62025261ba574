#pragma once

#include "core/Behaviour.h"
#include "core/Routine.h"

/// Runs the short start-up wait of the application (0.3 s of real time).
class Bootstrap : public eng::Behaviour {
public:
    void OnStart() override { StartRoutine(StartUp()); }

    /// Whether the start-up wait has ended.
    bool Done() const { return _done; }

private:
    eng::Routine StartUp();
    bool _done = false;
};
