#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "animation/AnimatorController.h"
#include "core/Behaviour.h"
#include "core/Object.h"

namespace eng {

template <class T>
class TypeBuilder;

/// Plays an animator controller on its scene object: holds the values of the controller's parameters, addressed by
/// the hash of their name, and the current state; a state with sprite frames shows them on the object's sprite
/// renderer. Without a controller every operation does nothing (and reads give defaults), so objects set up
/// without animation work as they are.
class Animator : public Behaviour {
public:
    /// The controller to play (editor-set as {"asset": "Animation/x.controller.json"}). Assigning another one starts
    /// it afresh: parameters at their defaults, in its default state.
    Ref<AnimatorController> controller;
    /// Playback speed of the sprite frames (1 = the states' own frame rates).
    float speed = 1.0f;

    /// The stable 32-bit identifier of a parameter or state name (FNV-1a of its bytes); equal names give equal
    /// identifiers in every run.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    /// Whether a live controller is assigned.
    bool HasController() const { return static_cast<bool>(controller); }
    /// The controller's parameters, to search by name (none without a controller).
    const std::vector<AnimatorParameter>& Parameters() const;
    /// Number of parameters.
    int ParameterCount() const { return static_cast<int>(Parameters().size()); }

    /// Sets a parameter. A parameter the controller does not have, or of another type, is reported with one
    /// warning per name and otherwise ignored.
    void SetBool(int nameHash, bool value);
    void SetBool(std::string_view name, bool value);
    void SetFloat(int nameHash, float value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(int nameHash, int value);
    void SetInteger(std::string_view name, int value);
    /// Reads a parameter (false / 0 when it is missing or there is no controller).
    bool GetBool(int nameHash) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    float GetFloat(int nameHash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(int nameHash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    /// Switches to a state and plays it from its start (also when it is the current one). An unknown state is
    /// reported with one warning per name and leaves the current state as it is.
    void Play(std::string_view stateName);
    void Play(int stateHash);
    /// Whether the controller has a state of this name hash.
    bool HasState(int stateHash) const;
    /// The current state's name hash (0 without a state).
    int CurrentStateHash() const;
    /// The current state's name (empty without a state).
    const std::string& CurrentStateName() const;
    /// Seconds the current state has played (scaled by `speed`).
    float StateTime() const { return _stateTime; }

    void OnEnable() override;
    void OnUpdate() override;

    static void Reflect(TypeBuilder<Animator>& type);

private:
    struct Value {
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };

    // Follows the controller field: the loader and game code assign it directly.
    void Bind() const;
    Value* Slot(int nameHash, AnimatorParameterType type, std::string_view name);
    const Value* Find(int nameHash, AnimatorParameterType type) const;
    void WarnOnce(int hash, const std::string& message) const;
    void Enter(const AnimatorState& state);
    void ShowFrame(bool force);

    mutable Ref<AnimatorController> _bound;
    mutable std::vector<Value> _values;
    mutable int _state = -1;
    mutable float _stateTime = 0.0f;
    mutable int _shownFrame = -1;
    mutable std::unordered_set<int> _warned;
};

} // namespace eng
