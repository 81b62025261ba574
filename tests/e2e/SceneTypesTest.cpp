/*
 * Checks the shipped scene and prefab files against the type catalogue without running any scene.
 * Collect walks each document's object tree and flattens it into Named entries, which the test
 * then looks up in the catalogue's JSON form. A missing type or field fails the test, while a
 * missing description only prints a warning. The engine modules are installed before the catalogue
 * is read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "EngineModules.h"
#include "data/DataFile.h"
#include "data/SceneLoader.h"
#include "data/TypeCatalogue.h"

using namespace eng;

namespace {

// One component as it occurs in a file, so a type used twice gives two entries. The file path is
// kept for the failure messages.
struct Named {
    std::string file;
    std::string type;
    std::vector<std::string> fields;
};

// Every component of a scene or prefab document, children included (prefab placements name their own file).
void Collect(const Json& objects, const std::string& file, std::vector<Named>& out) {
    // Anything that is not an array adds nothing, which also ends the recursion for malformed
    // children.
    if (!objects.is_array()) return;
    for (const Json& object : objects) {
        if (!object.is_object()) continue;
        if (object.contains("components") && object["components"].is_array())
            for (const Json& component : object["components"]) {
                if (!component.is_object() || !component.contains("type")) continue;
                Named named{file, component["type"].get<std::string>(), {}};
                // Comment keys are left out, as they are notes in the data and would otherwise be
                // reported as unknown fields.
                if (component.contains("fields") && component["fields"].is_object())
                    for (auto it = component["fields"].begin(); it != component["fields"].end(); ++it)
                        if (!DataFile::IsComment(it.key())) named.fields.push_back(it.key());
                out.push_back(std::move(named));
            }
        if (object.contains("children")) Collect(object["children"], file, out);
    }
}

// The catalogue is what a level designer reads: every type a shipped scene or prefab names is in it, with every
// field the file sets.
TEST(SceneTypesTest, EveryTypeAndFieldTheAssetsNameIsInTheCatalogue) {
    app::InstallEngineModules();
    const char* source = std::getenv("VANTO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path assets = std::filesystem::path(source) / "Assets";

    std::vector<Named> named;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        // The generic form uses forward slashes on every platform, so the "_Scripts/" prefix test
        // and the messages do not depend on the system's separator.
        const std::string relative = entry.path().lexically_relative(assets).generic_string();
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || relative.starts_with("_Scripts/"))
            continue;
        const Json document = DataFile::Load(entry.path(), relative);
        // JSON files without an "objects" entry, such as materials, are neither scenes nor prefabs
        // and do not count towards the total.
        if (!document.is_object() || !document.contains("objects")) continue;
        ++files;
        Collect(document["objects"], relative, named);
    }
    // Without this floor, a walk that found no documents would leave the checks below with nothing
    // to compare, and the test would pass.
    EXPECT_GT(files, 10);

    const Json catalogue = TypeCatalogue::ToJson();
    // A set, so a type used in many places is warned about once.
    std::set<std::string> undescribed;
    for (const Named& component : named) {
        const Json* type = nullptr;
        for (const Json& candidate : catalogue["types"])
            if (candidate["name"] == component.type) type = &candidate;
        // A missing type ends the test at once because the lines below dereference the pointer; a
        // missing field only records a failure, so one run can list several.
        ASSERT_NE(type, nullptr) << component.file << " names " << component.type << ", which is not in the catalogue";
        if ((*type)["description"].get<std::string>().empty()) undescribed.insert(component.type);
        for (const std::string& field : component.fields) {
            bool listed = false;
            for (const Json& entry : (*type)["fields"])
                listed |= entry["name"] == field;
            EXPECT_TRUE(listed) << component.file << ": " << component.type << "." << field
                                << " is not in the catalogue";
        }
    }
    // A type without a description is listed all the same; the page says so, and so does this.
    for (const std::string& type : undescribed)
        std::printf("warning: %s has no description: give one at its registration\n", type.c_str());
}

} // namespace
