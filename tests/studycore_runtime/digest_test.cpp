#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/crypto/digest.h"

namespace pexaro {
namespace {

const std::string k448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

TEST(DigestTest, ShaMatchesFipsExamples) {
  EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(sha1Hex(k448Bits), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex(k448Bits),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(sha256Raw("abc").size(), 32u);
  EXPECT_EQ(toHex(sha1Raw("abc")), sha1Hex("abc"));
  // Embedded NUL bytes are data, not an end marker.
  EXPECT_NE(sha256Hex(std::string("a\0b", 3)), sha256Hex("a"));
}

TEST(DigestTest, HmacSha256MatchesRfc4231) {
  const std::string longKey(131, '\xaa');
  struct Case {
    const char* name;
    std::string key;
    std::string data;
    const char* mac;
  } cases[] = {
      {"1", std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"2", "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"3", std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"6", longKey, "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"7", longKey,
       "This is a test using a larger than block-size key and a larger than block-size data. "
       "The key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hmacSha256Hex(c.key, c.data), c.mac) << "test case " << c.name;
    EXPECT_EQ(toHex(hmacSha256(c.key, c.data)), c.mac) << "test case " << c.name;
  }
  EXPECT_EQ(hmacSha256("", "").size(), 32u);
}

TEST(Base64Test, MatchesRfc4648AndRoundTripsBytes) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64Encode(plain), encoded);
    EXPECT_EQ(base64Decode(encoded), plain);
  }
  const std::string bytes("\x00\xfb\xff\x10", 4);
  EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
  EXPECT_EQ(base64Decode("Zg"), "f");  // padding may be left out
  EXPECT_EQ(base64UrlEncode("\xfb\xff"), "-_8");
  EXPECT_EQ(base64UrlDecode("-_8"), "\xfb\xff");
  EXPECT_EQ(base64UrlDecode("-_8="), "\xfb\xff");
}

TEST(Base64Test, RejectsMalformedText) {
  for (const char* bad : {"Zm9v!", "Z", "Zg=", "Zg===", "Z=g=", " Zg==", "Zg==\n", "Zm9v-_"}) {
    EXPECT_THROW(base64Decode(bad), std::invalid_argument) << bad;
  }
  EXPECT_THROW(base64UrlDecode("+/8"), std::invalid_argument);
}

}  // namespace
}  // namespace pexaro
