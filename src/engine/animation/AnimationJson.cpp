/*
 * Turns the JSON text of animation clips and animator controllers into ready objects, or into a
 * one-line error with a null result. Both entry points go through Parse, which reads the text into
 * a JSON tree, hands the root to a builder and catches whatever the builder throws. The builders
 * walk the tree with small typed readers that take the path of the enclosing field, so a fault
 * deep inside still names its exact place. A controller is built in a fixed order: parameters,
 * state names, states with their clips, transitions, then the default state, since each step looks
 * up what earlier ones recorded. Strictness is the rule: unknown fields and wrong kinds end the
 * load, and only an out-of-range state speed is tolerated.
 */
#include "engine/animation/AnimationJson.h"

#include "engine/animation/AnimationHash.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
namespace {

using Json = nlohmann::json;

// A fault at `field`; caught at the top of a parse and turned into the one-line error.
struct LoadError {
    // Path inside the document, such as "states[2].clip"; the file name is not part of it, as
    // Parse puts that in front.
    std::string field;
    // Worded to follow the field in the message, as in "length: must be a number". It may quote
    // names from the file, so Parse escapes it before use.
    std::string reason;
};

// Being noreturn matters: readers use the checked value straight after a failed test, and
// ParameterType ends in a call to this instead of a return.
[[noreturn]] void Fail(const std::string& field, const std::string& reason) {
    throw LoadError{field, reason};
}

// An empty parent stands for the document's root, so Child("", "length") is "length" while
// Child("states[2]", "clip") is "states[2].clip".
std::string Child(const std::string& field, std::string_view key) {
    return field.empty() ? std::string(key) : field + "." + std::string(key);
}

// Indices count from 0, as in the JSON array: the third state is "states[2]".
std::string Item(const std::string& field, size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

// Run this before reading an object's fields: the key lookups in the other readers need an object.
// Refusing unknown keys also catches misspelt optional fields, which would otherwise read as
// absent and silently take their defaults.
void ExpectObject(const Json& value, const std::string& field,
                  std::initializer_list<std::string_view> allowed) {
    if (!value.is_object()) {
        // The root has an empty path, so a placeholder keeps the message from having a blank
        // field.
        Fail(field.empty() ? "(document)" : field, "must be an object");
    }
    for (const auto& [key, unused] : value.items()) {
        bool known = false;
        for (const std::string_view name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            Fail(Child(field, key), "unknown field");
        }
    }
}

// Accepts integers as well as fractions. The value is tested as a double before it is narrowed:
// the 1e30 bound lies below the largest float (about 3.4e38), so the conversion cannot overflow to
// infinity.
float ToNumber(const Json& value, const std::string& field) {
    if (!value.is_number()) {
        Fail(field, "must be a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > 1e30) {
        Fail(field, "must be a finite number");
    }
    return static_cast<float>(number);
}

// Int parameters are held as floats, which are exact up to 2^24.
float WholeNumber(const Json& value, const std::string& field) {
    // 2^24 is 16777216. The next whole number, 16777217, has no float of its own and would turn
    // into a neighbour, which would break == and != conditions.
    constexpr int64_t kLimit = int64_t{1} << 24;
    // Goes by how the number is written: 3 passes, but 3.0 is stored as a floating-point value and
    // is refused.
    if (!value.is_number_integer()) {
        Fail(field, "must be a whole number");
    }
    // The library keeps non-negative integers as unsigned, so each kind is compared in its own
    // type. Read as signed, 18446744073709551615 would become -1 and pass the range test.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<uint64_t>() <= uint64_t{kLimit}
                             : value.get<int64_t>() >= -kLimit && value.get<int64_t>() <= kLimit;
    if (!inRange) {
        Fail(field, "must lie between -16777216 and 16777216");
    }
    // The signed read is exact here, because the range test has already bounded both kinds.
    return static_cast<float>(value.get<int64_t>());
}

// The required form: an absent key is a fault, whereas NumberOr supplies a fallback.
float Number(const Json& object, std::string_view key, const std::string& field) {
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(Child(field, key), "is missing");
    }
    return ToNumber(*found, Child(field, key));
}

// The fallback covers only an absent key. A key that is present with null or a string still fails
// in ToNumber.
float NumberOr(const Json& object, std::string_view key, const std::string& field, float fallback) {
    const auto found = object.find(key);
    return found == object.end() ? fallback : ToNumber(*found, Child(field, key));
}

// A playback speed past this many times the clip's own would make no sense to a designer,
// and far past it the clip's clock stops advancing in double precision.
constexpr float kMaxStateSpeed = 100.0f;

// A state's `speed`: a value out of range is a warning naming the file and field, and the
// default stays, as tuning values do.
float StateSpeedOr(const Json& object, const std::string& field, const std::string& file) {
    constexpr float kDefault = 1.0f;
    // A speed that is not a number still ends the load here; only a number out of range gets the
    // milder treatment below.
    const float speed = NumberOr(object, "speed", field, kDefault);
    // Both ends are included and negative speeds pass: -100 is kept, while 150 becomes 1 rather
    // than being clamped to 100.
    if (std::abs(speed) <= kMaxStateSpeed) {
        return speed;
    }
    Log::Warning(file + ": " + Child(field, "speed") + ": must lie between -100 and 100; " +
                 "the default 1 is used");
    return kDefault;
}

// Only JSON true and false count; 0, 1 and "true" are refused.
bool BoolOr(const Json& object, std::string_view key, const std::string& field, bool fallback) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    if (!found->is_boolean()) {
        Fail(Child(field, key), "must be true or false");
    }
    return found->get<bool>();
}

// Reads a required string. An empty one is refused by default, because most callers use the text
// as a name; a track's path opts out, since "" there addresses the animator's own object.
std::string Text(const Json& object, std::string_view key, const std::string& field,
                 bool allowEmpty = false) {
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(Child(field, key), "is missing");
    }
    if (!found->is_string()) {
        Fail(Child(field, key), "must be a string");
    }
    std::string text = found->get<std::string>();
    if (text.empty() && !allowEmpty) {
        Fail(Child(field, key), "must not be empty");
    }
    return text;
}

// An optional array; an absent one reads as empty.
const Json& ArrayOr(const Json& object, std::string_view key, const std::string& field) {
    // Static because a reference is returned: a local array would be gone by the time the caller
    // loops over it.
    static const Json empty = Json::array();
    const auto found = object.find(key);
    if (found == object.end()) {
        return empty;
    }
    // An explicit null is not the same as an absent key and fails here.
    if (!found->is_array()) {
        Fail(Child(field, key), "must be an array");
    }
    return *found;
}

// Runs `build` on the parsed root and returns its shared pointer, or null with `error` filled in.
// The return type is taken from `build`, so one function serves clips and controllers. `error` is
// written only on failure, so callers should judge success by the pointer.
template <class Build>
auto Parse(std::string_view text, const std::string& file, std::string& error, Build build)
    -> decltype(build(std::declval<const Json&>())) {
    // Syntax faults come back through this value, not as exceptions, so they are reported before
    // any builder runs.
    JsonFault fault;
    const std::optional<Json> document = ParseJsonDocument(text, fault);
    if (!document) {
        error = file + ": " + fault.field + ": " + fault.reason;
        return nullptr;
    }
    // LoadError does not derive from std::exception, so it needs its own handler. A throw drops
    // the half-built object as its shared pointer unwinds, so callers never receive a partial clip
    // or controller.
    try {
        return build(*document);
    } catch (const LoadError& loadError) {
        // Names quoted from the file may hold line feeds.
        error = file + ": " + EscapeControlCharacters(loadError.field) + ": " +
                EscapeControlCharacters(loadError.reason);
    } catch (const std::exception& libraryError) {
        // The reads above check each value's kind first, so this is a last line of defence.
        error = file + ": (document): " + JsonErrorReason(libraryError);
    }
    return nullptr;
}

// ----- clips -----------------------------------------------------------------------------------

// Keys [time, values...] in increasing time within the clip. Scale keys may give one value
// for all three axes.
template <class Curve>
void ReadVectorKeys(const Json& keys, const std::string& field, float length, bool uniformAllowed,
                    Curve& curve) {
    // A channel that is present must hold at least one key; leaving the channel out is the way to
    // leave it unkeyed.
    if (!keys.is_array() || keys.empty()) {
        Fail(field, "must be a non-empty array of keys");
    }
    // Any value below 0 works as the start: times are at least 0, so the first key always passes
    // the increasing test.
    float previous = -1.0f;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string keyField = Item(field, k);
        const Json& key = keys[k];
        // Two elements count as the short form only where the caller allows it. For scale, [0.5,
        // 2] means (2, 2, 2) at 0.5 s; the same key in a position channel is a fault.
        const bool uniform = uniformAllowed && key.is_array() && key.size() == 2;
        if (!key.is_array() || (key.size() != 4 && !uniform)) {
            Fail(keyField, uniformAllowed ? "must be [time, x, y, z] or [time, s]"
                                          : "must be [time, x, y, z]");
        }
        const float time = ToNumber(key[0], Item(keyField, 0));
        if (time < 0.0f || time > length) {
            Fail(Item(keyField, 0), "time must lie between 0 and the clip's length");
        }
        // Equal times are refused too, because AddKey would replace the earlier key without
        // notice. The comparison is made on floats, so two times that differ only beyond float
        // precision also count as equal.
        if (time <= previous) {
            Fail(Item(keyField, 0), "times must increase from key to key");
        }
        previous = time;
        Vector3 value;
        if (uniform) {
            value = Vector3(ToNumber(key[1], Item(keyField, 1)));
        } else {
            for (int axis = 0; axis < 3; ++axis) {
                // Element 0 is the time, so axis 0 comes from element 1, and the error path uses
                // the same shifted index.
                value[axis] = ToNumber(key[axis + 1], Item(keyField, axis + 1));
            }
        }
        curve.AddKey(time, value);
    }
}

// Builds in document order: header, bone tracks, float curves, events. The length is read first
// because every key and event time is checked against it. `file` only supplies the name of an
// unnamed clip.
std::shared_ptr<AnimationClip> BuildClip(const Json& root, const std::string& file) {
    ExpectObject(root, "", {"name", "length", "loop", "tracks", "curves", "events"});
    // Unnamed clips take the file's name: "Animation/Skater/Jump.json" is "Jump".
    std::string name = file.substr(file.find_last_of('/') + 1);
    // Cuts at the first dot, so "Jump.left.json" also gives "Jump". Without a slash the search
    // above yields npos, and npos + 1 wraps to 0, which keeps the whole string.
    name = name.substr(0, name.find('.'));
    if (root.contains("name")) {
        name = Text(root, "name", "");
    }
    const float length = Number(root, "length", "");
    // A length of zero or below is refused here too, so the 0 to length range used for the times
    // below is never empty.
    if (length < AnimationClip::kMinimumLength) {
        Fail("length", "must be above 0.001 seconds");
    }
    auto clip = std::make_shared<AnimationClip>(name, length, BoolOr(root, "loop", "", false));

    const Json& tracks = ArrayOr(root, "tracks", "");
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string field = Item("tracks", i);
        const Json& track = tracks[i];
        ExpectObject(track, field, {"path", "position", "rotation", "scale"});
        const std::string path = Text(track, "path", field, true);
        // Must come before Track, which creates a missing track and would make every path look
        // taken.
        if (clip->FindTrack(path) != nullptr) {
            Fail(Child(field, "path"), "\"" + path + "\" has a track already");
        }
        // A track with only a path would add a bone with three empty curves, so at least one
        // channel is required.
        if (!track.contains("position") && !track.contains("rotation") &&
            !track.contains("scale")) {
            Fail(field, "needs position, rotation or scale keys");
        }
        // The tracks live in a vector, so this reference holds only until another track is added;
        // each pass fetches its own.
        BoneTrack& bone = clip->Track(path);
        if (track.contains("position")) {
            ReadVectorKeys(track["position"], Child(field, "position"), length, false,
                           bone.position);
        }
        if (track.contains("rotation")) {
            ReadVectorKeys(track["rotation"], Child(field, "rotation"), length, false,
                           bone.rotation);
        }
        if (track.contains("scale")) {
            // Scale is the one channel that accepts the short [time, s] key.
            ReadVectorKeys(track["scale"], Child(field, "scale"), length, true, bone.scale);
        }
    }

    const Json& curves = ArrayOr(root, "curves", "");
    std::map<std::string, size_t> curveNames;
    for (size_t i = 0; i < curves.size(); ++i) {
        const std::string field = Item("curves", i);
        const Json& curve = curves[i];
        ExpectObject(curve, field, {"name", "keys"});
        const std::string curveName = Text(curve, "name", field);
        // emplace both tests and records the name: it reports false when the name is already
        // there. Without this, the keys of two curves would be added under one name.
        if (!curveNames.emplace(curveName, i).second) {
            Fail(Child(field, "name"), "\"" + curveName + "\" is defined twice");
        }
        // A missing "keys" becomes a null value, which the array test below rejects, so absent and
        // wrongly typed keys share one message. The const reference keeps the temporary alive for
        // the rest of the loop body.
        const Json& keys = curve.contains("keys") ? curve["keys"] : Json();
        const std::string keysField = Child(field, "keys");
        if (!keys.is_array() || keys.empty()) {
            Fail(keysField, "must be a non-empty array of [time, value] keys");
        }
        // The same time rules as ReadVectorKeys: from 0 to the length, both included, and strictly
        // increasing.
        float previous = -1.0f;
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string keyField = Item(keysField, k);
            if (!keys[k].is_array() || keys[k].size() != 2) {
                Fail(keyField, "must be [time, value]");
            }
            const float time = ToNumber(keys[k][0], Item(keyField, 0));
            if (time < 0.0f || time > length) {
                Fail(Item(keyField, 0), "time must lie between 0 and the clip's length");
            }
            if (time <= previous) {
                Fail(Item(keyField, 0), "times must increase from key to key");
            }
            previous = time;
            clip->AddFloatKey(curveName, time, ToNumber(keys[k][1], Item(keyField, 1)));
        }
    }

    // Unlike keys, events may be listed in any order and may share a time; the clip keeps them
    // sorted.
    const Json& events = ArrayOr(root, "events", "");
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string field = Item("events", i);
        const Json& event = events[i];
        ExpectObject(event, field, {"time", "function", "float"});
        const float time = Number(event, "time", field);
        if (time < 0.0f || time > length) {
            Fail(Child(field, "time"), "must lie between 0 and the clip's length");
        }
        // The function name is checked only for being a non-empty string. Whether a handler is
        // registered under it is not tested, so a misspelt name still loads.
        clip->AddEvent(time, Text(event, "function", field), NumberOr(event, "float", field, 0.0f));
    }
    return clip;
}

// ----- controllers -----------------------------------------------------------------------------

AnimatorParameterType ParameterType(const Json& parameter, const std::string& field) {
    const std::string type = Text(parameter, "type", field);
    if (type == "float") {
        return AnimatorParameterType::Float;
    }
    if (type == "int") {
        return AnimatorParameterType::Int;
    }
    if (type == "bool") {
        return AnimatorParameterType::Bool;
    }
    if (type == "trigger") {
        return AnimatorParameterType::Trigger;
    }
    Fail(Child(field, "type"), "must be float, int, bool or trigger, not \"" + type + "\"");
}

// The result is a float for every type, with bools and triggers held as 1 or 0. An absent default
// therefore means 0, false or not set, depending on the type.
float ParameterDefault(const Json& parameter, AnimatorParameterType type,
                       const std::string& field) {
    const auto found = parameter.find("default");
    if (found == parameter.end()) {
        return 0.0f;
    }
    const std::string defaultField = Child(field, "default");
    // The value must match the declared type: an int with the default 1.5 and a bool with the
    // default 1 both fail.
    switch (type) {
    case AnimatorParameterType::Float:
        return ToNumber(*found, defaultField);
    case AnimatorParameterType::Int:
        return WholeNumber(*found, defaultField);
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
        if (!found->is_boolean()) {
            Fail(defaultField, "must be true or false");
        }
        return found->get<bool>() ? 1.0f : 0.0f;
    }
    return 0.0f;
}

// Turns one condition into a parameter index, a mode and a threshold. Which ops and values are
// allowed depends on the parameter's type, so all parameters must already be in the controller.
AnimatorCondition ReadCondition(const Json& condition, const AnimatorController& controller,
                                const std::string& field) {
    ExpectObject(condition, field, {"param", "op", "value"});
    const std::string name = Text(condition, "param", field);
    // Parameters are found by the hash of their name; a negative index means there is none.
    const int index = controller.FindParameter(AnimationHash(name));
    if (index < 0) {
        Fail(Child(field, "param"), "names no parameter \"" + name + "\"");
    }
    const AnimatorParameterType type = controller.Parameters()[index].type;
    const bool hasOp = condition.contains("op");
    // A missing op reads as "", while an op written as "" fails inside Text, so `hasOp` and `op`
    // cannot disagree.
    const std::string op = hasOp ? Text(condition, "op", field) : "";
    const std::string opField = Child(field, "op");
    const std::string valueField = Child(field, "value");
    const auto value = condition.find("value");

    // The If mode with threshold 0 is already the finished result for a trigger; the other types
    // overwrite what they need.
    AnimatorCondition result{index, ConditionMode::If, 0.0f};
    switch (type) {
    case AnimatorParameterType::Trigger:
        if (hasOp || value != condition.end()) {
            Fail(field, "a trigger condition takes no op or value");
        }
        return result;
    case AnimatorParameterType::Bool: {
        if (hasOp && op != "==" && op != "!=") {
            Fail(opField, "must be == or != for a bool");
        }
        // Both parts are optional for a bool: a condition with only "param" means the bool must be
        // true.
        bool expected = true;
        if (value != condition.end()) {
            if (!value->is_boolean()) {
                Fail(valueField, "must be true or false");
            }
            expected = value->get<bool>();
        }
        // Reduces op and value to one question: must the bool be set? With "!=" and false, the
        // left side is false and equals `expected`, so the mode is If, the same as "==" and true.
        // With "!=" and true it is IfNot.
        const bool wantsSet = (op != "!=") == expected;
        result.mode = wantsSet ? ConditionMode::If : ConditionMode::IfNot;
        return result;
    }
    case AnimatorParameterType::Int:
        if (op == ">") {
            result.mode = ConditionMode::Greater;
        } else if (op == "<") {
            result.mode = ConditionMode::Less;
        } else if (op == "==") {
            result.mode = ConditionMode::Equals;
        } else if (op == "!=") {
            result.mode = ConditionMode::NotEqual;
        } else {
            // Two faults end up here: an op that an int does not support, and no op at all.
            // `hasOp` picks the fitting message.
            Fail(opField, hasOp ? "must be >, <, == or != for an int" : "is missing");
        }
        if (value == condition.end()) {
            Fail(valueField, "is missing");
        }
        // The threshold obeys the same whole-number limit as int defaults, so both sides of an
        // equality test are exact.
        result.threshold = WholeNumber(*value, valueField);
        return result;
    case AnimatorParameterType::Float:
        if (op == ">") {
            result.mode = ConditionMode::Greater;
        } else if (op == "<") {
            result.mode = ConditionMode::Less;
        } else {
            // Floats take no == or !=; those ops are reported here just like an unknown one.
            Fail(opField, hasOp ? "must be > or < for a float" : "is missing");
        }
        // Number reports a missing value itself, so this case needs no separate test.
        result.threshold = Number(condition, "value", field);
        return result;
    }
    return result;
}

// Needs the complete name-to-index map in `states`, as a transition may lead to any state in the
// file, and the parameters in `controller` for its conditions.
AnimatorTransition ReadTransition(const Json& transition, const AnimatorController& controller,
                                  const std::map<std::string, int>& states,
                                  const std::string& field) {
    ExpectObject(transition, field,
                 {"to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition result;
    const std::string to = Text(transition, "to", field);
    const auto destination = states.find(to);
    if (destination == states.end()) {
        Fail(Child(field, "to"), "names no state \"" + to + "\"");
    }
    result.destination = destination->second;
    const Json& conditions = ArrayOr(transition, "conditions", field);
    for (size_t i = 0; i < conditions.size(); ++i) {
        result.conditions.push_back(
            ReadCondition(conditions[i], controller, Item(Child(field, "conditions"), i)));
    }
    // The presence of the key is what turns the exit time on. The 1 stored below for an absent key
    // therefore goes with hasExitTime being false, and "exitTime": 0 is a real exit time.
    result.hasExitTime = transition.contains("exitTime");
    result.exitTime = NumberOr(transition, "exitTime", field, 1.0f);
    if (result.exitTime < 0.0f) {
        Fail(Child(field, "exitTime"), "must not be negative");
    }
    result.duration = NumberOr(transition, "duration", field, 0.0f);
    if (result.duration < 0.0f) {
        Fail(Child(field, "duration"), "must not be negative");
    }
    result.canTransitionToSelf = BoolOr(transition, "canTransitionToSelf", field, false);
    // Tested last because it needs both the conditions and the exit time flag. An empty
    // "conditions" array counts as none.
    if (result.conditions.empty() && !result.hasExitTime) {
        Fail(field, "needs conditions or an exitTime (it would fire every frame)");
    }
    return result;
}

// Makes several passes over the document, because conditions need the parameters and transitions
// need all the states. `file` is used only for the speed warning; faults get the file name in
// Parse.
std::shared_ptr<AnimatorController> BuildController(const Json& root, const ClipLoader& loadClip,
                                                    const std::string& file) {
    ExpectObject(root, "", {"parameters", "states", "defaultState", "anyStateTransitions"});
    auto controller = std::make_shared<AnimatorController>();

    const Json& parameters = ArrayOr(root, "parameters", "");
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string field = Item("parameters", i);
        ExpectObject(parameters[i], field, {"name", "type", "default"});
        const std::string name = Text(parameters[i], "name", field);
        // Compares hashes, since that is how parameters are looked up later. Two different names
        // with the same hash are refused as well, as they could not be told apart.
        if (controller->FindParameter(AnimationHash(name)) >= 0) {
            Fail(Child(field, "name"), "\"" + name + "\" is defined twice");
        }
        const AnimatorParameterType type = ParameterType(parameters[i], field);
        controller->AddParameter(name, type, ParameterDefault(parameters[i], type, field));
    }

    const Json& states = ArrayOr(root, "states", "");
    if (states.empty()) {
        Fail("states", "must list at least one state");
    }
    // First every state's name, so transitions may lead to states listed later.
    std::map<std::string, int> stateIndex;
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string field = Item("states", i);
        ExpectObject(states[i], field, {"name", "clip", "speed", "speedParameter", "transitions"});
        const std::string name = Text(states[i], "name", field);
        // The stored index is the position in the list, and transitions and the default state
        // refer to states by it. The pass below must therefore add the states in this same order.
        if (!stateIndex.emplace(name, static_cast<int>(i)).second) {
            Fail(Child(field, "name"), "\"" + name + "\" is defined twice");
        }
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string field = Item("states", i);
        const Json& state = states[i];
        const std::string clipPath = Text(state, "clip", field);
        std::string clipError;
        // Called once per state, even when two states name the same clip; any sharing is up to the
        // loader.
        auto clip = loadClip(clipPath, clipError);
        if (clip == nullptr) {
            // The loader's own message becomes the reason, so the error names the controller's
            // file and field first and then what went wrong with the clip.
            Fail(Child(field, "clip"), clipError);
        }
        std::string speedParameter;
        if (state.contains("speedParameter")) {
            speedParameter = Text(state, "speedParameter", field);
            const int index = controller->FindParameter(AnimationHash(speedParameter));
            // The existence test must come first, as a negative index must not reach Parameters().
            // A parameter of another type is refused with the same message as a missing one.
            if (index < 0 || controller->Parameters()[index].type != AnimatorParameterType::Float) {
                Fail(Child(field, "speedParameter"),
                     "names no float parameter \"" + speedParameter + "\"");
            }
        }
        controller->AddState(Text(state, "name", field), std::move(clip),
                             StateSpeedOr(state, field, file), speedParameter);
    }
    // Runs after all states have been added, so the index given to AddTransition belongs to a
    // state the controller already holds.
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string field = Child(Item("states", i), "transitions");
        const Json& transitions = ArrayOr(states[i], "transitions", Item("states", i));
        for (size_t t = 0; t < transitions.size(); ++t) {
            controller->AddTransition(
                static_cast<int>(i),
                ReadTransition(transitions[t], *controller, stateIndex, Item(field, t)));
        }
    }
    const Json& anyState = ArrayOr(root, "anyStateTransitions", "");
    for (size_t t = 0; t < anyState.size(); ++t) {
        // These transitions use the kAnyState marker in place of a source index and otherwise
        // follow the same rules, including the need for conditions or an exit time.
        controller->AddTransition(
            AnimatorController::kAnyState,
            ReadTransition(anyState[t], *controller, stateIndex, Item("anyStateTransitions", t)));
    }
    // Without this key SetDefaultState is not called and the controller keeps the default it
    // started with.
    if (root.contains("defaultState")) {
        const std::string name = Text(root, "defaultState", "");
        const auto found = stateIndex.find(name);
        if (found == stateIndex.end()) {
            Fail("defaultState", "names no state \"" + name + "\"");
        }
        controller->SetDefaultState(found->second);
    }
    return controller;
}

} // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, const std::string& file,
                                                  std::string& error) {
    // Capturing by reference is fine here: Parse calls the lambda before it returns and does not
    // keep it.
    return Parse(text, file, error, [&](const Json& root) { return BuildClip(root, file); });
}

// `loadClip` runs during this call, once for each state reached. The first clip that comes back
// null ends the whole load, so a returned controller has a clip for every state.
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& file,
                                                            const ClipLoader& loadClip,
                                                            std::string& error) {
    return Parse(text, file, error,
                 [&](const Json& root) { return BuildController(root, loadClip, file); });
}

} // namespace engine
