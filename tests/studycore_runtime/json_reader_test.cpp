#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "core/json/json_reader.h"

namespace pexaro {
namespace {

const char* kProfile = R"({
  "xp": 120, "ratio": 0.75, "whole": 3.0, "name": "Ana", "pro": false,
  "nothing": null, "tags": ["a"], "goals": {"daily": 30},
  "big": 18446744073709551615, "negative": -5
})";

TEST(JsonReaderTest, ReadsEachKindStrictly) {
  const auto doc = parseJson(kProfile);
  EXPECT_EQ(readInt(doc, "xp"), 120);
  EXPECT_EQ(readInt(doc, "negative"), -5);
  EXPECT_DOUBLE_EQ(readDouble(doc, "ratio"), 0.75);
  EXPECT_DOUBLE_EQ(readDouble(doc, "whole"), 3.0);
  EXPECT_DOUBLE_EQ(readDouble(doc, "xp", AcceptInt::Yes), 120.0);
  EXPECT_EQ(readString(doc, "name"), "Ana");
  EXPECT_FALSE(readBool(doc, "pro"));
  EXPECT_EQ(readArray(doc, "tags").size(), 1u);
  EXPECT_EQ(readInt(readObject(doc, "goals"), "daily"), 30);
}

TEST(JsonReaderTest, WrongKindsFailWithTheKeyAndWhatWasFound) {
  const auto doc = parseJson(kProfile);
  struct Case {
    const char* key;
    std::function<void()> read;
    JsonKind found;
  } cases[] = {
      {"whole", [&] { readInt(doc, "whole"); }, JsonKind::Real},  // 3.0 is not an integer
      {"xp", [&] { readDouble(doc, "xp"); }, JsonKind::Int},      // nor 120 a real, unless asked
      {"name", [&] { readInt(doc, "name"); }, JsonKind::String},
      {"pro", [&] { readString(doc, "pro"); }, JsonKind::Bool},
      {"xp", [&] { readBool(doc, "xp"); }, JsonKind::Int},
      {"missing", [&] { readString(doc, "missing"); }, JsonKind::Missing},
      {"nothing", [&] { readString(doc, "nothing"); }, JsonKind::Null},
      {"tags", [&] { readObject(doc, "tags"); }, JsonKind::Array},
      {"big", [&] { readInt(doc, "big"); }, JsonKind::Int},  // beyond 64-bit signed
      {"ratio", [&] { readOptionalInt(doc, "ratio"); }, JsonKind::Real},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << c.key << ": no exception";
    } catch (const JsonFormatException& e) {
      EXPECT_EQ(e.key(), c.key);
      EXPECT_EQ(e.found(), c.found) << c.key;
      EXPECT_EQ(e.code(), "json_format");
      EXPECT_NE(e.detail().find(c.key), std::string::npos) << e.detail();
    }
  }
}

TEST(JsonReaderTest, MissingAndNullAreToldApart) {
  const auto doc = parseJson(kProfile);
  EXPECT_TRUE(isMissing(doc, "absent"));
  EXPECT_FALSE(isNull(doc, "absent"));
  EXPECT_TRUE(isNull(doc, "nothing"));
  EXPECT_FALSE(isMissing(doc, "nothing"));
  EXPECT_EQ(jsonKindOf(doc, "absent"), JsonKind::Missing);
  EXPECT_EQ(jsonKindOf(doc, "nothing"), JsonKind::Null);
  // Optional readers treat both as "no value" but still check the kind of a present one.
  EXPECT_EQ(readOptionalString(doc, "absent"), std::nullopt);
  EXPECT_EQ(readOptionalString(doc, "nothing"), std::nullopt);
  EXPECT_EQ(readOptionalInt(doc, "xp"), 120);
  EXPECT_EQ(readOptionalDouble(doc, "xp", AcceptInt::Yes), 120.0);
  EXPECT_EQ(readOptionalArray(doc, "nothing"), nullptr);
  EXPECT_NE(readOptionalObject(doc, "goals"), nullptr);
  EXPECT_THROW(readOptionalBool(doc, "name"), JsonFormatException);
}

TEST(JsonReaderTest, BareValuesNonObjectsAndBadText) {
  const auto list = parseJson("[1, 2.5, \"x\", true]");
  EXPECT_EQ(asInt(list[0]), 1);
  EXPECT_DOUBLE_EQ(asDouble(list[1]), 2.5);
  EXPECT_EQ(asString(list[2]), "x");
  EXPECT_TRUE(asBool(list[3]));
  EXPECT_THROW(asInt(list[1], "item"), JsonFormatException);
  EXPECT_THROW(readInt(list, "xp"), JsonFormatException);  // not an object
  EXPECT_THROW(parseJson("{\"a\": }"), JsonFormatException);
  EXPECT_THROW(parseJson(""), JsonFormatException);
  // A number too large for any kind is a format error too, not a library exception.
  EXPECT_THROW(parseJson("[7E777]"), JsonFormatException);
  EXPECT_THROW(parseOrderedJson("{\"a\": -1e99999}"), JsonFormatException);
}

TEST(JsonReaderTest, NestingPastTheBoundIsAFormatError) {
  auto nested = [](std::size_t depth, std::string inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
  };
  EXPECT_EQ(parseJson(nested(kMaxJsonDepth)).size(), 1u);
  EXPECT_THROW(parseJson(nested(kMaxJsonDepth + 1)), JsonFormatException);
  EXPECT_THROW(parseOrderedJson(nested(100000)), JsonFormatException);
  EXPECT_TRUE(parseJsonOrDiscarded(nested(100000)).is_discarded());
  EXPECT_TRUE(parseOrderedJsonOrDiscarded("{\"a\":" + nested(200) + "}").is_discarded());
  EXPECT_FALSE(parseJsonOrDiscarded(nested(3)).is_discarded());
  // Brackets inside strings (escaped quotes included) are text, not nesting.
  const std::string inString =
      "[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]";
  EXPECT_EQ(parseJson(inString).size(), 1u);
  EXPECT_TRUE(jsonDepthWithin(inString, 1));
  EXPECT_FALSE(jsonDepthWithin("{\"k\":[{}]}", 2));
  EXPECT_TRUE(jsonDepthWithin("{\"k\":[]}", 2));
}

TEST(JsonReaderTest, OrderedJsonKeepsKeyOrderAndReadsTheSame) {
  const auto doc = parseOrderedJson(R"({"z": 1, "a": 2.5, "m": null})");
  EXPECT_EQ(doc.dump(), R"({"z":1,"a":2.5,"m":null})");
  EXPECT_EQ(readInt(doc, "z"), 1);
  EXPECT_THROW(readInt(doc, "a"), JsonFormatException);
  EXPECT_TRUE(isNull(doc, "m"));
}

}  // namespace
}  // namespace pexaro
