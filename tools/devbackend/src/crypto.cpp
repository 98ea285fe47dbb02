/*
 * Makes random values, digests, password hashes and signed tokens on top of getrandom and GLib.
 * Binary data travels in std::string with an explicit length, since it may hold zero bytes, and is
 * turned into URL-safe base64 where it must be text. Password hashes and tokens both rest on
 * hmacSha256Raw, and both are checked by computing the value again and passing it to
 * constantTimeEquals. The functions share no mutable state, so they can be called in any order.
 */
#include "crypto.h"

#include <glib.h>
#include <sys/random.h>

#include <stdexcept>

namespace devbackend::crypto {

std::string randomBytes(size_t n) {
  std::string out(n, '\0');
  size_t got = 0;
  // getrandom may return fewer bytes than asked for, so the loop continues from where it stopped.
  while (got < n) {
    ssize_t r = getrandom(out.data() + got, n - got, 0);
    if (r < 0) throw std::runtime_error("getrandom failed");
    got += static_cast<size_t>(r);
  }
  return out;
}

std::string base64Url(std::string_view data) {
  gchar* enc = g_base64_encode(reinterpret_cast<const guchar*>(data.data()), data.size());
  std::string s(enc);
  g_free(enc);
  // Turns standard base64 into the URL-safe form: the bytes FB FF encode as "+/8=" and leave here
  // as "-_8".
  for (auto& c : s) {
    if (c == '+')
      c = '-';
    else if (c == '/')
      c = '_';
  }
  while (!s.empty() && s.back() == '=') s.pop_back();
  return s;
}

std::optional<std::string> base64UrlDecode(std::string_view text) {
  std::string s(text);
  for (auto& c : s) {
    // Both alphabets are accepted, but "=" is not, so text that still carries its padding gives no
    // value.
    if (c == '-')
      c = '+';
    else if (c == '_')
      c = '/';
    else if (!(g_ascii_isalnum(c) || c == '+' || c == '/'))
      return std::nullopt;
  }
  while (s.size() % 4) s += '=';
  gsize len = 0;
  guchar* dec = g_base64_decode(s.c_str(), &len);
  std::string out(reinterpret_cast<char*>(dec), len);
  g_free(dec);
  return out;
}

std::string randomToken(size_t bytes) {
  return base64Url(randomBytes(bytes));
}

std::string uuid4() {
  std::string b = randomBytes(16);
  // Sets the version digit to 4 and the top two bits of byte 8 to 10, as a random UUID requires:
  // AB becomes 4B, and FF becomes BF. The other 122 bits stay random.
  b[6] = static_cast<char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<char>((b[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    // char may be signed, and shifting a negative value would give a negative index into kHex.
    auto c = static_cast<unsigned char>(b[i]);
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

std::string sha256Raw(std::string_view data) {
  GChecksum* ck = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(ck, reinterpret_cast<const guchar*>(data.data()), data.size());
  guint8 buf[32];
  gsize len = sizeof buf;
  g_checksum_get_digest(ck, buf, &len);
  g_checksum_free(ck);
  return std::string(reinterpret_cast<char*>(buf), len);
}

std::string sha256Hex(std::string_view data) {
  gchar* hex = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(data.data()), data.size());
  std::string s(hex);
  g_free(hex);
  return s;
}

std::string hmacSha256Raw(std::string_view key, std::string_view data) {
  GHmac* h = g_hmac_new(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(key.data()), key.size());
  g_hmac_update(h, reinterpret_cast<const guchar*>(data.data()), data.size());
  guint8 buf[32];
  gsize len = sizeof buf;
  g_hmac_get_digest(h, buf, &len);
  g_hmac_unref(h);
  return std::string(reinterpret_cast<char*>(buf), len);
}

namespace {
constexpr int kIterations = 10000;

std::string pbkdf2(std::string_view password, std::string_view salt, int iterations) {
  // One 32-byte block is all we need (dkLen = hLen).
  std::string u = hmacSha256Raw(password, std::string(salt) + std::string("\0\0\0\1", 4));
  std::string t = u;
  // Starts at 1 because the first round is done above. Each round feeds on the previous one, and t
  // gathers the XOR of them all.
  for (int i = 1; i < iterations; ++i) {
    u = hmacSha256Raw(password, u);
    for (size_t j = 0; j < t.size(); ++j) t[j] = static_cast<char>(t[j] ^ u[j]);
  }
  return t;
}
}  // namespace

std::string hashPassword(std::string_view password) {
  // A new salt each time gives equal passwords different hashes, so a stored hash can be checked
  // only through verifyPassword.
  std::string salt = randomBytes(16);
  return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + base64Url(salt) + "$" +
         base64Url(pbkdf2(password, salt, kIterations));
}

bool verifyPassword(std::string_view password, std::string_view stored) {
  auto p1 = stored.find('$');
  // When a "$" is missing, npos + 1 wraps to 0 and the search is still valid; the test below then
  // refuses the text.
  auto p2 = stored.find('$', p1 + 1);
  auto p3 = stored.find('$', p2 + 1);
  if (p1 == std::string_view::npos || p2 == std::string_view::npos ||
      p3 == std::string_view::npos || stored.substr(0, p1) != "pbkdf2-sha256")
    return false;
  // The count comes from the stored text, so hashes made before a change of kIterations still
  // verify. atoi gives 0 for text that is no number, which is refused below.
  int iterations = std::atoi(std::string(stored.substr(p1 + 1, p2 - p1 - 1)).c_str());
  auto salt = base64UrlDecode(stored.substr(p2 + 1, p3 - p2 - 1));
  auto hash = base64UrlDecode(stored.substr(p3 + 1));
  if (iterations <= 0 || !salt || !hash) return false;
  return constantTimeEquals(pbkdf2(password, *salt, iterations), *hash);
}

std::string signJwt(const nlohmann::json& claims, std::string_view secret) {
  std::string head = base64Url(R"({"alg":"HS256","typ":"JWT"})");
  // dump throws when a string in the claims is not valid UTF-8.
  std::string body = base64Url(claims.dump());
  std::string input = head + "." + body;
  return input + "." + base64Url(hmacSha256Raw(secret, input));
}

std::optional<nlohmann::json> verifyJwt(std::string_view token, std::string_view secret) {
  auto d1 = token.find('.');
  if (d1 == std::string_view::npos) return std::nullopt;
  auto d2 = token.find('.', d1 + 1);
  if (d2 == std::string_view::npos) return std::nullopt;
  std::string_view input = token.substr(0, d2);
  auto sig = base64UrlDecode(token.substr(d2 + 1));
  // The signature covers the header and body as received, with the dot between them, and is
  // checked before the body is decoded or parsed. The header's own fields are not read:
  // HMAC-SHA256 is used whatever they say.
  if (!sig || !constantTimeEquals(*sig, hmacSha256Raw(secret, input))) return std::nullopt;
  auto body = base64UrlDecode(token.substr(d1 + 1, d2 - d1 - 1));
  if (!body) return std::nullopt;
  // With exceptions turned off, malformed JSON comes back as a discarded value and ends as no
  // claims.
  auto claims = nlohmann::json::parse(*body, nullptr, false);
  if (claims.is_discarded() || !claims.is_object()) return std::nullopt;
  return claims;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered over the full length, with no early exit; only unequal lengths return
  // at once.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace devbackend::crypto
