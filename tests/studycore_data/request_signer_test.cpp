/*
 * Checks request signing against fixed vectors, from the bare HMAC up to the finished headers.
 * hmacSha256Hex is tested first because the signature is built from it in two stages: the secret
 * keys a hash of the token, and that result keys a hash of the canonical request text. signWith
 * takes the secret and timestamp as arguments, so its output can be compared with constants. sign
 * supplies both itself, so its test compares two results and looks at their shape.
 */
#include "core/services/request_signer.h"

#include <gtest/gtest.h>

#include "core/crypto/digest.h"
#include "support/fake_clock.h"

namespace pexaro {
namespace {

TEST(RequestSigner, HmacMatchesRfc4231) {
  struct Case {
    // Holding key and data as std::string carries their length along, so bytes above 0x7f and long
    // runs reach the HMAC unchanged.
    std::string key, data;
    const char* mac;
  };
  // The key lengths cover both ways HMAC prepares a key: 4, 20 and 25 bytes are padded to the
  // 64-byte SHA-256 block, while 131 bytes are hashed first.
  const Case cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16"
       "\x17\x18\x19",
       std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The "
       "key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) EXPECT_EQ(hmacSha256Hex(c.key, c.data), c.mac);
}

// Expected signatures computed outside this code base, with Python's hmac module:
//   uk = hmac.new(secret.encode(), token.encode(), sha256).digest()
//   hmac.new(uk, f"POST\n/guardian/invite\n{ts}\n{body}".encode(), sha256).hexdigest()
TEST(RequestSigner, TwoStageSignatureMatchesIndependentVector) {
  // The secret goes in as its 64 characters of text and is not decoded from hex. The inequality at
  // the end of this test guards that choice.
  const std::string secret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.test-token";
  const int64_t ts = 1735732800000;
  auto h = RequestSigner::signWith(secret, ts, token, R"({"teen_email":"ana@example.com"})", "POST",
                                   "/guardian/invite");
  EXPECT_EQ(h.at("X-PX-Ts"), "1735732800000");
  EXPECT_EQ(h.at("X-PX-Sig"), "b3e84855357f8a2a3a9942f69469fa928e76cf939743060dc9a21c8c788f26c1");
  EXPECT_EQ(h.size(), 2u);

  // An empty body still leaves the newline after the timestamp in the signed text, as the
  // canonical() check below shows: "POST\n/p\n12\n" ends there with nothing after it.
  auto empty = RequestSigner::signWith(secret, ts, token, "", "POST", "/guardian/invite");
  EXPECT_EQ(empty.at("X-PX-Sig"),
            "619e432689df1132988cbfdf3ef10d47ff761d37ec38fa9999b68a40c2012a40");
  EXPECT_EQ(RequestSigner::canonical("POST", "/p", "12", ""), "POST\n/p\n12\n");

  // Keying the first stage with the 32 bytes the hex spells would give this other signature.
  EXPECT_NE(h.at("X-PX-Sig"), "2671c48bc5f886956e2dfd52ce49c5862263129624f35e4e4257a9f7d8125e5f");
}

TEST(RequestSigner, SignsWithTheBuildSecretAndTheClock) {
  test::FakeClock clock;
  auto a = RequestSigner::sign("token", "{}", "POST", "/guardian/account/delete");
  // One millisecond is the smallest step of the timestamp. Token, body, method and path stay
  // equal, so a different signature can come just from the signed time.
  clock.setNowMs(clock.nowMs() + 1);
  auto b = RequestSigner::sign("token", "{}", "POST", "/guardian/account/delete");
  EXPECT_EQ(a.at("X-PX-Ts"), std::to_string(test::FakeClock::kDefaultEpochMs));
  EXPECT_NE(a.at("X-PX-Ts"), b.at("X-PX-Ts"));
  EXPECT_NE(a.at("X-PX-Sig"), b.at("X-PX-Sig"));
  const std::string& sig = a.at("X-PX-Sig");
  // A SHA-256 MAC is 32 bytes, hence 64 hex digits. They must be lowercase, as in the vectors
  // above.
  EXPECT_EQ(sig.size(), 64u);
  EXPECT_EQ(sig.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace pexaro
