/*
 * Builds a small HUD from scene data and drives the UI manager through it: showing and hiding the
 * two buttons, rejecting unknown elements, and passing fades on. A call goes from the manager to a
 * button's handler, and from there to the button object, whose active flag the tests read. Fades
 * go to the handler that FadeHandler::I() also returns. Each test starts from the same state, with
 * the start button active and the next-level button inactive, and several expectations depend on
 * that.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/SceneLoader.h"
#include "input/SyntheticInput.h"
#include "input_ui/FadeHandler.h"
#include "input_ui/UIManager.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::UIELement;
using Kestrum::UIManager;

namespace {

// The game's HUD as scene data: two buttons, each with its handler on a holder object, and the fade.
constexpr const char* HudScene = R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas"},
     {"type": "Kestrum::UIManager", "fields": {
        "startButton": {"object": "HUD/Handlers", "component": "Kestrum::UIButtonHandler"},
        "nextLevelButton": {"object": "HUD/Handlers/Next"},
        "fadeHandler": {"object": "HUD/Fade"}}}],
   "children": [
     {"name": "Start", "transform": {"position": [400, 300, 0]},
      "components": [{"type": "RectTransform", "fields": {"size": [200, 80]}}, {"type": "Button"}]},
     {"name": "NextLevel", "active": false, "transform": {"position": [400, 100, 0]},
      "components": [{"type": "RectTransform", "fields": {"size": [200, 80]}}, {"type": "Button"}]},
     {"name": "Handlers",
      "components": [{"type": "Kestrum::UIButtonHandler",
                      "fields": {"uIObject": {"object": "HUD/Start"}, "button": {"object": "HUD/Start"}}}],
      "children": [{"name": "Next", "components": [{"type": "Kestrum::UIButtonHandler",
                      "fields": {"uIObject": {"object": "HUD/NextLevel"}, "button": {"object": "HUD/NextLevel"}}}]}]},
     {"name": "Fade", "components": [{"type": "RectTransform", "fields": {"stretch": true}}, {"type": "Image"},
                                     {"type": "FadeHandler", "fields": {"image": {"object": "HUD/Fade"}}}]}]}
]})";

class UIManagerTest : public eng::testing::GameTest {
protected:
    // The base fixture comes first, as the HUD is built into the active scene. A fatal failure in
    // SetUp makes GoogleTest skip the test body, so the tests use these pointers without checking
    // them again. Find also returns NextLevel, although the data makes it inactive.
    void SetUp() override {
        GameTest::SetUp();
        SceneLoader::Build(SceneManager::ActiveScene(), Json::parse(HudScene), "hud.json");
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        start = SceneManager::ActiveScene().Find("HUD/Start");
        next = SceneManager::ActiveScene().Find("HUD/NextLevel");
        ASSERT_TRUE(start && next);
    }

    UIManager* ui = nullptr;
    SceneObject* start = nullptr;
    SceneObject* next = nullptr;
};

TEST_F(UIManagerTest, SceneDataWiresTheButtonsAndTheFade) {
    // The scene data names the component for startButton and just the object for the other two, so
    // this covers both ways of writing a reference.
    ASSERT_TRUE(ui->startButton && ui->nextLevelButton && ui->fadeHandler);
    EXPECT_EQ(ui->startButton->button.Get(), start->GetComponent<Button>());
    EXPECT_EQ(ui->nextLevelButton->button.Get(), next->GetComponent<Button>());
    EXPECT_EQ(ui->fadeHandler.Get(), FadeHandler::I());

    // The click event the game manager subscribes to is the real button's: a tap on it raises it.
    int clicks = 0;
    ui->startButton->button->OnClick.Subscribe([&] { ++clicks; });
    // One frame runs before the tap, which is aimed at the position the data gives Start, and
    // three more let it come through as a click.
    Frames(1);
    SyntheticInput::Tap({400, 300});
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIManagerTest, ShowAndHideReachOnlyTheNamedElement) {
    struct Case {
        UIELement element;
        SceneObject* changes;
        SceneObject* stays;
    };
    for (const Case& c : {Case{UIELement::StartButton, start, next}, Case{UIELement::NextLevelButton, next, start}}) {
        // Read anew in each round: the first round leaves Start hidden, so the second must find it
        // still hidden, not active as in the scene data.
        bool other = c.stays->ActiveSelf();
        ui->Show(c.element);
        EXPECT_TRUE(c.changes->ActiveSelf()) << static_cast<int>(c.element);
        ui->Hide(c.element);
        EXPECT_FALSE(c.changes->ActiveSelf()) << static_cast<int>(c.element);
        EXPECT_EQ(c.stays->ActiveSelf(), other) << static_cast<int>(c.element);
    }
}

TEST_F(UIManagerTest, HideAllHidesBothWhateverTheyWere) {
    ui->startButton->Enable(true);
    ui->nextLevelButton->Enable(true);
    ui->HideAll();
    EXPECT_FALSE(start->ActiveSelf());
    EXPECT_FALSE(next->ActiveSelf());
    ui->HideAll();
    EXPECT_FALSE(start->ActiveSelf());
    EXPECT_FALSE(next->ActiveSelf());
}

TEST_F(UIManagerTest, ElementOutsideTheEnumerationIsRejectedAndNothingChanges) {
    for (int value : {2, -1, 100}) {
        auto element = static_cast<UIELement>(value);
        // Start is active and NextLevel inactive at this point, so a Show that got through would
        // be seen on next and a Hide on start.
        for (bool show : {true, false}) {
            try {
                show ? ui->Show(element) : ui->Hide(element);
                ADD_FAILURE() << "no error for " << value;
            } catch (const std::out_of_range& error) {
                std::string message = error.what();
                EXPECT_NE(message.find("uIElement"), std::string::npos) << message;
                EXPECT_NE(message.find(std::to_string(value)), std::string::npos) << message;
            }
            EXPECT_TRUE(start->ActiveSelf());
            EXPECT_FALSE(next->ActiveSelf());
        }
    }
}

TEST_F(UIManagerTest, FadesGoToTheFadeHandler) {
    // This frame sets the time step to 0.25 s. StartFadeOut takes its first step inside the call,
    // so alpha is already 0.25 / 0.5 = 0.5 when it returns, and two more frames are enough to
    // reach 1 and run the callback once.
    Frames(1, 0.25f);
    int outs = 0, ins = 0;
    ui->StartFadeOut(0.5f, [&] { ++outs; });
    EXPECT_NEAR(ui->fadeHandler->Alpha(), 0.5f, 1e-6f);
    Frames(2, 0.25f);
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(ui->fadeHandler->Alpha(), 1.0f);

    ui->StartFadeIn(0.5f);
    EXPECT_NEAR(ui->fadeHandler->Alpha(), 0.5f, 1e-6f);
    ui->StartFadeIn(0.5f, [&] { ++ins; });
    Frames(2, 0.25f);
    EXPECT_EQ(ins, 1);
    EXPECT_EQ(ui->fadeHandler->Alpha(), 0.0f);
}

// A HUD with references left unset: every call goes on without them, each missing one is named once, and a fade
// without its handler finishes at once.
TEST_F(UIManagerTest, MissingReferencesAreWarnedOnceAndLeftOut) {
    ui->startButton = {};
    ui->fadeHandler = {};
    LogCapture log;
    int faded = 0;
    EXPECT_NO_THROW({
        ui->HideAll();
        ui->Show(UIELement::StartButton);
        ui->Hide(UIELement::StartButton);
        ui->Show(UIELement::NextLevelButton);
        ui->StartFadeOut(0.5f, [&] { ++faded; });
        ui->StartFadeIn(0.5f, [&] { ++faded; });
        ui->StartFadeIn(0.5f);
    });
    // Two of the three fades carry a callback, and both have run though no frame has passed since.
    EXPECT_EQ(faded, 2);
    EXPECT_TRUE(next->ActiveSelf()) << "the button that is set still works";
    EXPECT_EQ(log.Count(LogLevel::Warning, "HUD (Kestrum::UIManager).startButton is not set"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "HUD (Kestrum::UIManager).fadeHandler is not set"), 1);
    // The two warnings counted above are the whole log, even though each missing reference was
    // needed three times.
    EXPECT_EQ(log.Records().size(), 2u);
}

} // namespace
