#pragma once

#include <string>
#include <vector>

#include "analytics/AnalyticsService.h"
#include "analytics/MemorySink.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "data/SceneLoader.h"
#include "data/TypeRegistry.h"
#include "input_ui/FadeHandler.h"
#include "input_ui/UIManager.h"
#include "managers/GameManager.h"
#include "managers/LevelManager.h"
#include "player/Player.h"
#include "support/TempAssets.h"
#include "support/TempSettings.h"
#include "surface/ProgressHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace eng::testing {

/// A level's progress measure that reports whatever the test hands it.
class DrivenProgress : public Kestrum::ProgressHandler {
public:
    /// Raises the progress event with `progress` as the scaled value.
    void Report(float progress) { ProgressChanged(progress); }
};

/// The game scene in small, written as the game's own data files into a throw-away assets folder, with its saved
/// settings in a throw-away data folder and analytics events kept in memory: the managers, the HUD (start and
/// next-level buttons, fill bar and percent, the fade, the joystick widgets), touch input, the camera rig with
/// its two tagged methods, the player, and a catalogue of levels that each hold a plane and a sphere with mesh
/// colliders on the walkable layer (8), a start point on top of the sphere and a progress measure the test drives.
class LevelCycleScene {
public:
    /// The player's start point: on top of the sphere of radius 1 centred here.
    static inline const Vector3 SphereCenter{0, 3, 0};
    static constexpr float SphereRadius = 1.0f;
    /// Where the buttons sit on the 800 x 600 screen.
    static inline const Vector2 StartButtonAt{400, 300};
    static inline const Vector2 NextButtonAt{400, 150};

    /// Writes the files; `groups` gives the number of levels of each catalogue group.
    explicit LevelCycleScene(std::vector<int> groups = {2, 1}) {
        static const bool registered = [] {
            TypeRegistry::Register<DrivenProgress>("Test::DrivenProgress");
            return true;
        }();
        (void)registered;
        Screen::SetSize(800, 600);
        assets.Write("Meshes/ball.mesh.json", R"({"primitive": "sphere", "radius": 1, "segments": 96, "rings": 64})");
        assets.Write("Meshes/floor.mesh.json", R"({"primitive": "plane", "width": 20, "depth": 20})");
        assets.Write("Materials/skyA.json", R"({"shader": "skybox", "colors": {"_TopColor": [0, 0, 1, 1]}})");
        assets.Write("Materials/skyB.json", R"({"shader": "skybox", "colors": {"_TopColor": [1, 0, 0, 1]}})");
        std::string catalogue;
        int index = 0;
        for (size_t g = 0; g < groups.size(); ++g) {
            std::string levels;
            for (int i = 0; i < groups[g]; ++i, ++index) {
                WriteLevel("Level" + std::to_string(index));
                levels += std::string(levels.empty() ? "" : ", ") + R"({"asset": "Levels/Level)" +
                          std::to_string(index) + R"(.json"})";
            }
            catalogue += std::string(catalogue.empty() ? "" : ", ") + R"({"levels": [)" + levels +
                         R"(], "skybox": {"asset": "Materials/sky)" + std::string(g % 2 ? "B" : "A") + R"(.json"}})";
        }
        _catalogue = "[" + catalogue + "]";
    }
    ~LevelCycleScene() { Screen::SetSize(1280, 720); }

    /// Writes a level object named `name`; `levelFields` are the fields of its Level ("LEVEL" stands for the name).
    void WriteLevel(const std::string& name, const std::string& levelFields = DefaultLevelFields) {
        std::string level = R"({"objects": [{"name": "LEVEL", "components": [
              {"type": "Level", "fields": {)" +
                            levelFields + R"(}},
              {"type": "Test::DrivenProgress"}],
            "children": [
              {"name": "Floor", "layer": 8, "components": [
                 {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/floor.mesh.json"}}},
                 {"type": "MeshCollider"}]},
              {"name": "Sphere", "layer": 8, "transform": {"position": [0, 3, 0]}, "components": [
                 {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/ball.mesh.json"}}},
                 {"type": "MeshRenderer"},
                 {"type": "MeshCollider"},
                 {"type": "SurfaceDeformation::DeformableMesh"}]},
              {"name": "Start", "transform": {"position": [0, 4.05, 0]}},
              {"name": "Point", "transform": {"position": [0, 3, 0]}}]}]})";
        for (size_t at = level.find("LEVEL"); at != std::string::npos; at = level.find("LEVEL"))
            level.replace(at, 5, name);
        assets.Write("Levels/" + name + ".json", level);
    }
    static inline const std::string DefaultLevelFields =
        R"("progressHandler": {"object": "LEVEL"}, "deformableMesh": {"object": "LEVEL/Sphere"},
           "referencePoints": [{"object": "LEVEL/Point"}], "playerStartPoint": {"object": "LEVEL/Start"})";

    /// The scene file; `gameManagerFields` adds fields to the game manager.
    std::string SceneText(const std::string& gameManagerFields = {}) const {
        return R"({"objects": [
  {"name": "Managers", "components": [
     {"type": "Managers::LevelManager", "fields": {"levelGroups": )" +
               _catalogue + R"(}},
     {"type": "Managers::GameManager", "fields": {
        "player": {"object": "Player"}, "fillBar": {"object": "Canvas/Progress/Fill"},
        "percentText": {"object": "Canvas/Progress/Percent"})" +
               gameManagerFields + R"(}},
     {"type": "Kestrum::CameraManager"}]},
  {"name": "Input", "components": [
     {"type": "Kestrum::_Core::InputManager"},
     {"type": "Kestrum::Joystick", "fields": {"joystickParent": {"object": "Canvas/JoystickBase"},
                                            "joystick": {"object": "Canvas/JoystickBase/Knob"}}}]},
  {"name": "Camera", "transform": {"position": [0, 3, -8]}, "components": [
     {"type": "Camera"}, {"type": "Kestrum::_CameraSystem::CamController"}],
   "children": [
     {"name": "Start screen", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod",
                                             "fields": {"tag": "OutGame"}}]},
     {"name": "Play", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod",
                                     "fields": {"tag": "InGame"}}]}]},
  {"name": "Player", "components": [
     {"type": "Kestrum::Player", "fields": {"playerModel": {"object": "Player/Model"},
                                          "hairParticle": {"object": "Player/Hair"}}},
     {"type": "Kestrum::PlayerSurfaceDetector", "fields": {"walkableMask": [8]}},
     {"type": "Kestrum::PlayerMovement", "fields": {"speed": 1.5, "rotationSpeed": 720}},
     {"type": "Kestrum::PlayerAnimations", "fields": {"baseSpeed": 1.5}}],
   "children": [{"name": "Model"},
                {"name": "Hair", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]},
  {"name": "Canvas", "components": [
     {"type": "Canvas"},
     {"type": "Kestrum::UIManager", "fields": {
        "startButton": {"object": "Canvas/Start"}, "nextLevelButton": {"object": "Canvas/Next"},
        "fadeHandler": {"object": "Canvas/Fade"}}}],
   "children": [
     {"name": "Progress", "children": [
        {"name": "Fill", "transform": {"position": [100, 550, 0]}, "components": [
           {"type": "RectTransform", "fields": {"size": [600, 20], "pivot": [0, 0]}},
           {"type": "Image", "fields": {"type": "Filled"}}]},
        {"name": "Percent", "transform": {"position": [720, 550, 0]}, "components": [
           {"type": "RectTransform", "fields": {"size": [80, 20]}}, {"type": "Text"}]}]},
     {"name": "JoystickBase", "active": false, "components": [{"type": "RectTransform", "fields": {"size": [100, 100]}}],
      "children": [{"name": "Knob", "components": [{"type": "RectTransform", "fields": {"size": [40, 40]}}]}]},
     {"name": "Start", "transform": {"position": [400, 300, 0]}, "components": [
        {"type": "RectTransform", "fields": {"size": [200, 80]}}, {"type": "Image"}, {"type": "Button"},
        {"type": "Kestrum::UIButtonHandler", "fields": {"uIObject": {"object": "Canvas/Start"},
                                                     "button": {"object": "Canvas/Start"}}}]},
     {"name": "Next", "transform": {"position": [400, 150, 0]}, "components": [
        {"type": "RectTransform", "fields": {"size": [200, 80]}}, {"type": "Image"}, {"type": "Button"},
        {"type": "Kestrum::UIButtonHandler", "fields": {"uIObject": {"object": "Canvas/Next"},
                                                     "button": {"object": "Canvas/Next"}}}]},
     {"name": "Fade", "components": [
        {"type": "RectTransform", "fields": {"stretch": true}},
        {"type": "Image", "fields": {"color": [0, 0, 0, 0]}},
        {"type": "FadeHandler", "fields": {"image": {"object": "Canvas/Fade"}}}]}]}
]})";
    }

    /// Writes the scene file and loads it as the active scene, as the game does at start-up; analytics events go
    /// to memory from here on.
    bool Load(const std::string& gameManagerFields = {}) { return LoadText(SceneText(gameManagerFields)); }
    /// The same with a scene text of the test's own.
    bool LoadText(const std::string& text) {
        // Made here, not with the scene: an engine reset drops the sink.
        _analytics = &AnalyticsService::UseSink<MemorySink>();
        // The data module's reader, whatever loader an earlier test left installed.
        SceneLoader::InstallSceneReader();
        return SceneManager::LoadSceneFileNow(assets.Write("Scenes/Game.json", text));
    }

    static SceneObject* Find(std::string_view path) { return SceneManager::ActiveScene().Find(path); }
    static Managers::GameManager& Game() { return *Managers::GameManager::Instance(); }
    static Managers::LevelManager& Catalogue() { return *Managers::LevelManager::Instance(); }
    static Kestrum::Player& ThePlayer() { return *Find("Player")->GetComponent<Kestrum::Player>(); }
    static SceneObject& StartButton() { return *Find("Canvas/Start"); }
    static SceneObject& NextButton() { return *Find("Canvas/Next"); }
    static SceneObject& FillContainer() { return *Find("Canvas/Progress"); }
    static Image& FillBar() { return *Find("Canvas/Progress/Fill")->GetComponent<Image>(); }
    static Text& Percent() { return *Find("Canvas/Progress/Percent")->GetComponent<Text>(); }
    static float FadeAlpha() { return FadeHandler::I()->Alpha(); }
    /// The progress measure of the level being played.
    static DrivenProgress& Progress() {
        return static_cast<DrivenProgress&>(*Catalogue().CurrentLevel()->GetComponent<Level>()->progressHandler);
    }
    /// The catalogue's level copies that are in the scene (pending destructions included).
    static std::vector<SceneObject*> LevelCopies() {
        std::vector<SceneObject*> copies;
        for (Transform* root : SceneManager::ActiveScene().Roots())
            if (root->GetSceneObject().GetComponent<Level>() && !root->GetSceneObject().IsDestroyPending())
                copies.push_back(&root->GetSceneObject());
        return copies;
    }
    const std::vector<AnalyticsEvent>& Analytics() const { return _analytics->Events(); }

    TempAssets assets;
    TempSettings settings;

private:
    std::string _catalogue;
    MemorySink* _analytics = nullptr;
};

} // namespace eng::testing
