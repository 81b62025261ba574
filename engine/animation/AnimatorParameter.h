#pragma once

#include <string>

namespace eng {

/// The value type of an animator parameter.
enum class AnimatorParameterType { Bool, Float, Int };

/// A parameter an animator controller declares: its name, the hash the game addresses it by, its type and the
/// value it starts with.
struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
};

/// The readable name of a parameter type ("bool", "float", "int").
inline const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Float:
        return "float";
    default:
        return "int";
    }
}

} // namespace eng
