/*
 * Checks the catalogue that describes the registered types, in its JSON, text and Markdown forms.
 * The fixture registers a concrete component, an abstract one and an asset kind, and the tests
 * look for their entries in the output. The expected defaults are the member initialisers of
 * Sampler and Stop, so those classes, their reflection methods and the expected table have to
 * change together.
 */
#include <gtest/gtest.h>

#include "core/Behaviour.h"
#include "data/Record.h"
#include "data/TypeCatalogue.h"
#include "data/TypeRegistry.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

enum class Mood { Calm, Busy, Cross };
// Has to match the number of enumerators. The range expected for the mood field runs from 0 to one
// less than this, so 3 gives 0..2.
constexpr int EnumValueCount(Mood) {
    return 3;
}

// A record used as a list element. Its field names appear in the type text, "list of record
// {label, wait}", and its initialisers in the default of the stops list.
struct Stop {
    std::string label = "here";
    float wait = 0.5f;
    static void ReflectRecord(RecordBuilder<Stop>& record) {
        record.Field("label", &Stop::label).Field("wait", &Stop::wait);
    }
};

// Holds one field of each kind the catalogue can be asked to show. The initial values differ from
// zero or empty wherever possible, so a default that was lost on the way does not look right by
// chance.
class Sampler : public Behaviour {
public:
    float speed = 0.8f;
    int count = 3;
    uint8_t level = 7;
    bool on = true;
    // Shown as a number and not by name: Busy is the second value, so the default is 1.
    Mood mood = Mood::Busy;
    Vector3 offset{1.0f, 2.5f, -3.0f};
    Color tint{1.0f, 0.5f, 0.25f, 1.0f};
    LayerMask mask = LayerMask::FromLayers({0, 8});
    std::vector<Stop> stops{Stop{}};
    Ref<Transform> target;

    // The order of the Field calls is the order of the catalogue's list, and the test compares the
    // two by index.
    static void Reflect(TypeBuilder<Sampler>& type) {
        type.Describe("Samples one of each kind of field.")
            .Field("speed", &Sampler::speed)
            .Field("count", &Sampler::count)
            .Field("level", &Sampler::level)
            .Field("on", &Sampler::on)
            .Field("mood", &Sampler::mood)
            .Field("offset", &Sampler::offset)
            .Field("tint", &Sampler::tint)
            .Field("mask", &Sampler::mask)
            .Field("stops", &Sampler::stops)
            .Field("target", &Sampler::target);
    }
};

class AbstractPart : public Behaviour {
public:
    // Being pure virtual, this keeps an object from being made, so the 2.0 of weight cannot be
    // read from an instance. The catalogue then has to leave the default out instead of inventing
    // one.
    virtual void Act() = 0;
    float weight = 2.0f;
    static void Reflect(TypeBuilder<AbstractPart>& type) { type.Field("weight", &AbstractPart::weight); }
};

class TypeCatalogueTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, and the types are registered on top of it for every test.
        EngineTest::SetUp();
        TypeRegistry::Register<Sampler>("Test::Sampler");
        // The description is given at registration here, whereas Sampler sets its own through
        // Describe. Both ways have to reach the catalogue.
        TypeRegistry::Register<AbstractPart>("Test::AbstractPart", "A base that cannot be placed.");
        TypeRegistry::DescribeAsset("Test::Thing", "*.thing", "A thing for tests.");
    }

    // Searches the list for the name and returns a copy of the entry, or a null value if there is
    // none. Callers check is_object first, so a missing type fails there with a clear result.
    static Json TypeNamed(const std::string& name) {
        const Json catalogue = TypeCatalogue::ToJson();
        for (const Json& type : catalogue["types"])
            if (type["name"] == name) return type;
        return nullptr;
    }
};

TEST_F(TypeCatalogueTest, EachFieldShowsItsTypeDefaultAndAcceptedValues) {
    const Json type = TypeNamed("Test::Sampler");
    ASSERT_TRUE(type.is_object());
    EXPECT_EQ(type["kind"], "component");
    EXPECT_EQ(type["description"], "Samples one of each kind of field.");
    struct Expect {
        const char* name;
        const char* type;
        const char* defaultValue; // JSON text; null when no default is shown
        const char* range;
    };
    const Expect expected[] = {
        {"speed", "float", "0.8", "finite"},
        {"count", "int", "3", ""},
        {"level", "int", "7", "0..255"},
        {"on", "bool", "true", ""},
        {"mood", "enum", "1", "0..2"},
        {"offset", "Vector3", "[1,2.5,-3]", ""},
        {"tint", "Color", "[1,0.5,0.25,1]", ""},
        {"mask", "LayerMask", "[0,8]", ""},
        {"stops", "list of record {label, wait}", R"([{"label":"here","wait":0.5}])", ""},
        {"target", "reference (Transform)", "null", ""},
    };
    // Stops the test on a different number of fields, as the loop below indexes both lists
    // together.
    ASSERT_EQ(type["fields"].size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Json& field = type["fields"][i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(field["name"], expected[i].name);
        EXPECT_EQ(field["type"], expected[i].type);
        // A default of null and no default at all are different things: target has to have the
        // key, with null in it.
        ASSERT_TRUE(field.contains("default"));
        // Comparing the dumped text checks nested values in one go, and also how numbers are
        // written: 1.0 in a vector has to come out as 1.
        EXPECT_EQ(field["default"].dump(), expected[i].defaultValue);
        // A missing range reads as an empty string, so "" in the table means that no limit is
        // shown.
        EXPECT_EQ(field.value("range", std::string()), expected[i].range);
    }
}

TEST_F(TypeCatalogueTest, AbstractTypesAndAssetKindsAreListedWithoutMadeUpDefaults) {
    const Json type = TypeNamed("Test::AbstractPart");
    ASSERT_TRUE(type.is_object());
    EXPECT_EQ(type["kind"], "abstract component");
    EXPECT_EQ(type["description"], "A base that cannot be placed.");
    ASSERT_EQ(type["fields"].size(), 1u);
    EXPECT_FALSE(type["fields"][0].contains("default"));

    bool listed = false;
    const Json catalogue = TypeCatalogue::ToJson();
    for (const Json& kind : catalogue["assets"])
        listed |= kind["name"] == "Test::Thing" && kind["files"] == "*.thing" && kind["kind"] == "asset";
    EXPECT_TRUE(listed);
}

TEST_F(TypeCatalogueTest, TextAndPageShowTheSameEntries) {
    const std::string text = TypeCatalogue::ToText();
    EXPECT_NE(text.find("Test::Sampler (component): Samples one of each kind of field.\n"), std::string::npos);
    EXPECT_NE(text.find("    speed: float = 0.8 (finite)\n"), std::string::npos);
    EXPECT_NE(text.find("  Test::Thing (*.thing): A thing for tests.\n"), std::string::npos);

    const std::string page = TypeCatalogue::ToMarkdown();
    EXPECT_NE(page.find("### `Test::Sampler` (component)"), std::string::npos);
    EXPECT_NE(page.find("| `level` | int | `7` | 0..255 |"), std::string::npos);
    // A pipe inside a value would split the table's cell.
    EXPECT_EQ(page.find("| `stops` | list of record {label, wait} |"), page.find("| `stops` |"));
}

TEST(ShortestFloatTest, WritesTheShortestTextThatReadsBackExactly) {
    // 0.1f turned into a double and printed in full would read 0.10000000149011612, although 0.1
    // already reads back as the same float. A third needs eight digits, 0.33333334, before it
    // does.
    const std::pair<float, const char*> cases[] = {
        {0.8f, "0.8"}, {0.1f, "0.1"}, {1.0f / 3.0f, "0.33333334"}, {100.0f, "100"}, {-2.5f, "-2.5"}, {1e-7f, "1e-07"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(detail::ShortestFloat(value).dump(), text) << text;
}

} // namespace
