/*
 * Wraps GLib's checksum, HMAC and base64 functions so that callers deal in std::string while
 * GLib's buffers are freed here. The URL-safe functions translate characters and leave the real
 * work to the standard pair, and the decoders share one strict check. The hex and raw digests
 * differ just in how the result is taken out.
 */
#include "core/crypto/digest.h"

#include <glib.h>
#include <sys/random.h>

#include <stdexcept>

namespace pexaro {
namespace {

bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Checks the text and returns it padded to a multiple of four.
std::string checkedPadded(std::string_view text) {
  size_t dataLength = text.size();
  while (dataLength > 0 && text[dataLength - 1] == '=') --dataLength;
  const size_t padding = text.size() - dataLength;
  for (size_t i = 0; i < dataLength; ++i) {
    if (!isBase64Char(text[i])) throw std::invalid_argument("invalid base64 character");
  }
  // One leftover character holds six bits, too few for a byte.
  if (dataLength % 4 == 1) throw std::invalid_argument("invalid base64 length");
  const size_t needed = (4 - dataLength % 4) % 4;
  if (padding != 0 && padding != needed) throw std::invalid_argument("invalid base64 padding");
  std::string padded(text.substr(0, dataLength));
  padded.append(needed, '=');
  return padded;
}

std::string checksum(GChecksumType type, std::string_view data, bool raw) {
  GChecksum* sum = g_checksum_new(type);
  if (!data.empty()) {
    g_checksum_update(sum, reinterpret_cast<const guchar*>(data.data()),
                      static_cast<gssize>(data.size()));
  }
  std::string out;
  if (raw) {
    // 64 bytes hold the largest GLib digest, SHA-512; `length` goes in as the capacity and comes
    // out as the size used.
    guint8 buffer[64];
    gsize length = sizeof buffer;
    g_checksum_get_digest(sum, buffer, &length);
    out.assign(reinterpret_cast<const char*>(buffer), length);
  } else {
    out = g_checksum_get_string(sum);
  }
  g_checksum_free(sum);
  return out;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(encoded);
  g_free(encoded);
  return out;
}

std::string base64Decode(std::string_view text) {
  const std::string padded = checkedPadded(text);
  if (padded.empty()) return {};
  gsize length = 0;
  guchar* decoded = g_base64_decode(padded.c_str(), &length);
  std::string out(reinterpret_cast<const char*>(decoded), length);
  g_free(decoded);
  return out;
}

std::string base64UrlEncode(std::string_view bytes) {
  std::string out = base64Encode(bytes);
  for (char& c : out) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

std::string base64UrlDecode(std::string_view text) {
  std::string standard(text);
  for (char& c : standard) {
    if (c == '-') {
      c = '+';
    } else if (c == '_') {
      c = '/';
    } else if (c == '+' || c == '/') {
      // Refused so that the two alphabets cannot be mixed in one text.
      throw std::invalid_argument("invalid base64url character");
    }
  }
  return base64Decode(standard);
}

std::string sha1Raw(std::string_view data) {
  return checksum(G_CHECKSUM_SHA1, data, true);
}
std::string sha1Hex(std::string_view data) {
  return checksum(G_CHECKSUM_SHA1, data, false);
}
std::string sha256Raw(std::string_view data) {
  return checksum(G_CHECKSUM_SHA256, data, true);
}
std::string sha256Hex(std::string_view data) {
  return checksum(G_CHECKSUM_SHA256, data, false);
}

std::string hmacSha256(std::string_view key, std::string_view data) {
  static const char kEmpty[] = "";
  // An empty string_view may carry a null pointer; the HMAC gets a valid address with length 0
  // instead.
  const char* keyBytes = key.empty() ? kEmpty : key.data();
  GHmac* hmac =
      g_hmac_new(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(keyBytes), key.size());
  if (!data.empty()) {
    g_hmac_update(hmac, reinterpret_cast<const guchar*>(data.data()),
                  static_cast<gssize>(data.size()));
  }
  guint8 buffer[32];
  gsize length = sizeof buffer;
  g_hmac_get_digest(hmac, buffer, &length);
  g_hmac_unref(hmac);
  return std::string(reinterpret_cast<const char*>(buffer), length);
}

std::string hmacSha256Hex(std::string_view key, std::string_view data) {
  return toHex(hmacSha256(key, data));
}

std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type keeps bytes from 0x80 up from giving a negative index: 0xAB yields 10 and
  // 11, hence "ab".
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0x0F]);
  }
  return out;
}

std::string randomBase64Url(std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked, so the loop continues behind those it has. A
  // count of 0 returns an empty string without a call.
  while (got < bytes.size()) {
    ssize_t r = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (r < 0) throw std::runtime_error("no random source");
    got += static_cast<std::size_t>(r);
  }
  return base64UrlEncode(bytes);
}

}  // namespace pexaro
