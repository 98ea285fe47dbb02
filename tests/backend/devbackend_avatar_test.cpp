// The avatar service stand-in draws from the request alone: option values it does not know keep
// the seed's roll instead of indexing its drawings.

#include <gtest/gtest.h>

#include "avatar_art.h"

namespace devbackend {
namespace {

TEST(DevBackendAvatar, HairVariantsPickByTheirLastDigitOnly) {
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
  EXPECT_NE(draw({{"hair", "variant01"}}), draw({{"hair", "variant02"}}));
  EXPECT_EQ(draw({{"hair", "variant01"}}), draw({{"hair", "variant45"}}));
}

}  // namespace
}  // namespace devbackend
