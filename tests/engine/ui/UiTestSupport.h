#pragma once

#include <string>

#include "core/SceneObject.h"
#include "core/Screen.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/UiModule.h"

namespace eng::testing {

/// An engine test with the UI module installed, an 800 x 600 screen and a canvas to put widgets on.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallUiModule();
        Screen::SetSize(800, 600);
        canvas = &SceneObject::Create("Canvas").AddComponent<Canvas>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetSize(1280, 720);
    }

    /// A widget whose pivot sits at `position`, under `parent` (the canvas by default).
    RectTransform& Widget(const std::string& name, Vector2 position, Vector2 size, Transform* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent ? parent : &canvas->GetTransform());
        object.GetTransform().SetPosition(Vector3(position.x, position.y, 0.0f));
        auto& rect = object.AddComponent<RectTransform>();
        rect.size = size;
        return rect;
    }

    Canvas* canvas = nullptr;
};

} // namespace eng::testing
