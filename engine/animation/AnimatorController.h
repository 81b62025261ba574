#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "animation/AnimatorParameter.h"
#include "animation/AnimatorState.h"
#include "data/Asset.h"

namespace eng {

/// The shared description an animator plays: its parameters and its states. Controller files (.controller.json):
/// {"parameters": [{"name": "IsRunning", "type": "bool", "default": false}],
///  "states": [{"name": "Run", "frames": ["Sprites/run0.png", "Sprites/run1.png"], "fps": 12, "loop": true}],
///  "default": "Run"}. Without "default" the first state is where an animator starts.
class AnimatorController : public Asset {
public:
    /// Declares a parameter and returns it (the reference holds until the next AddParameter); a second parameter
    /// of the same name is refused with a warning and the first one is returned.
    AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
    /// Adds a state and returns it (the reference holds until the next AddState); a second state of the same name
    /// is refused with a warning and the first one is returned.
    AnimatorState& AddState(std::string name);

    /// Every parameter, in declared order.
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    /// Every state, in declared order.
    const std::vector<AnimatorState>& States() const { return _states; }
    /// Position of the parameter with this name hash, or -1.
    int ParameterIndex(int nameHash) const;
    /// The state with this name hash, or null.
    const AnimatorState* FindState(int nameHash) const;

    /// The state an animator starts in (the named default, else the first state, else null).
    const AnimatorState* DefaultState() const;
    /// Names the state an animator starts in; an unknown name is refused with a warning.
    void SetDefaultState(std::string_view name);

    /// Reads controller-file text; `name` is used in messages. Sprite frames load through the asset store.
    /// Throws LoadError naming the file and the place.
    static std::unique_ptr<AnimatorController> Parse(std::string_view text, const std::string& name);

private:
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    int _defaultState = -1;
};

} // namespace eng
