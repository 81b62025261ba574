#include <gtest/gtest.h>

#include "RunReport.h"
#include "core/SceneObject.h"
#include "managers/LevelManager.h"
#include "support/GameFixture.h"
#include "support/TempAssets.h"

using namespace eng;

namespace {

class RunReportTest : public eng::testing::GameTest {};

// Every index gets a name, including those outside the catalogue: a negative one (the catalogue reduction keeps
// the sign) must not be looked up in a group.
TEST_F(RunReportTest, NamesEveryIndexAndNeverReadsOutsideAGroup) {
    eng::testing::TempAssets assets;
    assets.Write("Levels/Meadow/Star.json", R"({"objects": [{"name": "Star"}]})");
    auto& catalogue = SceneObject::Create("Levels").AddComponent<Managers::LevelManager>();
    Managers::LevelGroup group;
    group.levels.emplace_back(AssetStore::Load<Prefab>("Levels/Meadow/Star.json"));
    group.levels.emplace_back();
    catalogue.levelGroups = {group};
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "Meadow 1/2 Star"},
                 {1, "group 1 2/2"},
                 {2, "level 3"},
                 {-1, "no level (index -1)"},
                 {-2147483647 - 1, "no level (index -2147483648)"}};
    for (const auto& c : cases)
        EXPECT_EQ(app::RunReport::NameOf(c.index), c.name) << c.index;
}

} // namespace
