#include "data/TypeCatalogue.h"

#include <algorithm>
#include <memory>

#include "data/TypeRegistry.h"

namespace eng {

namespace {

constexpr const char* NoDescription = "(no description given at registration)";

std::string Shown(const Json& value) {
    return value.dump();
}

// A value for a Markdown table cell: pipes would end the cell.
std::string Cell(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string Joined(const Json& list, const char* separator) {
    std::string out;
    for (const auto& item : list)
        out += (out.empty() ? "" : separator) + item.get<std::string>();
    return out;
}

} // namespace

Json TypeCatalogue::ToJson() {
    std::vector<const TypeInfo*> types = TypeRegistry::All();
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    Json list = Json::array();
    for (const TypeInfo* type : types) {
        // A new component shows the defaults its constructor gives; it belongs to no object and runs no hook.
        std::unique_ptr<Component> sample = type->factory ? type->factory() : nullptr;
        Json fields = Json::array();
        for (const FieldInfo& field : type->fields) {
            Json entry{{"name", field.name}, {"type", field.typeName}};
            if (sample && field.write)
                if (std::optional<Json> value = field.write(*sample)) entry["default"] = std::move(*value);
            if (!field.range.empty()) entry["range"] = field.range;
            if (!field.names.empty()) entry["values"] = field.names;
            fields.push_back(std::move(entry));
        }
        list.push_back({{"name", type->name},
                        {"kind", type->factory ? "component" : "abstract component"},
                        {"description", type->description},
                        {"fields", std::move(fields)}});
    }
    Json assets = Json::array();
    std::vector<AssetKindInfo> kinds = TypeRegistry::AssetKinds();
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const AssetKindInfo& kind : kinds)
        assets.push_back(
            {{"name", kind.name}, {"kind", "asset"}, {"files", kind.files}, {"description", kind.description}});
    return Json{{"types", std::move(list)}, {"assets", std::move(assets)}};
}

std::string TypeCatalogue::ToText() {
    const Json catalogue = ToJson();
    std::string out;
    for (const Json& type : catalogue["types"]) {
        const std::string description = type["description"].get<std::string>();
        out += type["name"].get<std::string>() + " (" + type["kind"].get<std::string>() +
               "): " + (description.empty() ? NoDescription : description) + "\n";
        for (const Json& field : type["fields"]) {
            out += "    " + field["name"].get<std::string>() + ": " + field["type"].get<std::string>();
            if (field.contains("default")) out += " = " + Shown(field["default"]);
            if (field.contains("values"))
                out += " (" + Joined(field["values"], ", ") + ")";
            else if (field.contains("range"))
                out += " (" + field["range"].get<std::string>() + ")";
            out += "\n";
        }
    }
    out += "\nAsset kinds a reference {\"asset\": \"path\"} can load:\n";
    for (const Json& kind : catalogue["assets"])
        out += "  " + kind["name"].get<std::string>() + " (" + kind["files"].get<std::string>() +
               "): " + kind["description"].get<std::string>() + "\n";
    return out;
}

std::string TypeCatalogue::ToMarkdown() {
    const Json catalogue = ToJson();
    std::string out =
        "# Component types\n\n"
        "Every type a scene or prefab file may name in `\"type\"`, with its fields: the value type, the default a new "
        "component has, and the values the loader accepts. Written by `scripts/gen-components-doc` from "
        "`vanto --list-types --markdown`; do not edit it by hand (a test fails when it is out of date).\n\n";
    out += "| type | kind | what it is for |\n|---|---|---|\n";
    for (const Json& type : catalogue["types"]) {
        const std::string description = type["description"].get<std::string>();
        out += "| [`" + type["name"].get<std::string>() + "`](#" + type["name"].get<std::string>() + ") | " +
               type["kind"].get<std::string>() + " | " + Cell(description.empty() ? NoDescription : description) +
               " |\n";
    }
    for (const Json& type : catalogue["types"]) {
        const std::string description = type["description"].get<std::string>();
        out += "\n<a id=\"" + type["name"].get<std::string>() + "\"></a>\n### `" + type["name"].get<std::string>() +
               "` (" + type["kind"].get<std::string>() + ")\n\n" +
               Cell(description.empty() ? NoDescription : description) + "\n";
        if (type["fields"].empty()) {
            out += "\nNo fields.\n";
            continue;
        }
        out += "\n| field | type | default | accepts |\n|---|---|---|---|\n";
        for (const Json& field : type["fields"]) {
            std::string accepts;
            if (field.contains("values"))
                accepts = Joined(field["values"], ", ");
            else if (field.contains("range"))
                accepts = field["range"].get<std::string>();
            out += "| `" + field["name"].get<std::string>() + "` | " + Cell(field["type"].get<std::string>()) + " | " +
                   (field.contains("default") ? "`" + Cell(Shown(field["default"])) + "`" : "") + " | " +
                   Cell(accepts) + " |\n";
        }
    }
    out += "\n## Asset kinds\n\nWhat a reference field `{\"asset\": \"path\"}` can load, by the field's type.\n\n"
           "| asset | files | what it is |\n|---|---|---|\n";
    for (const Json& kind : catalogue["assets"])
        out += "| `" + kind["name"].get<std::string>() + "` | " + Cell(kind["files"].get<std::string>()) + " | " +
               Cell(kind["description"].get<std::string>()) + " |\n";
    return out;
}

} // namespace eng
