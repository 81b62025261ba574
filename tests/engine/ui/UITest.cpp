/*
 * Checks which widgets UI::Draw queues, in what order, and that the queue reaches the render
 * backend as the frame's overlay. Panels share one place and size by default, so their colours
 * tell them apart. The order and visibility tests call UI::Draw directly, while the overlay test
 * runs a whole frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "render/Draw2D.h"
#include "render/RenderBackend.h"
#include "render/RenderFrame.h"
#include "render/Renderer.h"
#include "ui/Image.h"
#include "ui/UI.h"

namespace eng {
namespace {

/// Keeps the overlay of every frame it is asked to draw.
class OverlayRecorder : public RenderBackend {
public:
    explicit OverlayRecorder(std::vector<Quad2D>& out) : _out(out) {}
    // Each call replaces the previous overlay, so after several frames only the last one remains.
    void Draw(const RenderFrame& frame) override { _out = frame.overlay; }

private:
    // Refers to the test's own vector, which must outlive the recorder; the result stays readable
    // after the renderer has let the backend go.
    std::vector<Quad2D>& _out;
};

class UITest : public testing::UiTest {
protected:
    Image& Panel(const std::string& name, Color color, Transform* parent = nullptr) {
        auto& image = Widget(name, {400, 300}, {10, 10}, parent).GetSceneObject().AddComponent<Image>();
        image.color = color;
        return image;
    }
    static std::vector<Color> Colors() {
        std::vector<Color> colors;
        for (const auto& q : Draw2D::Pending())
            colors.push_back(q.color);
        return colors;
    }
};

TEST_F(UITest, WidgetsDrawDepthFirstAndCanvasesBySortOrder) {
    Image& parent = Panel("Parent", Color::Red());
    Panel("Child", Color::Green(), &parent.GetTransform());
    Panel("Sibling", Color::Blue());
    auto& overlay = SceneObject::Create("Overlay").AddComponent<Canvas>();
    overlay.sortOrder = 5;
    Panel("Fade", Color::Black(), &overlay.GetTransform());
    // Created last but drawn first, since -1 sorts before the fixture's canvas, which in turn
    // comes before the 5 of the overlay canvas.
    auto& back = SceneObject::Create("Back").AddComponent<Canvas>();
    back.sortOrder = -1;
    Panel("Backdrop", Color::Gray(), &back.GetTransform());
    Image& hidden = Panel("Hidden", Color::Yellow());
    // Yellow is left out through its inactive object, cyan below through its disabled component;
    // neither may appear in the list.
    hidden.GetSceneObject().SetActive(false);
    Image& off = Panel("Off", Color::Cyan());
    off.SetEnabled(false);

    UI::Draw();
    EXPECT_EQ(Colors(),
              (std::vector<Color>{Color::Gray(), Color::Red(), Color::Green(), Color::Blue(), Color::Black()}));
    Draw2D::Clear();
}

TEST_F(UITest, OverlayReachesTheFrameTheBackendDraws) {
    std::vector<Quad2D> drawn;
    Renderer::SetBackend(std::make_unique<OverlayRecorder>(drawn));
    Panel("Bar", Color::Magenta());
    Frames(1);
    Renderer::SetBackend(nullptr);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].color, Color::Magenta());
    // A 10 x 10 panel centred on (400, 300) starts at 400 - 5 = 395 and 300 - 5 = 295.
    EXPECT_EQ(drawn[0].rect, Rect(395, 295, 10, 10));
}

TEST_F(UITest, DisabledCanvasDrawsNothing) {
    Panel("Bar", Color::Magenta());
    canvas->SetEnabled(false);
    UI::Draw();
    EXPECT_TRUE(Draw2D::Pending().empty());
}

} // namespace
} // namespace eng
