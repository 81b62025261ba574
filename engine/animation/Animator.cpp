/*
 * Keeps an animator's parameter values and current state, and writes the matching sprite frame to
 * the object's SpriteRenderer. Reads and changes of that state go through Bind() first, which
 * starts afresh when the controller has changed, so assigning a new one needs no further call.
 * Play() enters a state and shows its first frame at once; OnUpdate() advances the state time and
 * changes the sprite when the frame number changes. Parameters are stored and read back here, but
 * no code here switches state because of them.
 */
#include "animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "data/TypeRegistry.h"
#include "render/SpriteRenderer.h"

namespace eng {
namespace {
const std::vector<AnimatorParameter>& NoParameters() {
    static const std::vector<AnimatorParameter> none;
    return none;
}
const std::string& NoName() {
    static const std::string none;
    return none;
}
} // namespace

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("controller", &Animator::controller);
    type.Field("speed", &Animator::speed);
}

void Animator::Bind() const {
    AnimatorController* current = controller.Get();
    // Same controller as last time, or still none: values and state must survive, since this runs
    // on nearly every call.
    if (_bound.Is(current) || (!current && !_bound)) return;
    _bound = controller;
    _values.clear();
    _state = -1;
    _stateTime = 0.0f;
    // No frame has this number, so the next ShowFrame() that finds a frame writes its sprite.
    _shownFrame = -1;
    _warned.clear();
    if (!current) return;
    for (const auto& parameter : current->Parameters()) {
        Value value;
        value.b = parameter.defaultBool;
        value.f = parameter.defaultFloat;
        value.i = parameter.defaultInt;
        // Pushed in parameter order, so an index into Parameters() is also the index into _values.
        _values.push_back(value);
    }
    if (const AnimatorState* state = current->DefaultState())
        _state = static_cast<int>(state - current->States().data());
}

const std::vector<AnimatorParameter>& Animator::Parameters() const {
    Bind();
    return _bound ? _bound->Parameters() : NoParameters();
}

void Animator::WarnOnce(int hash, const std::string& message) const {
    // insert() reports whether the hash is new. Parameters and states share the set, so one hash
    // warns once per binding, whatever the cause.
    if (_warned.insert(hash).second) Log::Warning(message);
}

// Lookup for reading: a missing parameter or a wrong type gives null without a warning, and the
// getters turn that into false or zero.
const Animator::Value* Animator::Find(int nameHash, AnimatorParameterType type) const {
    Bind();
    if (!_bound) return nullptr;
    int index = _bound->ParameterIndex(nameHash);
    if (index < 0 || _bound->Parameters()[static_cast<size_t>(index)].type != type) return nullptr;
    return &_values[static_cast<size_t>(index)];
}

// Lookup for writing, which warns once where Find() stays silent. The name serves only the
// message; an empty one makes it show the hash.
Animator::Value* Animator::Slot(int nameHash, AnimatorParameterType type, std::string_view name) {
    Bind();
    if (!_bound) return nullptr;
    int index = _bound->ParameterIndex(nameHash);
    std::string label = name.empty() ? Format("with hash {0}", nameHash) : Format("'{0}'", name);
    if (index < 0) {
        WarnOnce(nameHash, Format("{0}: the animator controller '{1}' has no parameter {2}", GetSceneObject().Path(),
                                  _bound->AssetPath(), label));
        return nullptr;
    }
    const AnimatorParameter& parameter = _bound->Parameters()[static_cast<size_t>(index)];
    if (parameter.type != type) {
        WarnOnce(nameHash, Format("{0}: animator parameter '{1}' is a {2}, not a {3}", GetSceneObject().Path(),
                                  parameter.name, ParameterTypeName(parameter.type), ParameterTypeName(type)));
        return nullptr;
    }
    return &_values[static_cast<size_t>(index)];
}

void Animator::SetBool(int nameHash, bool value) {
    if (Value* slot = Slot(nameHash, AnimatorParameterType::Bool, {})) slot->b = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* slot = Slot(StringToHash(name), AnimatorParameterType::Bool, name)) slot->b = value;
}
void Animator::SetFloat(int nameHash, float value) {
    if (Value* slot = Slot(nameHash, AnimatorParameterType::Float, {})) slot->f = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* slot = Slot(StringToHash(name), AnimatorParameterType::Float, name)) slot->f = value;
}
void Animator::SetInteger(int nameHash, int value) {
    if (Value* slot = Slot(nameHash, AnimatorParameterType::Int, {})) slot->i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* slot = Slot(StringToHash(name), AnimatorParameterType::Int, name)) slot->i = value;
}

bool Animator::GetBool(int nameHash) const {
    const Value* v = Find(nameHash, AnimatorParameterType::Bool);
    return v && v->b;
}
float Animator::GetFloat(int nameHash) const {
    const Value* v = Find(nameHash, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}
int Animator::GetInteger(int nameHash) const {
    const Value* v = Find(nameHash, AnimatorParameterType::Int);
    return v ? v->i : 0;
}

void Animator::Play(std::string_view stateName) {
    Bind();
    if (!_bound) return;
    int hash = StringToHash(stateName);
    if (const AnimatorState* state = _bound->FindState(hash)) {
        Enter(*state);
        return;
    }
    WarnOnce(hash, Format("{0}: the animator controller '{1}' has no state '{2}'", GetSceneObject().Path(),
                          _bound->AssetPath(), stateName));
}

void Animator::Play(int stateHash) {
    Bind();
    if (!_bound) return;
    if (const AnimatorState* state = _bound->FindState(stateHash)) {
        Enter(*state);
        return;
    }
    WarnOnce(stateHash, Format("{0}: the animator controller '{1}' has no state with hash {2}", GetSceneObject().Path(),
                               _bound->AssetPath(), stateHash));
}

bool Animator::HasState(int stateHash) const {
    Bind();
    return _bound && _bound->FindState(stateHash) != nullptr;
}

int Animator::CurrentStateHash() const {
    Bind();
    return _bound && _state >= 0 ? _bound->States()[static_cast<size_t>(_state)].nameHash : 0;
}

const std::string& Animator::CurrentStateName() const {
    Bind();
    return _bound && _state >= 0 ? _bound->States()[static_cast<size_t>(_state)].name : NoName();
}

// The state must be an element of the bound controller's States(), because its index comes from
// pointer distance. Entering the current state again restarts it.
void Animator::Enter(const AnimatorState& state) {
    _state = static_cast<int>(&state - _bound->States().data());
    _stateTime = 0.0f;
    // Forced, because the new state's frame 0 may carry the same number as the frame shown but a
    // different sprite.
    ShowFrame(true);
}

void Animator::ShowFrame(bool force) {
    if (!_bound || _state < 0) return;
    const AnimatorState& state = _bound->States()[static_cast<size_t>(_state)];
    // A state without frames leaves the previous sprite in place.
    if (state.frames.empty()) return;
    int count = static_cast<int>(state.frames.size());
    // With 4 frames at 10 fps, a time of 0.65 gives step 6: a looping state shows frame 6 mod 4 =
    // 2, any other stays on its last frame, 3.
    double step = std::floor(static_cast<double>(_stateTime) * state.fps);
    int frame;
    // Negative times, which come from a negative speed, and NaN stay on frame 0.
    if (!(step > 0.0))
        frame = 0;
    else if (state.loop)
        frame = static_cast<int>(std::fmod(step, static_cast<double>(count)));
    else
        frame = step >= count - 1 ? count - 1 : static_cast<int>(step);
    if (frame == _shownFrame && !force) return;
    _shownFrame = frame;
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->sprite = state.frames[static_cast<size_t>(frame)];
}

void Animator::OnEnable() {
    Bind();
    // Forced, so that the sprite is written again even if the frame number is the one shown
    // before.
    ShowFrame(true);
}

void Animator::OnUpdate() {
    Bind();
    if (!_bound || _state < 0) return;
    // A huge speed is allowed, but the state time stays a finite number so the frame it picks stays a frame.
    constexpr float kMax = std::numeric_limits<float>::max();
    const float next = _stateTime + Time::DeltaTime() * speed;
    // std::clamp passes NaN on, so the time restarts at 0 in that case. An infinite sum becomes
    // the largest float of its sign.
    _stateTime = std::isnan(next) ? 0.0f : std::clamp(next, -kMax, kMax);
    ShowFrame(false);
}

} // namespace eng
