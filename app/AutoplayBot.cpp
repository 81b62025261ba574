#include "AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "core/Transform.h"
#include "game_state/GameStateControl.h"
#include "input/SyntheticInput.h"
#include "input_ui/FadeHandler.h"
#include "input_ui/UIButtonHandler.h"
#include "input_ui/UIManager.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "math/MathF.h"
#include "player/Player.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/Texture2D.h"
#include "surface/DeformableMesh.h"
#include "surface/PaintProgressHandler.h"
#include "surface/ShapeReveal.h"
#include "ui/RectTransform.h"

namespace app {

using eng::Vector2;
using eng::Vector3;

namespace {

// A person needs a moment to see a button before pressing it.
constexpr float ReactionSeconds = 0.35f;
// How far the finger leaves the joystick's centre: beyond its rim, so the input is at full length.
constexpr float FingerReach = 70.0f;

eng::SceneObject* Shown(const eng::Ref<Kestrum::UIButtonHandler>& handler) {
    if (!handler || !handler->uIObject) return nullptr;
    eng::SceneObject* object = handler->uIObject.Get();
    return object->ActiveInHierarchy() ? object : nullptr;
}

bool ScreenClear() {
    const FadeHandler* fade = FadeHandler::I();
    return !fade || fade->Alpha() < 0.02f;
}

} // namespace

Vector2 AutoplayBot::CentreOf(eng::SceneObject& widget) {
    if (auto* rect = widget.GetComponent<eng::RectTransform>()) {
        const eng::Rect r = rect->ScreenRect();
        return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    const Vector3 p = widget.GetTransform().Position();
    return Vector2(p.x, p.y);
}

eng::SceneObject* AutoplayBot::StartButton() {
    Kestrum::UIManager* ui = Kestrum::UIManager::Instance();
    return ui ? Shown(ui->startButton) : nullptr;
}

bool AutoplayBot::RevealRunning() {
    const auto* reveal = eng::SceneManager::FindFirstObjectOfType<Kestrum::ShapeReveal>();
    return reveal && reveal->Running();
}

eng::SceneObject* AutoplayBot::NextButton() {
    Kestrum::UIManager* ui = Kestrum::UIManager::Instance();
    return ui ? Shown(ui->nextLevelButton) : nullptr;
}

void AutoplayBot::LiftFinger() {
    if (_finger >= 0) eng::SyntheticInput::FingerUp(_finger);
    _finger = -1;
}

void AutoplayBot::StartARunnerScene(float dt) {
    // Scenes of the framework's runner kit start on a tap anywhere; the bot gives one, once the scene has settled,
    // and leaves the rest (and the replay button) to the person watching.
    auto* state = Kestrum::_GameStateControl::GameStateControl::I();
    if (!state || state->isStartInputPressed || state->isPlayerFailed) {
        _wait = 0.0f;
        return;
    }
    _wait += dt;
    if (_wait < ReactionSeconds) return;
    eng::SyntheticInput::Tap({eng::Screen::Width() / 2.0f, eng::Screen::Height() / 3.0f});
    _wait = -1.0f; // a tap that did not take is tried again a little later
}

void AutoplayBot::BeforeFrame(float dt) {
    Managers::GameManager* game = Managers::GameManager::Instance();
    Kestrum::UIManager* ui = Kestrum::UIManager::Instance();
    Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
    if (!game || !ui) {
        StartARunnerScene(dt);
        return;
    }
    eng::SceneObject* start = StartButton();
    eng::SceneObject* next = NextButton();

    switch (_phase) {
    case Phase::WaitForStart:
        _playSeconds = 0.0f;
        if (!start || !ScreenClear() || game->IsSwapping()) {
            _wait = 0.0f;
            return;
        }
        _wait += dt;
        if (_wait < ReactionSeconds) return;
        eng::SyntheticInput::Tap(CentreOf(*start));
        _phase = Phase::Starting;
        _wait = 0.0f;
        return;

    case Phase::Starting:
        _wait += dt;
        if (start) {
            // A tap that did not take (the button moved, or a frame was dropped) is tried again.
            if (_wait > 1.0f) _phase = Phase::WaitForStart;
            return;
        }
        _phase = Phase::Playing;
        _level = catalogue ? catalogue->CurrentLevel() : nullptr;
        _circling = false;
        _haveGoal = false;
        _todoListed = false;
        _strokeTime = 0.0f;
        _strokes = 0;
        _strokeDirection = Vector3();
        _offRegion = 0.0f;
        _heading = 0.0f;
        _speed = 0.0f;
        _radius = 1.5f;
        if (Kestrum::Player* player = game->Player()) _start = _previous = player->GetTransform().Position();
        if (_level)
            if (auto* level = _level->GetComponent<Level>(); level && level->deformableMesh)
                if (auto* renderer = level->deformableMesh->GetSceneObject().GetComponent<eng::MeshRenderer>()) {
                    const Vector3 e = renderer->WorldBounds().extents;
                    _radius = std::max(0.5f, (e.x + e.y + e.z) / 3.0f);
                }
        _aim = 0.3f / _radius;
        _aimStep = 1.0f;
        _fingerHome =
            Vector2(0.5f * static_cast<float>(eng::Screen::Width()), 0.4f * static_cast<float>(eng::Screen::Height()));
        _finger = eng::SyntheticInput::FingerDown(_fingerHome);
        return;

    case Phase::Playing:
        _playSeconds += dt;
        if (next) {
            LiftFinger();
            _phase = Phase::Finishing;
            _wait = 0.0f;
            return;
        }
        if (_style == Style::Strokes)
            Stroke(dt);
        else
            Steer(dt);
        return;

    case Phase::Finishing:
        _wait += dt;
        if (!next) {
            // The button went away without a tap of ours (a developer key swapped the level): start again.
            if (!game->IsSwapping()) _phase = Phase::WaitForStart;
            return;
        }
        // A person watches the finished model fill in before tapping on.
        if (_wait < ReactionSeconds || RevealRunning()) return;
        eng::SyntheticInput::Tap(CentreOf(*next));
        _phase = Phase::Swapping;
        _wait = 0.0f;
        return;

    case Phase::Swapping:
        _wait += dt;
        if (next && _wait > 1.0f && !game->IsSwapping()) {
            _phase = Phase::Finishing; // the tap did not take
            _wait = 0.0f;
            return;
        }
        // Done when the next level's start screen is up and the fade has cleared.
        if (start && catalogue && catalogue->CurrentLevel() != _level && !game->IsSwapping() && ScreenClear()) {
            ++_completed;
            _phase = Phase::WaitForStart;
            _wait = 0.0f;
        }
        return;
    }
}

bool AutoplayBot::ListGoals() {
    _todo.clear();
    _todoAt.clear();
    _todoListed = true;
    _todoListedAt = _playSeconds;
    _paintAll = true;
    const Level* level = _level ? _level->GetComponent<Level>() : nullptr;
    const SurfaceDeformation::DeformableMesh* deformable = level ? level->deformableMesh.Get() : nullptr;
    _todoMesh = deformable;
    if (!deformable || !deformable->Mesh()) return false;
    const eng::Transform& t = deformable->GetTransform();
    const auto& verts = deformable->Verts();
    _todoVerts = verts.data();
    _todoPose = t.PoseVersion();
    _todoMoved = deformable->DeformedCount();
    auto keep = [&](size_t i) {
        _todo.push_back(static_cast<uint32_t>(i));
        _todoAt.push_back(t.TransformPoint(verts[i]));
    };
    if (level->IsPaintLevel()) {
        const auto* paint = dynamic_cast<const Kestrum::PaintProgressHandler*>(level->progressHandler.Get());
        const eng::Texture2D* marks = paint ? paint->comparisonTexture.Get() : nullptr;
        const eng::Texture* painted = paint ? paint->CTexture() : nullptr;
        const auto& uvs = deformable->Mesh()->UVs();
        if (!marks || !painted || uvs.size() != verts.size()) return false;
        for (size_t i = 0; i < verts.size(); ++i)
            if (marks->Sample(uvs[i]).a >= 0.7f) keep(i);
    } else {
        for (size_t i = 0; i < verts.size(); ++i)
            keep(i);
    }
    return true;
}

bool AutoplayBot::FindGoal(Vector3 from, Vector3& goal) {
    const Level* level = _level ? _level->GetComponent<Level>() : nullptr;
    const SurfaceDeformation::DeformableMesh* deformable = level ? level->deformableMesh.Get() : nullptr;
    if (!deformable || !deformable->Mesh()) return false;
    // Another mesh, a mesh made again (its moved count went down), or a moved model: the list is made afresh.
    const bool stale = !_todoListed || _todoMesh != deformable || _todoVerts != deformable->Verts().data() ||
                       _todoPose != deformable->GetTransform().PoseVersion() ||
                       deformable->DeformedCount() < _todoMoved;
    if (stale || (_todo.empty() && _playSeconds - _todoListedAt >= 1.0f))
        if (!ListGoals()) return false;
    _todoMoved = deformable->DeformedCount();

    // One pass drops what is done and keeps the nearest of the rest (the first of equals, in mesh order).
    float best = INFINITY;
    size_t kept = 0;
    auto consider = [&](size_t n) {
        const Vector3 w = _todoAt[n];
        _todo[kept] = _todo[n];
        _todoAt[kept] = w;
        ++kept;
        const float d = (w - from).SqrMagnitude();
        if (d < best) {
            best = d;
            goal = w;
        }
    };
    if (level->IsPaintLevel()) {
        const auto* paint = dynamic_cast<const Kestrum::PaintProgressHandler*>(level->progressHandler.Get());
        const eng::Texture* painted = paint ? paint->CTexture() : nullptr;
        const auto& uvs = deformable->Mesh()->UVs();
        if (!painted || uvs.size() != deformable->Verts().size()) return false;
        // A vertex whose texels were not painted since the last look is still not done.
        bool some = false;
        if (!_paintAll && _paintSeen == painted && _paintTexels.Fits(*deformable->Mesh(), *painted))
            some = _paintTexels.ChangedSince(*painted, _paintVersion, _paintChanged);
        else if (!_paintTexels.Fits(*deformable->Mesh(), *painted))
            _paintTexels.Build(*deformable->Mesh(), *painted);
        _paintSeen = painted;
        _paintVersion = painted->Version();
        _paintAll = false;
        if (some) {
            _paintChangedAt.resize(uvs.size(), 0u);
            if (++_paintStamp == 0) {
                std::fill(_paintChangedAt.begin(), _paintChangedAt.end(), 0u);
                _paintStamp = 1;
            }
            for (uint32_t v : _paintChanged)
                _paintChangedAt[v] = _paintStamp;
        }
        for (size_t n = 0; n < _todo.size(); ++n) {
            const uint32_t i = _todo[n];
            if ((some && _paintChangedAt[i] != _paintStamp) || painted->Sample(uvs[i]).a <= 0.5f) consider(n);
        }
    } else {
        const auto moved = deformable->DeformedVerts();
        for (size_t n = 0; n < _todo.size(); ++n)
            if (!moved[_todo[n]]) consider(n);
    }
    _todo.resize(kept);
    _todoAt.resize(kept);
    return std::isfinite(best);
}

bool AutoplayBot::OnRegion(Vector3 at) const {
    const Level* level = _level ? _level->GetComponent<Level>() : nullptr;
    const auto* paint =
        level ? dynamic_cast<const Kestrum::PaintProgressHandler*>(level->progressHandler.Get()) : nullptr;
    const SurfaceDeformation::DeformableMesh* deformable = level ? level->deformableMesh.Get() : nullptr;
    const eng::Texture2D* marks = paint ? paint->comparisonTexture.Get() : nullptr;
    if (!marks || !deformable || !deformable->Mesh()) return true;
    const auto& verts = deformable->Verts();
    const auto& uvs = deformable->Mesh()->UVs();
    if (uvs.size() != verts.size()) return true;
    const Vector3 local = deformable->GetTransform().InverseTransformPoint(at);
    size_t nearest = 0;
    float best = INFINITY;
    for (size_t i = 0; i < verts.size(); ++i)
        if (const float d = (verts[i] - local).SqrMagnitude(); d < best) {
            best = d;
            nearest = i;
        }
    return marks->Sample(uvs[nearest]).a >= 0.7f;
}

float AutoplayBot::Bearing(const Kestrum::Player& player, Vector3 goal) const {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return 0.0f;
    const Vector3 p = player.GetTransform().Position(), up = player.GetTransform().Up();
    Vector3 want = goal - p, forward = camera->GetTransform().Forward();
    want = want - up * Vector3::Dot(want, up);
    forward = forward - up * Vector3::Dot(forward, up);
    if (want.SqrMagnitude() < 1e-8f || forward.SqrMagnitude() < 1e-8f) return 0.0f;
    forward = forward.Normalized();
    const Vector3 right = Vector3::Cross(up, forward).Normalized();
    return std::atan2(Vector3::Dot(want, right), Vector3::Dot(want, forward));
}

void AutoplayBot::Stroke(float dt) {
    Kestrum::Player* player = Managers::GameManager::Instance()->Player();
    if (!player || _finger < 0 || dt <= 0.0f) return;
    // A straight stroke over the surface for 1.1 s, or until the character has left the picture to paint; then a
    // turn toward the nearest part still to do, as a person who sees it would, and the next stroke that way.
    constexpr float StrokeSeconds = 1.1f;
    const Vector3 p = player->GetTransform().Position(), up = player->GetTransform().Up();
    _strokeTime += dt;
    _offRegion = OnRegion(p) ? 0.0f : _offRegion + dt;
    Vector3 along = _strokeDirection - up * Vector3::Dot(_strokeDirection, up);
    if (_strokeTime > StrokeSeconds || _offRegion > 0.1f || along.SqrMagnitude() < 1e-6f) {
        Vector3 goal;
        if (FindGoal(p, goal)) along = (goal - p) - up * Vector3::Dot(goal - p, up);
        _strokeTime = 0.0f;
        _offRegion = 0.0f;
        ++_strokes;
    }
    if (along.SqrMagnitude() < 1e-6f) along = player->GetTransform().Forward();
    // Carried along the surface, the stroke's direction stays straight ahead as the surface curves.
    _strokeDirection = along.Normalized();
    const float h = Bearing(*player, p + _strokeDirection);
    eng::SyntheticInput::FingerMove(_finger, _fingerHome + Vector2(std::sin(h), std::cos(h)) * FingerReach);
}

void AutoplayBot::Steer(float dt) {
    Kestrum::Player* player = Managers::GameManager::Instance()->Player();
    if (!player || _finger < 0 || dt <= 0.0f) return;
    const Vector3 p = player->GetTransform().Position();
    const float step = (p - _previous).Magnitude();
    _previous = p;
    _speed += (step / dt - _speed) * std::min(1.0f, 8.0f * dt);

    // After the first loop: straight for the nearest part still to do. The joystick's up is the camera's forward
    // laid onto the surface, its right the camera's right.
    _goalAge += dt;
    if (_circling && _aim > 1.2f / _radius) {
        if (!_haveGoal || _goalAge > 0.3f || (_goal - p).Magnitude() < 0.15f) {
            _haveGoal = FindGoal(p, _goal);
            _goalAge = 0.0f;
        }
        const eng::Camera* camera = eng::Camera::Main();
        if (_haveGoal && camera) {
            const Vector3 up = player->GetTransform().Up();
            Vector3 want = _goal - p, forward = camera->GetTransform().Forward();
            want = want - up * Vector3::Dot(want, up);
            forward = forward - up * Vector3::Dot(forward, up);
            if (want.SqrMagnitude() > 1e-8f && forward.SqrMagnitude() > 1e-8f) {
                forward = forward.Normalized();
                const Vector3 right = Vector3::Cross(up, forward).Normalized();
                const float h = std::atan2(Vector3::Dot(want, right), Vector3::Dot(want, forward));
                eng::SyntheticInput::FingerMove(_finger, _fingerHome + Vector2(std::sin(h), std::cos(h)) * FingerReach);
                return;
            }
        }
    }

    // The angle round the start point, measured over the model as if it were a ball of radius _radius.
    const float chord = std::min(1.0f, (p - _start).Magnitude() / (2.0f * _radius));
    const float angle = 2.0f * std::asin(chord);
    const float low = 0.3f / _radius, high = eng::math::Pi - low;
    if (!_circling) {
        // Straight ahead to the first loop, then a right turn puts the start point on the right hand.
        if (angle >= low) {
            _circling = true;
            _heading += 90.0f;
        }
    } else {
        // The loop grows by one spacing per turn; at the far side of the model it shrinks back the same way.
        const float around = 2.0f * eng::math::Pi * _radius * std::max(0.15f, std::sin(_aim));
        _aim += _aimStep * (LoopSpacing / _radius) * (_speed * dt) / around;
        if (_aim > high || _aim < low) {
            _aimStep = -_aimStep;
            _aim = std::clamp(_aim, low, high);
        }
        // Curvature of the loop aimed at, plus a pull back onto it when the character is off it.
        float curvature = 1.0f / (std::tan(_aim) * _radius) + 3.0f * (angle - _aim) / _radius;
        curvature = std::clamp(curvature, -4.0f, 4.0f);
        _heading += curvature * _speed * dt * eng::math::Rad2Deg;
    }
    _heading = std::fmod(_heading, 360.0f);
    const float h = _heading * eng::math::Deg2Rad;
    eng::SyntheticInput::FingerMove(_finger, _fingerHome + Vector2(std::sin(h), std::cos(h)) * FingerReach);
}

} // namespace app
