/*
 * Checks the readers that plugins use to take typed values out of a call's JSON arguments. Wrong
 * kinds are refused with BadArguments, never converted, while optional readers accept a missing
 * value. Base64 text is held to its exact form apart from line breaks.
 */
#include "engine/method_args.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::BadArguments;
using nlohmann::json;

TEST(MethodArgsTest, ReadersRefuseValuesOfTheWrongKind) {
  struct Case {
    const char* what;
    std::function<void()> read;
  };
  // One value of each kind, so that a reader can be pointed at the wrong one: "1" is text and must
  // not pass as the number 1, and the list fails because of its 2.
  const json args = {{"i", 3},   {"r", 1.5},     {"b", true},
                     {"s", "1"}, {"n", nullptr}, {"l", {"a", 2}}};
  const Case refused[] = {
      {"real as int", [&] { engine::argInt(args, "r"); }},
      {"bool as int", [&] { engine::argInt(args, "b"); }},
      {"text as int", [&] { engine::argInt(args, "s"); }},
      {"null as required int", [&] { engine::argInt(args, "n"); }},
      {"missing int", [&] { engine::argInt(args, "zz"); }},
      {"int as string", [&] { engine::argString(args, "i"); }},
      {"bool as number", [&] { engine::argNumber(args, "b"); }},
      {"text as bool", [&] { engine::optBool(args, "s", false); }},
      {"mixed list", [&] { engine::optStringList(args, "l"); }},
      {"array arguments", [&] { engine::argsObject(json::array()); }},
      {"text arguments", [&] { engine::argString(json("x"), "s"); }},
  };
  for (const auto& c : refused) EXPECT_THROW(c.read(), BadArguments) << c.what;

  EXPECT_EQ(engine::argInt(args, "i"), 3);
  // An integer is accepted where a number is wanted, though 1.5 is refused as an integer above.
  EXPECT_DOUBLE_EQ(engine::argNumber(args, "i"), 3.0);
  EXPECT_EQ(engine::optString(args, "n"), std::nullopt) << "null reads as absent";
  EXPECT_EQ(engine::optString(args, "zz"), std::nullopt);
  EXPECT_TRUE(engine::optBool(args, "zz", true));
  EXPECT_TRUE(engine::argsObject(nullptr).empty()) << "null arguments count as none";
}

TEST(MethodArgsTest, Base64IsDecodedStrictly) {
  auto decode = [](const char* text) { return engine::argBase64(json{{"d", text}}, "d"); };
  EXPECT_EQ(decode("aGk="), (std::vector<uint8_t>{'h', 'i'}));
  EXPECT_EQ(decode("aG\nk="), (std::vector<uint8_t>{'h', 'i'})) << "line breaks are allowed";
  EXPECT_TRUE(decode("").empty());
  // In turn: padding left out, a character outside the alphabet, data after padding, and two texts
  // whose lengths, 6 and 5, are not multiples of four.
  for (const char* bad : {"aGk", "a$k=", "aG=k", "aGk===", "////="})
    EXPECT_THROW(decode(bad), BadArguments) << bad;
  // The bytes encode to AP8K, and the zero among them shows that decoding does not stop at a null
  // byte.
  const uint8_t raw[] = {0, 255, 10};
  EXPECT_EQ(decode(engine::base64Encode(raw, 3).c_str()), std::vector<uint8_t>(raw, raw + 3));
}

}  // namespace
