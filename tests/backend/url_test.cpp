#include <gtest/gtest.h>

#include "core/net/url.h"

namespace pexaro {
namespace {

TEST(Url, EncodeDecodeRoundTripsEveryByte) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string enc = percentEncode(all);
  EXPECT_EQ(
      enc.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
      std::string::npos);
  EXPECT_EQ(percentDecode(enc), all);
}

TEST(Url, QueryParsingKeepsOrderDuplicatesAndBadEscapes) {
  auto q = parseQuery("a=1&a=2&b=x+y%20z&c&d=%zz&=e");
  QueryParams expected{{"a", "1"}, {"a", "2"}, {"b", "x y z"}, {"c", ""}, {"d", "%zz"}, {"", "e"}};
  EXPECT_EQ(q, expected);
  EXPECT_EQ(appendQuery("http://h/p?x=1", {{"k", "a&b"}}), "http://h/p?x=1&k=a%26b");
  EXPECT_EQ(appendQuery("http://h/p", {}), "http://h/p");
}

}  // namespace
}  // namespace pexaro
