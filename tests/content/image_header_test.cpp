// Header sniffing of the figure formats, SVG root sizes, and the type of images passed on
// unchanged.

#include <gtest/gtest.h>

#include <string>

#include "core/services/image/image_header.h"

namespace pexaro {
namespace {

// Takes ints so that values above 0x7F can be listed without a narrowing error where char is
// signed.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Ends after the 13 data bytes of the header chunk, with no checksum. The width is at bytes 16 to
// 19 and the height at 20 to 23, so 24 bytes are the least that can yield a size.
std::string png(uint32_t w, uint32_t h) {
  std::string b =
      bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xFF);
  return b + bytes({8, 6, 0, 0, 0});
}

// Signature and screen descriptor, 13 bytes in all. Each side has two bytes, low byte first, so
// 65535 is the largest value that fits.
std::string gif(int w, int h) {
  return std::string("GIF89a") + bytes({w & 0xFF, w >> 8, h & 0xFF, h >> 8, 0, 0, 0});
}

// SOI, an APP0 segment, three fill bytes, then a frame header with the given marker.
std::string jpeg(int marker, int w, int h, bool fill = true) {
  // The segment length 0x10 counts its own two bytes, which leaves 14: the five of "JFIF" with its
  // zero, and nine more.
  std::string b = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10});
  b += std::string("JFIF\0", 5) + std::string(9, '\0');
  // JPEG allows any number of 0xFF bytes before a marker, so a reader has to skip them and not
  // take the second 0xFF for the marker code.
  if (fill) b += bytes({0xFF, 0xFF, 0xFF});
  // A Huffman table segment first: skipped, not read as a frame.
  b += bytes({0xFF, 0xC4, 0x00, 0x04, 0x00, 0x00});
  // Length 17, 8-bit samples, then height before width. Marker 0xC0 is a baseline frame and 0xC2 a
  // progressive one.
  b += bytes({0xFF, marker, 0x00, 0x11, 0x08, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 0x03});
  return b + std::string(12, '\0');
}

// Both length fields stay zero, so the cases that expect a size also show that it is read without
// them. The payload begins at byte 20, and short ones are padded to 30 bytes in total.
std::string riff(const char* chunk, const std::string& payload) {
  std::string b = "RIFF" + std::string(4, '\0') + "WEBP" + chunk + std::string(4, '\0');
  b += payload;
  if (b.size() < 30) b += std::string(30 - b.size(), '\0');
  return b;
}

std::string webpLossy(int w, int h) {
  // Frame tag (3) + start code (3) at offsets 20..25, then the two 14-bit sizes; top bits set
  // as scale hints must be ignored.
  std::string p = bytes({0, 0, 0, 0x9D, 0x01, 0x2A});
  // For 800, which is 0x0320, the bytes are 0x20 and 0x03 | 0xC0 = 0xC3. A reader that forgets to
  // mask to 14 bits would get 49952.
  p += bytes({w & 0xFF, ((w >> 8) & 0x3F) | 0xC0, h & 0xFF, ((h >> 8) & 0x3F) | 0x40});
  return riff("VP8 ", p);
}

std::string webpLossless(int w, int h) {
  // Each side minus one takes 14 bits, the width lowest, so the fields do not line up with bytes:
  // the height starts at bit 6 of the second byte. A 1 x 1 picture is stored as all zeros.
  uint32_t bits = uint32_t(w - 1) | (uint32_t(h - 1) << 14);
  std::string p = bytes({0x2F});
  for (int s = 0; s < 32; s += 8) p += static_cast<char>((bits >> s) & 0xFF);
  return riff("VP8L", p);
}

std::string webpExtended(int w, int h) {
  // Four bytes of flags, then each side minus one in 24 bits, low byte first: 4000 becomes 3999,
  // stored as 0x9F 0x0F 0x00.
  std::string p(4, '\0');
  for (int v : {w - 1, h - 1})
    for (int s = 0; s < 24; s += 8) p += static_cast<char>((v >> s) & 0xFF);
  return riff("VP8X", p);
}

struct SizeCase {
  const char* name;
  std::string data;
  std::optional<ImageSize> expected;
};

TEST(ImageHeader, SizesOfEveryFormatAndItsBrokenForms) {
  std::string jpegBadMarker = jpeg(0xC0, 10, 10);
  // Byte 2 is the 0xFF that should open the first segment after the start marker.
  jpegBadMarker[2] = 0x00;
  // The segment claims 0xFFF0 = 65520 bytes but 20 follow, so the walk would leave the buffer if
  // the length were believed.
  std::string jpegLongSegment = bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xF0}) + std::string(20, 0);
  std::string heic = bytes({0, 0, 0, 0x18}) + "ftypheic" + std::string(20, '\0');
  // Several entries sit one step past what is valid: 23 bytes cut off the last byte of the PNG
  // height, and 0x80000000 is one more than an int can hold. A zero side counts as no size at all.
  const SizeCase cases[] = {
      {"png", png(640, 480), ImageSize{640, 480}},
      {"png width 0", png(0, 480), std::nullopt},
      {"png 23 bytes", png(640, 480).substr(0, 23), std::nullopt},
      {"png width beyond int", png(0x80000000u, 1), std::nullopt},
      {"gif 1x1", gif(1, 1), ImageSize{1, 1}},
      {"gif height 0", gif(5, 0), std::nullopt},
      {"jpeg baseline after app segment and fill", jpeg(0xC0, 1024, 768), ImageSize{1024, 768}},
      {"jpeg progressive", jpeg(0xC2, 300, 200, false), ImageSize{300, 200}},
      {"jpeg frame with zero width", jpeg(0xC0, 0, 20), std::nullopt},
      {"jpeg data after marker not 0xFF", jpegBadMarker, std::nullopt},
      {"jpeg segment length past the end", jpegLongSegment, std::nullopt},
      {"jpeg only start marker", bytes({0xFF, 0xD8, 0xFF, 0xD9}), std::nullopt},
      {"webp lossy", webpLossy(800, 600), ImageSize{800, 600}},
      {"webp lossless 1x1", webpLossless(1, 1), ImageSize{1, 1}},
      {"webp lossless 4000x3000", webpLossless(4000, 3000), ImageSize{4000, 3000}},
      {"webp extended 4000x3000", webpExtended(4000, 3000), ImageSize{4000, 3000}},
      {"webp unknown chunk", riff("ALPH", ""), std::nullopt},
      {"heic has no header size", heic, std::nullopt},
      {"svg text", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>",
       std::nullopt},
      {"9 bytes of anything", "abcdefghi", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(imageSizeFromHeader(c.data), c.expected) << c.name;
}

TEST(ImageHeader, MimeTypeOfUnchangedBytes) {
  std::string heic = bytes({0, 0, 0, 0x18}) + "ftypheic";
  // JPEG is the answer for whatever is not recognised, and that includes GIF. "RIFF" alone does
  // not make a WebP: the WAVE sample has the same first four bytes.
  const std::pair<std::string, const char*> cases[] = {
      {png(1, 1), "image/png"},
      {jpeg(0xC0, 1, 1), "image/jpeg"},
      {webpLossless(2, 2), "image/webp"},
      {heic, "image/heic"},
      {"ab", "image/jpeg"},
      {gif(1, 1), "image/jpeg"},
      {std::string("RIFF\0\0\0\0WAVE", 12), "image/jpeg"},
  };
  for (const auto& [data, type] : cases) EXPECT_EQ(sniffImageMimeType(data), type) << type;
}

// The size an SVG declares, read from its root tag alone: the 120-byte bomb that claims
// 12000 x 12000 is measured without being drawn.
TEST(ImageHeader, SvgSizesComeFromTheRootTag) {
  const std::string bomb =
      "<svg xmlns='http://www.w3.org/2000/svg' width='12000' height='12000'><rect width='100%' "
      "height='100%' fill='red'/></svg>";
  // A missing side follows from the view box ratio: height 15 with a 60 x 30 box gives width 30.
  // Percentages count as not declared, and with no usable box the size is 300 x 150. Units are
  // turned into pixels at 96 per inch, so 1in and 72pt are both 96. Fractions round up, and values
  // beyond int stop at its maximum.
  const struct {
    const char* name;
    std::string data;
    std::optional<ImageSize> expected;
  } cases[] = {
      {"declared bomb", bomb, ImageSize{12000, 12000}},
      {"after prolog, comment and doctype",
       "<?xml version=\"1.0\"?>\n<!-- desenho --><!DOCTYPE svg>\n<svg viewBox=\"0 0 60 30\" "
       "width=\"120px\">",
       ImageSize{120, 60}},
      {"only the height", "<svg viewBox='0 0 60 30' height='15'>", ImageSize{30, 15}},
      {"percent sizes use the view box", "<svg width='100%' height='100%' viewBox='0,0,40,20'>",
       ImageSize{40, 20}},
      {"nothing declared", "<svg>", ImageSize{300, 150}},
      {"self-closing", "<SVG width='7' height='9'/>", ImageSize{7, 9}},
      {"absolute units", "<svg width='1in' height='72pt'>", ImageSize{96, 96}},
      {"fractions round up", "<svg width='2.5' height='1.2'>", ImageSize{3, 2}},
      {"huge numbers saturate", "<svg width='1e30' height='1'>", ImageSize{0x7FFFFFFF, 1}},
      {"bad view box is ignored", "<svg viewBox='0 0 -5 10'>", ImageSize{300, 150}},
      {"another element", "<svgx width='10' height='10'>", std::nullopt},
      {"unquoted value", "<svg width=10 height='10'>", std::nullopt},
      {"unterminated tag", "<svg width='10' height='10'", std::nullopt},
      {"no svg at all", "<html><body>oi</body></html>", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(svgSizeFromHeader(c.data), c.expected) << c.name;
}

TEST(ImageHeader, ProbeNamesTheFormatByItsSignature) {
  // The probe reports sizes and does not judge them: the 20000 x 20000 PNG is named like any
  // other, and refusing it is left to the pixel budget.
  const struct {
    std::string data;
    std::optional<ImageFormat> format;
  } cases[] = {
      {png(20000, 20000), ImageFormat::png},
      {gif(3, 4), ImageFormat::gif},
      {jpeg(0xC2, 640, 480), ImageFormat::jpeg},
      {webpExtended(4000, 3000), ImageFormat::webp},
      {"<svg width='5' height='5'/>", ImageFormat::svg},
      {png(0, 5), std::nullopt},  // a known signature with an unusable size is not tried as SVG
      {std::string("BM") + std::string(60, '\0'), std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto probe = probeImage(c.data);
    // Stops here on a mismatch, because the next line dereferences the expected format once a
    // probe exists.
    ASSERT_EQ(probe.has_value(), c.format.has_value()) << c.data.substr(0, 8);
    if (probe) EXPECT_EQ(probe->format, *c.format);
  }
  EXPECT_EQ(probeImage(png(20000, 10))->size, (ImageSize{20000, 10}));
}

}  // namespace
}  // namespace pexaro
