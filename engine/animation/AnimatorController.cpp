/*
 * Builds an animator controller from JSON text and looks up its parameters and states by name
 * hash. Parse walks the top-level keys and hands each array element to ReadParameter or ReadState,
 * which check it and add it through AddParameter or AddState. Names are compared by their
 * Animator::StringToHash value alone, so two names with equal hashes count as one. Bad content in
 * a file ends the parse with an error, while the same mistakes made through the public methods log
 * a warning and carry on.
 */
#include "animation/AnimatorController.h"

#include <cstdint>

#include "animation/Animator.h"
#include "core/Log.h"
#include "data/AssetStore.h"
#include "data/DataFile.h"

namespace eng {
namespace {

// Marked [[noreturn]] so that callers need nothing after it: ReadParameter's last type branch
// leaves `type` unset and relies on control not coming back.
[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& message) {
    DataFile(file).Fail(place, message);
}

// The file readers refuse an empty name here; AddParameter and AddState would accept one.
std::string ReadName(const Json& j, const std::string& file, const std::string& place) {
    if (!j.is_string() || j.get<std::string>().empty()) Fail(file, place, "expected a non-empty name");
    return j.get<std::string>();
}

void ReadParameter(AnimatorController& controller, const Json& j, const std::string& file, const std::string& place) {
    if (!j.is_object()) Fail(file, place, "expected a parameter object {\"name\", \"type\"}");
    if (!j.contains("name")) Fail(file, place, "a parameter needs a \"name\"");
    if (!j.contains("type")) Fail(file, place, "a parameter needs a \"type\" (bool, float or int)");
    std::string name = ReadName(j["name"], file, place + ".name");
    const Json& typeJson = j["type"];
    std::string typeName = typeJson.is_string() ? typeJson.get<std::string>() : "";
    AnimatorParameterType type;
    if (typeName == "bool")
        type = AnimatorParameterType::Bool;
    else if (typeName == "float")
        type = AnimatorParameterType::Float;
    else if (typeName == "int")
        type = AnimatorParameterType::Int;
    else
        Fail(file, place + ".type", "expected \"bool\", \"float\" or \"int\"");
    // Checked before AddParameter, because that method would only warn and return the first
    // parameter, whose default the loop below would then overwrite.
    if (controller.ParameterIndex(Animator::StringToHash(name)) >= 0)
        Fail(file, place + ".name", "a parameter named '" + name + "' is already declared");

    // The type is settled before this loop, so "default" is read correctly wherever it stands in
    // the object. The reference holds because nothing else is added to the controller while it is
    // in use.
    AnimatorParameter& parameter = controller.AddParameter(name, type);
    for (const auto& [key, value] : j.items()) {
        if (key == "name" || key == "type" || DataFile::IsComment(key)) continue;
        if (key != "default") Fail(file, place + "." + key, "unknown key");
        DataFile reader(file);
        if (type == AnimatorParameterType::Bool)
            parameter.defaultBool = reader.Read<bool>(value, place + ".default");
        else if (type == AnimatorParameterType::Float)
            parameter.defaultFloat = reader.Read<float>(value, place + ".default");
        else
            parameter.defaultInt = reader.Read<int>(value, place + ".default");
    }
}

void ReadState(AnimatorController& controller, const Json& j, const std::string& file, const std::string& place) {
    if (!j.is_object()) Fail(file, place, "expected a state object {\"name\", ...}");
    if (!j.contains("name")) Fail(file, place, "a state needs a \"name\"");
    std::string name = ReadName(j["name"], file, place + ".name");
    if (controller.FindState(Animator::StringToHash(name)))
        Fail(file, place + ".name", "a state named '" + name + "' is already declared");

    // Collected in a local state, so the controller gains nothing until every key has been read
    // and checked.
    AnimatorState state;
    for (const auto& [key, value] : j.items()) {
        if (key == "name" || DataFile::IsComment(key)) continue;
        if (key == "fps") {
            state.fps = DataFile(file).Read<float>(value, place + ".fps");
            // The negated comparison refuses NaN along with zero and negative rates; testing `fps
            // <= 0` would let NaN through.
            if (!(state.fps > 0.0f)) Fail(file, place + ".fps", "the frame rate must be above 0");
        } else if (key == "loop") {
            if (!value.is_boolean()) Fail(file, place + ".loop", "expected true or false");
            state.loop = value.get<bool>();
        } else if (key == "frames") {
            if (!value.is_array()) Fail(file, place + ".frames", "expected an array of sprite paths");
            for (size_t i = 0; i < value.size(); ++i) {
                // Points a message at one element: the third frame of the first state is
                // "states[0].frames[2]".
                std::string at = place + ".frames[" + std::to_string(i) + "]";
                if (!value[i].is_string()) Fail(file, at, "expected a sprite path");
                // A LoadError from the store is raised again through Fail, so the message names
                // the controller file and the frame as well as the cause.
                try {
                    state.frames.emplace_back(AssetStore::Load<Sprite>(value[i].get<std::string>()));
                } catch (const LoadError& e) {
                    Fail(file, at, e.what());
                }
            }
        } else {
            Fail(file, place + "." + key, "unknown key");
        }
    }
    // AddState fills in the name and hash; the other fields are carried over one by one, so a
    // field newly read into `state` has to be copied here too.
    AnimatorState& added = controller.AddState(name);
    added.frames = std::move(state.frames);
    added.fps = state.fps;
    added.loop = state.loop;
}

} // namespace

AnimatorParameter& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    // Taken now because `name` is moved away below.
    int hash = Animator::StringToHash(name);
    // A repeat returns the parameter as first declared, keeping its type even when `type` differs.
    if (int index = ParameterIndex(hash); index >= 0) {
        Log::Warning(Format("Animator controller '{0}': parameter '{1}' is already declared", AssetPath(), name));
        return _parameters[static_cast<size_t>(index)];
    }
    AnimatorParameter parameter;
    parameter.name = std::move(name);
    parameter.nameHash = hash;
    parameter.type = type;
    _parameters.push_back(std::move(parameter));
    return _parameters.back();
}

AnimatorState& AnimatorController::AddState(std::string name) {
    int hash = Animator::StringToHash(name);
    for (auto& state : _states)
        if (state.nameHash == hash) {
            Log::Warning(Format("Animator controller '{0}': state '{1}' is already declared", AssetPath(), name));
            return state;
        }
    AnimatorState state;
    state.name = std::move(name);
    state.nameHash = hash;
    _states.push_back(std::move(state));
    return _states.back();
}

// Parameters are only ever appended, so an index once returned goes on meaning the same parameter.
int AnimatorController::ParameterIndex(int nameHash) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the state vector, so a later AddState may leave it dangling.
const AnimatorState* AnimatorController::FindState(int nameHash) const {
    for (const auto& state : _states)
        if (state.nameHash == nameHash) return &state;
    return nullptr;
}

// The initial -1 fails the range test and gives the first state; with three states and
// _defaultState 2, the third is returned.
const AnimatorState* AnimatorController::DefaultState() const {
    if (_defaultState >= 0 && _defaultState < static_cast<int>(_states.size()))
        return &_states[static_cast<size_t>(_defaultState)];
    return _states.empty() ? nullptr : &_states.front();
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int hash = Animator::StringToHash(name);
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].nameHash == hash) {
            // Kept as an index, not a pointer, because adding states may move the vector's
            // elements.
            _defaultState = static_cast<int>(i);
            return;
        }
    // Reached only without a match; the earlier choice stays in force.
    Log::Warning(Format("Animator controller '{0}': no state '{1}' to start in", AssetPath(), name));
}

std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& name) {
    Json json = DataFile::Parse(text, name);
    if (!json.is_object()) DataFile(name).Fail("", "expected a controller object");
    // Owned from the start, so an exception from a reader frees the half-filled controller.
    auto controller = std::make_unique<AnimatorController>();
    // Held back until all keys are read, since "default" may be met before the "states" it refers
    // to.
    std::string defaultState;
    for (const auto& [key, value] : json.items()) {
        if (DataFile::IsComment(key)) continue;
        if (key == "parameters") {
            if (!value.is_array()) Fail(name, key, "expected an array of parameters");
            for (size_t i = 0; i < value.size(); ++i)
                ReadParameter(*controller, value[i], name, "parameters[" + std::to_string(i) + "]");
        } else if (key == "states") {
            if (!value.is_array()) Fail(name, key, "expected an array of states");
            for (size_t i = 0; i < value.size(); ++i)
                ReadState(*controller, value[i], name, "states[" + std::to_string(i) + "]");
        } else if (key == "default") {
            defaultState = ReadName(value, name, key);
        } else {
            Fail(name, key, "unknown key");
        }
    }
    if (!defaultState.empty()) {
        // Checked first because SetDefaultState would only warn about an unknown name, whereas a
        // file has to be refused for it.
        if (!controller->FindState(Animator::StringToHash(defaultState)))
            Fail(name, "default", "no state is named '" + defaultState + "'");
        controller->SetDefaultState(defaultState);
    }
    return controller;
}

} // namespace eng
