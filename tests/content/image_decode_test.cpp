// Decoding images from outside: the pixel budget is checked on the header before any decoder
// runs, rasters come out at the size they are asked for, and SVG documents that may lay out
// text are told apart.

#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/services/image/figure_image.h"
#include "core/services/image/image_decode.h"

namespace pexaro {
namespace {

std::string decBytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Writes the low n bytes of v, highest first: decBe(6000, 2) gives 0x17 0x70. PNG and JPEG sizes
// use this order.
std::string decBe(uint32_t v, int n) {
  std::string out;
  for (int s = 8 * (n - 1); s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
  return out;
}
// The mirror of decBe, lowest byte first: decLe(6000, 2) gives 0x70 0x17. GIF and WebP sizes use
// this order.
std::string decLe(uint32_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// Headers that declare a huge picture, followed by a little of what a decoder would chew on.
std::string decHugePng(uint32_t w, uint32_t h) {
  return decBytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'}) +
         decBe(w, 4) + decBe(h, 4) + decBytes({8, 6, 0, 0, 0, 0, 0, 0, 0}) +
         std::string(400, '\x11');
}
std::string decHugeJpeg(int w, int h) {
  // A start marker followed at once by a baseline frame header. JPEG stores the height before the
  // width, hence the swapped order.
  return decBytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8}) + decBe(h, 2) + decBe(w, 2) +
         decBytes({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}) + std::string(400, '\x22');
}
std::string decHugeGif(int w, int h) {
  // The flag byte 0xF7 announces a global colour table of 256 entries, 768 bytes, which the 800
  // zeros more than cover.
  return "GIF89a" + decLe(w, 2) + decLe(h, 2) + decBytes({0xF7, 0, 0}) + std::string(800, '\0');
}
std::string decHugeWebp(int w, int h) {
  // Four bytes of flags, then each side minus one in 24 bits, so 6000 is stored as 5999. The
  // payload is 10 bytes, and the RIFF size below becomes 4 + 8 + 10 + 400 = 422.
  std::string payload = decBytes({0, 0, 0, 0}) + decLe(w - 1, 3) + decLe(h - 1, 3);
  return "RIFF" + decLe(4 + 8 + payload.size() + 400, 4) + "WEBPVP8X" + decLe(payload.size(), 4) +
         payload + std::string(400, '\0');
}

// Unlike the hand-built headers above, this is a complete file from a real encoder, for the cases
// that must actually decode.
std::string decEncoded(const char* type, int w, int h) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  gdk_pixbuf_fill(pixbuf, 0x8B45A3FF);
  gchar* buf = nullptr;
  gsize len = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buf, &len, type, nullptr, nullptr);
  std::string out(buf, len);
  g_free(buf);
  g_object_unref(pixbuf);
  return out;
}

// What the decode observer saw. The mutex lets the observer be called from a thread other than the
// test's.
struct DecodeLog {
  std::mutex mu;
  std::vector<std::pair<ImageFormat, ImageSize>> asked;
};

class ImageDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The observer holds its own shared pointer to the log, so the log stays alive for as long as
    // the callback does, even if the fixture is gone.
    setImageDecodeObserver([log = log_](ImageFormat f, ImageSize s) {
      std::lock_guard lock(log->mu);
      log->asked.emplace_back(f, s);
    });
  }
  // The observer is global state. Left in place, it would go on recording decodes of later tests.
  void TearDown() override { setImageDecodeObserver(nullptr); }
  // Returns a copy taken under the lock, so callers can inspect it while decoding goes on.
  std::vector<std::pair<ImageFormat, ImageSize>> asked() {
    std::lock_guard lock(log_->mu);
    return log_->asked;
  }
  std::shared_ptr<DecodeLog> log_ = std::make_shared<DecodeLog>();
};

TEST_F(ImageDecodeTest, OverBudgetOrUnknownBytesNeverReachADecoder) {
  const std::string svgBomb =
      "<svg xmlns='http://www.w3.org/2000/svg' width='12000' height='12000'><rect width='100%' "
      "height='100%' fill='red'/></svg>";
  // The sizes sit on both sides of "obviously too big": 65535 x 400 is 26,214,000 pixels, little
  // over a budget of 25,000,000, while 2^31 - 1 columns push the arithmetic to the edge of int.
  // The last two entries are refused for their unknown format and not for their size.
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"png 20000 x 20000", decHugePng(20000, 20000)},
      {"png 10240 x 10240 (419 MB of pixels)", decHugePng(10240, 10240)},
      {"png of 2^31 - 1 columns", decHugePng(0x7FFFFFFF, 1)},
      {"jpeg 6000 x 6000", decHugeJpeg(6000, 6000)},
      {"gif 65535 x 400", decHugeGif(65535, 400)},
      {"webp 6000 x 6000", decHugeWebp(6000, 6000)},
      {"svg 12000 x 12000", svgBomb},
      {"bmp", "BM" + std::string(80, '\0')},
      {"text", "não é uma imagem"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(
        {
          GdkPixbuf* p = decodeScaledImage(c.data, 800, FigureImageSource::kMaxPixels);
          g_object_unref(p);
        },
        ImageRefused)
        << c.name;
  }
  EXPECT_TRUE(asked().empty()) << "a decoder saw refused bytes";
  // The budget itself: 5000 x 5000 is allowed, one row more is not.
  EXPECT_NO_THROW(checkImage(decHugePng(5000, 5000), kContentImagePixels));
  // 5000 x 5001 is 25,005,000 pixels, against 25,000,000 for the allowed case. Both inputs have
  // filler in place of image data, so the verdict rests on the declared size.
  EXPECT_THROW(checkImage(decHugePng(5000, 5001), kContentImagePixels), ImageRefused);
}

TEST_F(ImageDecodeTest, RastersAndSvgAreDecodedAtTheSizeAsked) {
  // A width of 0 asks for the image's own size, and a width above the natural one is ignored, so
  // 120 x 60 stays as it is at 800.
  const struct {
    const char* name;
    std::string data;
    int width;
    ImageFormat format;
    ImageSize expected;
  } cases[] = {
      {"png shrunk", decEncoded("png", 2000, 1000), 500, ImageFormat::png, {500, 250}},
      {"jpeg shrunk", decEncoded("jpeg", 1600, 1200), 400, ImageFormat::jpeg, {400, 300}},
      {"png never grown", decEncoded("png", 120, 60), 800, ImageFormat::png, {120, 60}},
      {"png at its own size", decEncoded("png", 30, 20), 0, ImageFormat::png, {30, 20}},
      {"svg",
       "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'><rect "
       "width='100' height='50' fill='#FF0000'/></svg>",
       40,
       ImageFormat::svg,
       {40, 20}},
  };
  for (const auto& c : cases) {
    // The log grows across the cases, so its length is taken first to prove that this call adds
    // exactly one decode.
    size_t before = asked().size();
    GdkPixbuf* p = decodeScaledImage(c.data, c.width, FigureImageSource::kMaxPixels);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ((ImageSize{gdk_pixbuf_get_width(p), gdk_pixbuf_get_height(p)}), c.expected) << c.name;
    if (c.format == ImageFormat::svg) {  // drawn, not blank
      const guchar* px = gdk_pixbuf_get_pixels(p);
      // The top-left pixel must be opaque red. Index 3 is the alpha byte, so the SVG is expected
      // with four channels.
      EXPECT_EQ(px[0], 0xFF);
      EXPECT_EQ(px[1], 0x00);
      EXPECT_EQ(px[3], 0xFF);
    }
    // The decoded pixbuf belongs to the caller, who has to release it.
    g_object_unref(p);
    auto log = asked();
    ASSERT_EQ(log.size(), before + 1) << c.name;
    EXPECT_EQ(log.back().first, c.format) << c.name;
    // The reduced size is what the decoder itself was asked for, so a large picture is not first
    // unpacked in full and scaled afterwards.
    EXPECT_EQ(log.back().second, c.expected) << c.name << ": the size asked of the decoder";
  }
}

TEST(ImageFit, KeepsTheAspectAndNeverGrows) {
  // A limit of 0 leaves that side free, which is why 3 x 9000 passes a width of 480 untouched. For
  // 9000 x 3 the height would be 3 * 480 / 9000 = 0.16, and it is held at 1 so that no side
  // vanishes.
  const struct {
    ImageSize natural;
    int maxW, maxH;
    ImageSize expected;
  } cases[] = {
      {{2000, 1000}, 480, 0, {480, 240}}, {{2000, 1000}, 0, 100, {200, 100}},
      {{100, 50}, 480, 480, {100, 50}},   {{3, 9000}, 480, 0, {3, 9000}},
      {{9000, 3}, 480, 0, {480, 1}},      {{640, 480}, 0, 0, {640, 480}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fitImageSize(c.natural, c.maxW, c.maxH), c.expected)
        << c.natural.width << "x" << c.natural.height;
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

TEST(SvgText, DocumentsThatMayLayOutTextAreTold) {
  struct Case {
    const char* name;
    std::string svg;
    bool text;
  };
  // The answer leans towards true when in doubt. `&#60;` turns into "<" after entity expansion, so
  // the raw bytes hold no text tag, yet the document counts. The UTF-16 sample has no text element
  // at all, but its zero bytes would hide one from a byte search. On the other side, an id of
  // "text" and the element textarea must not match.
  const std::vector<Case> cases = {
      {"shapes only", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='4' height='4'/></svg>",
       false},
      {"a word in an id", "<svg><g id='text'><path d='M0 0h4'/></g><textarea/></svg>", false},
      {"text", "<svg><text x='1' y='9'>F = m·a</text></svg>", true},
      {"prefixed",
       "<svg:svg xmlns:svg='http://www.w3.org/2000/svg'><svg:text>N</svg:text></svg:svg>", true},
      {"tspan alone", "<svg><tspan>x</tspan></svg>", true},
      {"entity that may build one",
       "<!DOCTYPE svg [<!ENTITY t '&#60;text>1&#60;/text>'>]><svg>&t;</svg>", true},
      {"UTF-16", std::string("<\0s\0v\0g\0>\0", 10), true},
  };
  for (const auto& c : cases) EXPECT_EQ(svgMayDrawText(c.svg), c.text) << c.name;
}

}  // namespace
}  // namespace pexaro
