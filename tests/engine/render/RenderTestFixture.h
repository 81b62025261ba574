#pragma once

#include "render/RenderModule.h"
#include "support/EngineFixture.h"

namespace eng::testing {

/// An engine test with the render module installed.
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        InstallRenderModule();
        EngineTest::SetUp();
    }
};

} // namespace eng::testing
