/*
 * Turns JSON text into records and back, and checks what each of the two dialects takes. Saved
 * data must round-trip to the same bytes and skips unknown fields, while content refuses them and
 * names the file and field at fault. The last test runs an engine on a temporary folder to follow
 * a localized text from one language to another.
 */
#include "engine/assets/assets.hpp"
#include "engine/data/json_writer.hpp"
#include "engine/math/curve.hpp"
#include "engine/strings/string_tables.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using Content = GameTest;

enum class Fruit { Cherry = 1, Lemon = 5 };

struct Basket {
    std::int64_t Gold = 7;
    float Weight = 0.f;
    std::string Label;
    OrderedMap<Fruit, int> Counts;
    OrderedMap<std::string, std::vector<Cell>> Places;
    std::optional<bool> Ripe;
    // The round trip compares whole strings, so the order of names here must match the order of
    // fields in its JSON.
    VELMORA_RECORD(Gold, Weight, Label, Counts, Places, Ripe)
};

struct Poster {
    SpriteRef Picture;
    Curve Growth;
    std::vector<Basket> Baskets;
    VELMORA_RECORD(Picture, Growth, Baskets)
};

Poster ReadPoster(std::string_view json) {
    return DataNode::Parse(json, "poster.json", DataDialect::Content).As<Poster>();
}

TEST(SavedRecords, RoundTripExactlyAndInOrder) {
    // Gold is the largest 64-bit integer, which a detour through double would round. Key 5 stands
    // before key 1, so a map that sorted its keys would fail.
    const std::string json =
        R"({"Gold":9223372036854775807,"Weight":0.1,"Label":"é\"{[","Counts":[{"key":5,"value":2},)"
        R"({"key":1,"value":3}],"Places":{"z":[{"x":1,"y":-2,"z":0}],"a":[]},"Ripe":null})";
    EXPECT_EQ(ToJson(DataNode::Parse(json).As<Basket>()), json);
    EXPECT_EQ(DataNode::Parse(R"({"Unknown":1})").As<Basket>().Gold, 7);
}

TEST(SavedRecords, RefuseWhatTheyCannotHold) {
    for (const std::string json :
         {R"({"Gold":9223372036854775808})", R"({"Gold":1.5})", R"({"Gold":"1"})", R"({"Weight":1e200})",
          R"({"Counts":{"1":2}})", R"({"Counts":[{"key":1},{"key":1}]})", "[]", "{"})
        EXPECT_THROW(DataNode::Parse(json).As<Basket>(), DataError) << json;
    // Nesting this deep must end in a DataError, not in an exhausted stack.
    EXPECT_THROW(DataNode::Parse(std::string(100000, '[') + std::string(100000, ']')), DataError);
}

TEST_F(Content, ReadsNamesAndCurves) {
    const Poster poster = ReadPoster(R"({"Growth":{"Keys":[[0,1],[1,100]],"Shape":"Exponential"},
                                         "Baskets":[{"Gold":2.5e9,"Counts":{"Lemon":4}}]})");
    // Halfway from 1 to 100 on an exponential curve is 1 * 100^0.5 = 10; past the last key the
    // curve holds its end value.
    EXPECT_FLOAT_EQ(poster.Growth.Evaluate(0.5f), 10.f);
    EXPECT_FLOAT_EQ(poster.Growth.Evaluate(2.f), 100.f);
    EXPECT_EQ(poster.Baskets[0].Gold, 2'500'000'000);
    EXPECT_EQ(poster.Baskets[0].Counts.at(Fruit::Lemon), 4);
}

TEST_F(Content, AMistakeIsNamedWithItsFileAndField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Baskets":[{},{"Gold":true}]})", "poster.json: Baskets[1].Gold: expected a whole number"},
        {R"({"Baskets":[{"Glod":1}]})", "Baskets[0].Glod: is not a known field"},
        {R"({"Baskets":[{"Counts":{"Plum":1}}]})", "'Plum' is not a"},
        {R"({"Picture":"nowhere"})", "Picture: no Sprite has the address 'nowhere'"},
    };
    for (const auto& [json, message] : cases)
        EXPECT_THAT([text = json] { ReadPoster(text); }, ThrowsMessage<DataError>(HasSubstr(message)));
}

TEST(Strings, FallBackToEnglishThenToTheKeyAndNeverExpandAnArgument) {
    const TempFolder folder;
    folder.Write("strings/en-US/a.json", R"({"hello":"Hello {0} {x} {y}","bye":"Bye"})");
    folder.Write("strings/de/a.json", R"({"hello":"{x}, hallo {0}"})");
    Engine engine({.DataFolder = folder.Path(), .AssetsFolder = folder.Path()});
    const LocalizedEntryData hello = Entry("hello", "{x}").With("x", 3);

    // The argument "{x}" lands in {0} as plain text and is not expanded again, while the
    // template's own {x} becomes 3. {y} has no argument and stays.
    EXPECT_EQ(hello.Text(), "Hello {x} 3 {y}");
    EXPECT_FALSE(engine.Strings().SelectLocale("../de"));
    EXPECT_TRUE(engine.Strings().SelectLocale("de"));
    EXPECT_EQ(hello.Text(), "3, hallo {x}");
    EXPECT_EQ(Localize("bye"), "Bye");
    const LogCapture log;
    EXPECT_EQ(Localize("lost.key"), "lost.key");
    EXPECT_EQ(log.Errors.size(), 1u);
}

} // namespace
} // namespace velmora
