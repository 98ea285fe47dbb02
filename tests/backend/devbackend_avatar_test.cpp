// The avatar service stand-in draws from the request alone: option values it does not know keep
// the seed's roll instead of indexing its drawings, and each known one draws its own way.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "avatar_art.h"

namespace devbackend {
namespace {

TEST(DevBackendAvatar, HairVariantsPickByTheirNumberOnly) {
  auto draw = [](std::map<std::string, std::string> params) {
    params["seed"] = "aluna-demo";
    auto svg = drawAvatar("lorelei", params);
    EXPECT_TRUE(svg);
    return svg.value_or("");
  };
  const std::string rolled = draw({});
  // Characters below '0' and bytes past ASCII once indexed before the drawings' arrays.
  for (const char* hair : {"variant1/", "variant0!", "variant ", "variantX", "variant\xc3\xa9",
                           "variant\xff", "variant1:"})
    EXPECT_EQ(draw({{"hair", hair}}), rolled) << hair;
  for (const char* hair : {"variant00", "variant49", "variant1", "variant001", "happy01"})
    EXPECT_EQ(draw({{"hair", hair}}), rolled) << hair;
  std::set<std::string> seen;
  for (int n = 1; n <= 48; ++n) {
    char id[16];
    std::snprintf(id, sizeof id, "variant%02d", n);
    seen.insert(draw({{"hair", id}}));
  }
  EXPECT_EQ(seen.size(), 48u);
}

}  // namespace
}  // namespace devbackend
