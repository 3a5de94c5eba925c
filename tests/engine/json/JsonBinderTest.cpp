/*
 * Checks how JSON text becomes records and back: which key binds to which field, what an absent or
 * null member leaves behind, and how a failed read names the place where it failed. Records with
 * JsonFields start from their own defaults and are filled key by key; records with JsonConstructor
 * are built from arguments looked up by key. Read returns a result that is asked Ok() before its
 * Value() is used, so the tests assert that first. Two tables of documents drive the parameterized
 * suites.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonBinder.hpp"

namespace {

using engine::JsonBinder;
using engine::JsonNames;

// Label starts as a non-empty word so that a test can tell a field left alone from one reset to an
// empty string.
struct Item {
    int Count = 0;
    std::string Label = "unnamed";

    // Pairs JSON keys with members; the order of the calls is also the order in which Write puts
    // the keys out. As self is a deduced reference, one list can serve a const record as well as a
    // mutable one.
    static void JsonFields(auto& self, auto& field) {
        field("Count", self.Count);
        field("Label", self.Label);
    }
};

// Covers plain values, text, a list and three ways to hold nothing: an optional string, an
// optional record and a shared record. TargetScore starts at 7 rather than 0, so 7 in a result
// shows that no key reached it.
struct Sample {
    int TargetScore = 7;
    bool Unlocked = false;
    std::string Text;
    std::optional<std::string> Error;
    std::int64_t Big = 0;
    std::vector<Item> Items;
    std::optional<Item> Extra;
    std::shared_ptr<Item> Shared;

    static void JsonFields(auto& self, auto& field) {
        field("TargetScore", self.TargetScore);
        field("Unlocked", self.Unlocked);
        field("Text", self.Text);
        field("Error", self.Error);
        field("Big", self.Big);
        field("Items", self.Items);
        field("Extra", self.Extra);
        field("Shared", self.Shared);
    }
};

// Built only through its constructor; the reader binds members to argument names.
struct Pair {
    std::string First;
    std::string Second;
    Pair() = default;
    // The "ctor:" prefix leaves a mark in the values: a reader that filled the members directly
    // would yield "a" instead of "ctor:a".
    Pair(std::string first, std::string second) : First("ctor:" + first), Second("ctor:" + second) {}

    // Names match the constructor's parameters by position. Both are strings, so swapping the two
    // names would still compile and silently swap the values.
    static auto JsonConstructor() {
        return engine::JsonArguments<std::string, std::string>{"first", "second"};
    }
};

// Seven arguments of mixed kinds, as store entries are built.
struct Offer {
    // Differs from int's own default of 0, so a test can see whether an absent key gave the
    // argument 0 or left this initializer in place.
    int coins = -1;
    bool consumable = false;
    std::string image;
    double price = 0;
    bool removeAds = false;
    std::string sku;
    std::optional<std::string> label;
    Offer() = default;
    Offer(int coinCount, bool isConsumable, std::string imageName, double priceUsd, bool removesAds,
          std::string skuAndroid, std::optional<std::string> detailsLabel)
        : coins(coinCount),
          consumable(isConsumable),
          image(std::move(imageName)),
          price(priceUsd),
          removeAds(removesAds),
          sku(std::move(skuAndroid)),
          label(std::move(detailsLabel)) {}

    // The type list, the key list and the constructor's parameters run in parallel and must change
    // together. For example, "price_usd" stands fourth, is read as a double and arrives as
    // priceUsd. The keys need not resemble the member names.
    static auto JsonConstructor() {
        return engine::JsonArguments<int, bool, std::string, double, bool, std::string,
                                     std::optional<std::string>>{"coin_count",   "consumable", "image_name",
                                                                 "price_usd",    "remove_ads", "sku_android",
                                                                 "details_label"};
    }
};

struct NameCase {
    const char* document;
    JsonNames names;
    // A value of 7 stands for "no key matched", because that is the default of
    // Sample::TargetScore.
    int expectedTarget;

    // GoogleTest finds this by argument-dependent lookup and uses it to describe the row in a
    // failure; otherwise it would dump the struct's bytes.
    friend void PrintTo(const NameCase& c, std::ostream* os) {
        *os << c.document << (c.names == JsonNames::Exact ? " (exact)" : " (ignore case)");
    }
};

class JsonNameMatching : public ::testing::TestWithParam<NameCase> {};

// Runs once for each row of the table below. A key that matches nothing is no error, so rows
// expecting 7 must pass the Ok() check too.
TEST_P(JsonNameMatching, BindsByRule) {
    const auto& c = GetParam();
    auto result = JsonBinder::Read<Sample>(c.document, c.names);
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().TargetScore, c.expectedTarget);
}

// The rows differ in spelling, in rule, or in both. "targetscore" gives 1000 when case is ignored
// but leaves 7 under Exact. The row with "Unknown" shows that an unmatched key is skipped together
// with its whole nested value.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNameMatching,
    ::testing::Values(NameCase{R"({"TargetScore":1000})", JsonNames::IgnoreCase, 1000},
                      NameCase{R"({"targetscore":1000})", JsonNames::IgnoreCase, 1000},
                      NameCase{R"({"TARGETSCORE":1000})", JsonNames::IgnoreCase, 1000},
                      // An underscore makes it another name: the field keeps its default.
                      NameCase{R"({"Target_Score":1000})", JsonNames::IgnoreCase, 7},
                      NameCase{R"({"targetscore":1000})", JsonNames::Exact, 7},
                      NameCase{R"({"TargetScore":1000})", JsonNames::Exact, 1000},
                      // The exact spelling wins over a case variant wherever it stands.
                      NameCase{R"({"targetScore":1,"TargetScore":2})", JsonNames::IgnoreCase, 2},
                      NameCase{R"({"Unknown":{"deep":[1,2]},"Other":"x"})", JsonNames::IgnoreCase, 7},
                      NameCase{R"({})", JsonNames::IgnoreCase, 7}));

// An empty object in a list still makes an element: {} becomes an Item holding its defaults, and
// {"Count":3} changes Count while Label stays "unnamed".
TEST(JsonBinder, AbsentMembersKeepConstructorDefaults) {
    auto result = JsonBinder::Read<Sample>(R"({"Items":[{"Count":3},{}]})", JsonNames::IgnoreCase);
    ASSERT_TRUE(result.Ok()) << result.Error();
    const Sample& s = result.Value();
    EXPECT_EQ(s.TargetScore, 7);
    EXPECT_FALSE(s.Error.has_value());
    EXPECT_FALSE(s.Extra.has_value());
    EXPECT_EQ(s.Shared, nullptr);
    // Asserted rather than expected, because indexing a shorter vector below would be undefined
    // behaviour.
    ASSERT_EQ(s.Items.size(), 2u);
    EXPECT_EQ(s.Items[0].Count, 3);
    EXPECT_EQ(s.Items[0].Label, "unnamed");
    EXPECT_EQ(s.Items[1].Label, "unnamed");
}

// Null is accepted where a type has an empty state: a string becomes "", an optional has no value
// and a shared pointer is null. An int has none, so the NullForInt row further down expects an
// error.
TEST(JsonBinder, NullReadsAsNone) {
    auto result = JsonBinder::Read<Sample>(R"({"Text":null,"Error":null,"Extra":null,"Shared":null})",
                                           JsonNames::IgnoreCase);
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().Text, "");
    EXPECT_FALSE(result.Value().Error.has_value());
    EXPECT_FALSE(result.Value().Extra.has_value());
    EXPECT_EQ(result.Value().Shared, nullptr);
}

// The chosen name rule covers constructor arguments as well: "FIRST" feeds the argument called
// "first", and the surplus "third" is ignored.
TEST(JsonBinder, ConstructorArgumentsBoundByNameIgnoringCase) {
    auto result = JsonBinder::Read<Pair>(R"({"FIRST":"a","Second":"b","third":"c"})", JsonNames::IgnoreCase);
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().First, "ctor:a");
    EXPECT_EQ(result.Value().Second, "ctor:b");

    // With no keys at all the two-argument constructor still runs, on empty strings. The default
    // constructor would have left First as "" without the prefix.
    auto absent = JsonBinder::Read<Pair>(R"({})", JsonNames::IgnoreCase);
    ASSERT_TRUE(absent.Ok());
    EXPECT_EQ(absent.Value().First, "ctor:");
}

TEST(JsonBinder, SevenArgumentConstructorGetsTypeDefaultsForMissingKeys) {
    auto full = JsonBinder::Read<Offer>(
        R"({"COIN_COUNT":500,"consumable":true,"Image_Name":"chest","price_usd":4.99,"remove_ads":true,)"
        R"("sku_android":"coins_500","details_label":"best"})",
        JsonNames::IgnoreCase);
    ASSERT_TRUE(full.Ok()) << full.Error();
    EXPECT_EQ(full.Value().coins, 500);
    EXPECT_TRUE(full.Value().consumable);
    EXPECT_EQ(full.Value().image, "chest");
    EXPECT_DOUBLE_EQ(full.Value().price, 4.99);
    EXPECT_TRUE(full.Value().removeAds);
    EXPECT_EQ(full.Value().sku, "coins_500");
    // Comparing an optional with a plain value is false when it is empty, so this checks presence
    // and content together.
    EXPECT_EQ(full.Value().label, "best");

    auto sparse = JsonBinder::Read<Offer>(R"({"sku_android":"x"})", JsonNames::IgnoreCase);
    ASSERT_TRUE(sparse.Ok()) << sparse.Error();
    EXPECT_EQ(sparse.Value().coins, 0) << "an absent argument is its type's default, not the field's";
    EXPECT_FALSE(sparse.Value().label.has_value());

    // The message names the JSON key "price_usd", not the member "price", so an error can be
    // traced straight to the document.
    auto bad = JsonBinder::Read<Offer>(R"({"price_usd":"free"})", JsonNames::IgnoreCase);
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.Error().find("price_usd: expected a number"), std::string::npos) << bad.Error();
}

struct BadCase {
    const char* name;
    // A std::string rather than a C string, since the Garbage row begins with a zero byte that
    // would end a C string at once.
    std::string document;
    // Matched as a substring, so a row can fix the path and the reason without pinning the rest of
    // the message.
    const char* errorContains;
    // Prints the short name because a document can be huge; DeepNesting alone is 200000 characters
    // long.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class JsonBadDocuments : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonBadDocuments, FailWithAClearMessage) {
    const auto& c = GetParam();
    auto result = JsonBinder::Read<Sample>(c.document, JsonNames::IgnoreCase);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find(c.errorContains), std::string::npos) << result.Error();
}

// Integer rows sit one step outside the range: 2147483648 is INT32_MAX + 1 and -2147483649 is
// INT32_MIN - 1. 1e400 exceeds what a double holds and fails while parsing, whereas the 30-digit
// integer gets through the parser and is refused at its field. In BadUtf8, byte C3 opens a
// two-byte sequence that 28 cannot continue. Paths count from zero, so Items[1].Count is in the
// second element. The last argument turns each name into a test name, so names must be unique and
// use letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonBadDocuments,
    ::testing::Values(
        BadCase{"Empty", "", "not JSON"}, BadCase{"Html", "<html><body>502</body></html>", "not JSON"},
        BadCase{"Truncated", R"({"TargetScore":10,"Items":[{"Count":)", "not JSON"},
        BadCase{"TrailingGarbage", R"({"TargetScore":10} x)", "not JSON"},
        BadCase{"Garbage", std::string("\x00\xff\xfe{\x01", 5), "not JSON"},
        BadCase{"BadUtf8", "{\"Text\":\"\xc3\x28\"}", "not JSON"},
        BadCase{"RootArray", "[1,2]", "document: expected an object, got an array"},
        BadCase{"RootNumber", "42", "document: expected an object"},
        BadCase{"StringForInt", R"({"TargetScore":"1000"})",
                "TargetScore: expected a 32-bit integer, got a string"},
        BadCase{"FractionForInt", R"({"TargetScore":12.5})", "TargetScore: expected a 32-bit integer"},
        BadCase{"NullForInt", R"({"TargetScore":null})", "TargetScore: expected a 32-bit integer, got null"},
        BadCase{"IntOverflow", R"({"TargetScore":2147483648})", "TargetScore: expected a 32-bit integer"},
        BadCase{"IntUnderflow", R"({"TargetScore":-2147483649})", "TargetScore: expected a 32-bit integer"},
        BadCase{"Huge", R"({"TargetScore":1e400})", "not JSON: number overflow"},
        BadCase{"HugeInteger", R"({"Big":123456789012345678901234567890})", "Big: expected a 64-bit integer"},
        BadCase{"NumberForBool", R"({"Unlocked":1})", "Unlocked: expected true or false"},
        BadCase{"ObjectForString", R"({"Text":{}})", "Text: expected a string, got an object"},
        BadCase{"ObjectForArray", R"({"Items":{}})", "Items: expected an array"},
        BadCase{"NestedPath", R"({"Items":[{"Count":1},{"Count":true}]})",
                "Items[1].Count: expected a 32-bit integer"},
        BadCase{"DeepNesting", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 128"},
        BadCase{"ArrayForRecord", R"({"Extra":[]})", "Extra: expected an object, got an array"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonBinder, BracketsInsideStringsAreNotNesting) {
    // Far more brackets than the nesting limit of 128, placed behind an escaped quote. A depth
    // check that took that quote for the end of the string would count them and refuse the
    // document.
    const std::string brackets = "\\\"" + std::string(300, '[') + std::string(300, '{');
    auto result = JsonBinder::Read<Sample>(R"({"Text":")" + brackets + R"(","Items":[{"Label":"]]"}]})",
                                           JsonNames::IgnoreCase);
    ASSERT_TRUE(result.Ok()) << result.Error();
    // The backslash and quote decode to one character, so 1 + 300 + 300 gives 601.
    EXPECT_EQ(result.Value().Text.size(), 601u);
    EXPECT_EQ(result.Value().Items.at(0).Label, "]]");
}

// The accepting side of the overflow rows: the outermost values still fit. INT64_MAX also shows
// that integers keep full precision, since a double would round it to 2^63.
TEST(JsonBinder, LimitsOfIntegersAreAccepted) {
    auto result = JsonBinder::Read<Sample>(R"({"TargetScore":-2147483648,"Big":9223372036854775807})",
                                           JsonNames::IgnoreCase);
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().TargetScore, INT32_MIN);
    EXPECT_EQ(result.Value().Big, INT64_MAX);
}

// Empty members are not written alike: the unset Error comes out as "", while the unset Extra and
// Shared come out as null. No member is left out for holding its default.
TEST(JsonBinder, WriterUsesExactNamesInDeclarationOrderCompactly) {
    Sample s;
    s.TargetScore = 1250;
    s.Unlocked = true;
    s.Items = {Item{2, "b"}};
    EXPECT_EQ(JsonBinder::Write(s), R"({"TargetScore":1250,"Unlocked":true,"Text":"","Error":"","Big":0,)"
                                    R"("Items":[{"Count":2,"Label":"b"}],"Extra":null,"Shared":null})");
}

TEST(JsonBinder, WrittenRecordReadsBackUnderBothRules) {
    Sample s;
    s.TargetScore = -5;
    // Holds a two-byte UTF-8 letter and quotes that need escaping, so both must survive the round
    // trip.
    s.Text = "caf\xc3\xa9 \"quoted\"";
    s.Error = "unknown";
    s.Big = INT64_MIN;
    s.Extra = Item{9, "x"};
    s.Shared = std::make_shared<Item>(Item{4, "y"});
    // Write uses the exact spelling of the keys, which is why its output must satisfy the strict
    // rule as well as the loose one.
    for (auto names : {JsonNames::IgnoreCase, JsonNames::Exact}) {
        auto back = JsonBinder::Read<Sample>(JsonBinder::Write(s), names);
        ASSERT_TRUE(back.Ok()) << back.Error();
        EXPECT_EQ(back.Value().TargetScore, -5);
        EXPECT_EQ(back.Value().Text, s.Text);
        EXPECT_EQ(back.Value().Error, "unknown");
        EXPECT_EQ(back.Value().Big, INT64_MIN);
        ASSERT_TRUE(back.Value().Extra.has_value());
        EXPECT_EQ(back.Value().Extra->Count, 9);
        ASSERT_NE(back.Value().Shared, nullptr);
        EXPECT_EQ(back.Value().Shared->Label, "y");
    }
}

// The root may be a list as well as a record, and ignoring case reaches the keys inside its
// elements.
TEST(JsonBinder, ArraysOfRecordsAtTheRoot) {
    auto result =
        JsonBinder::Read<std::vector<Item>>(R"([{"count":1},{"LABEL":"z"}])", JsonNames::IgnoreCase);
    ASSERT_TRUE(result.Ok()) << result.Error();
    ASSERT_EQ(result.Value().size(), 2u);
    EXPECT_EQ(result.Value()[0].Count, 1);
    EXPECT_EQ(result.Value()[1].Label, "z");

    // With no field name in front, the path starts at the index: "[1]" is the second element, the
    // bare 3.
    auto bad = JsonBinder::Read<std::vector<Item>>(R"([{"count":1},3])", JsonNames::IgnoreCase);
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.Error().find("[1]: expected an object"), std::string::npos) << bad.Error();
}

}  // namespace
