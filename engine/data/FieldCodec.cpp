/*
 * Turns JSON values into colours, layer masks and bounds, and resolves references from one scene
 * object to another. Each reader checks the shape of its value before writing the result, and
 * throws FieldError with a message for whoever wrote the data file. References take two steps:
 * their syntax is checked at once, while the lookup is handed to LoadContext::Defer, because the
 * object named may not exist yet. The outcome then reaches the field through a callback supplied
 * by the Ref codec.
 */
#include "data/FieldCodec.h"

#include <cctype>

#include "data/DataFile.h"

namespace eng {
namespace {
// Accepts either letter case; -1 marks a character that is not a hex digit, so the caller can
// refuse the whole string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void FieldCodec<Color>::Read(Color& out, const Json& j, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                float channels[4] = {1, 1, 1, 1};
                bool ok = true;
                // Each step takes two digits after the '#': in "#ff8000", i = 0, 2, 4 fill red,
                // green and blue, and alpha keeps its preset 1. Nine characters add a fourth step
                // for alpha.
                for (size_t i = 0; i + 1 < s.size(); i += 2) {
                    int hi = HexDigit(s[i + 1]);
                    int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                    if (hi < 0 || lo < 0) {
                        ok = false;
                        break;
                    }
                    // "80" becomes 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
                    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
                }
                if (ok) {
                    out = Color(channels[0], channels[1], channels[2], channels[3]);
                    return;
                }
            }
        }
        throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw FieldError(std::string("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", found ") +
                         detail::JsonKind(j) + (j.is_array() ? " of " + std::to_string(j.size()) : ""));
    if (j.size() == 3) {
        auto a = detail::ReadFloats<3>(j);
        out = Color(a[0], a[1], a[2], 1.0f);
        return;
    }
    auto a = detail::ReadFloats<4>(j);
    out = Color(a[0], a[1], a[2], a[3]);
}

void FieldCodec<LayerMask>::Read(LayerMask& out, const Json& j, LoadContext& ctx) {
    // A raw mask goes through the int codec for its range check; -1 sets all 32 bits.
    if (j.is_number_integer()) {
        int value = 0;
        FieldCodec<int>::Read(value, j, ctx);
        out.value = value;
        return;
    }
    if (!j.is_array()) throw FieldError("expected a list of layers (0 to 31) or a whole-number mask");
    int value = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number_integer() || j[i].get<int64_t>() < 0 || j[i].get<int64_t>() > 31)
            throw FieldError("[" + std::to_string(i) + "]: expected a layer from 0 to 31");
        // [8, 9] gives 256 | 512 = 768. Repeated layers change nothing, and an empty list leaves
        // the mask 0.
        value |= 1 << j[i].get<int>();
    }
    out.value = value;
}

void FieldCodec<Bounds>::Read(Bounds& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("center") || !j.contains("size"))
        throw FieldError("expected {\"center\": [x, y, z], \"size\": [x, y, z]}");
    Vector3 center, size;
    FieldCodec<Vector3>::Read(center, j["center"], ctx);
    FieldCodec<Vector3>::Read(size, j["size"], ctx);
    // The file holds the full size but the constructor is given half of it: size [2, 4, 6] is
    // passed as [1, 2, 3].
    out = Bounds(center, size * 0.5f);
}

namespace detail {

void RefuseUnknownKeys(const Json& j, std::initializer_list<std::string_view> known) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (DataFile::IsComment(it.key())) continue;
        bool found = false;
        for (std::string_view k : known)
            found = found || k == it.key();
        if (!found) throw FieldError(it.key() + ": unknown key");
    }
}

bool ComponentMatches(const Component& component, const std::string& componentName) {
    std::string name = component.TypeName();
    if (name == componentName) return true;
    // "ParticleSystem" also names "Kestrum::ParticleSystem"-style registered names by their last part.
    size_t colon = name.rfind("::");
    // The npos test must come first, since npos + 2 wraps round to 1 and would compare from the
    // wrong place.
    return colon != std::string::npos && name.compare(colon + 2, std::string::npos, componentName) == 0;
}

void ReadObjectReference(const Json& j, LoadContext& ctx,
                         std::function<bool(SceneObject&, const std::string& componentName)> assign,
                         const std::string& expected) {
    if (!j.contains("object") || !j["object"].is_string())
        throw FieldError("expected a reference {\"object\": \"path\"} (optionally with \"component\")");
    RefuseUnknownKeys(j, {"object", "component"});
    std::string path = j["object"].get<std::string>();
    std::string componentName;
    if (j.contains("component")) {
        if (!j["component"].is_string()) throw FieldError("\"component\" must be a type name");
        componentName = j["component"].get<std::string>();
    }
    LoadContext* context = &ctx;
    // The strings are captured by value because they are locals, but the context is only a pointer
    // and must outlive the deferred work. In a DataFile the work runs immediately and FindObject
    // returns null, so object references there are refused as dangling.
    ctx.Defer([context, path, componentName, expected, assign = std::move(assign)] {
        SceneObject* object = context->FindObject(path);
        if (!object) throw FieldError("dangling reference: no object '" + path + "' in this file");
        if (!assign(*object, componentName)) {
            std::string what = componentName.empty() ? expected : componentName;
            throw FieldError("dangling reference: object '" + path + "' has no component " + what);
        }
    });
}

} // namespace detail
} // namespace eng
