// The compress ladder, its messages, the pick flow and real re-encoding through gdk-pixbuf.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "core/services/image/image_compress.h"
#include "core/services/image/image_header.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// Gives the next size of `sizes` per attempt and records the attempts.
class ScriptedEncoder : public JpegEncoder {
 public:
  ScriptedEncoder(std::vector<std::size_t> sizes, std::vector<CompressAttempt>* seen)
      : sizes_(std::move(sizes)), seen_(seen) {}
  // The call is recorded before the index is worked out, so the first attempt reads sizes_[0].
  // Once the script runs out, the last size repeats, which lets a one-entry script serve the whole
  // ladder. `sizes_` must hold at least one entry. The index comes from the shared `seen_` list,
  // so entries left by an earlier call move the start further into the script.
  std::string encode(const CompressAttempt& a) override {
    seen_->push_back(a);
    std::size_t i = std::min(seen_->size() - 1, sizes_.size() - 1);
    return std::string(sizes_[i], 'j');
  }

 private:
  std::vector<std::size_t> sizes_;
  std::vector<CompressAttempt>* seen_;
};

// The sizes are copied into the factory, but `seen` stays a raw pointer, so the caller's vector
// has to outlive every encoder made here. The source bytes passed to the factory are ignored.
EncoderFactory scripted(std::vector<std::size_t> sizes, std::vector<CompressAttempt>* seen) {
  return
      [sizes, seen](const std::string&) { return std::make_unique<ScriptedEncoder>(sizes, seen); };
}

// Five widths times seven qualities make 35. Quality runs from 88 down to 52 before the width
// drops, so each new width starts at a multiple of seven: 0, 7, 14, 21, 28.
TEST(ImageCompress, LadderHasThirtyFiveAttemptsInOrder) {
  const auto& ladder = compressLadder();
  ASSERT_EQ(ladder.size(), 35u);
  EXPECT_EQ(ladder.front(), (CompressAttempt{1600, 88}));
  EXPECT_EQ(ladder[6], (CompressAttempt{1600, 52}));
  EXPECT_EQ(ladder[7], (CompressAttempt{1440, 88}));
  EXPECT_EQ(ladder[14], (CompressAttempt{1280, 88}));
  EXPECT_EQ(ladder[21], (CompressAttempt{1152, 88}));
  EXPECT_EQ(ladder.back(), (CompressAttempt{1024, 52}));
}

TEST(ImageCompress, SmallImagesPassUnchangedAndLargeOnesTakeTheFirstFit) {
  std::vector<CompressAttempt> seen;
  std::string small(300 * 1024, 'x');
  small[0] = '\x89', small[1] = 'P', small[2] = 'N', small[3] = 'G';
  // The script would return a one-byte result, so a wrongly started encoder shows up both in the
  // bytes and in `seen`.
  auto unchanged = compressPickedImage(small, "a.png", scripted({1}, &seen));
  EXPECT_EQ(unchanged.bytes, small);
  EXPECT_EQ(unchanged.mimeType, "image/png");
  EXPECT_TRUE(seen.empty());
  // Two bytes match no signature, so the type falls back to JPEG. An empty file name is no
  // obstacle here.
  EXPECT_EQ(compressPickedImage(std::string(2, 'z'), "", scripted({1}, &seen)).mimeType,
            "image/jpeg");

  // Exactly at the limit fits; one byte over does not.
  std::string big(5'000'000, 'p');
  auto out = compressPickedImage(
      big, "foto.jpg", scripted({kPickedImageLimit + 1, 2'000'000, kPickedImageLimit}, &seen));
  EXPECT_EQ(out.mimeType, "image/jpeg");
  EXPECT_EQ(out.bytes.size(), kPickedImageLimit);
  ASSERT_EQ(seen.size(), 3u);
  // The third rung still has the full 1600 width: quality is given up before size.
  EXPECT_EQ(seen[2], (CompressAttempt{1600, 76}));
}

TEST(ImageCompress, NoFitNamesTheFileAndTheLastSize) {
  std::vector<CompressAttempt> seen;
  try {
    // The first attempt yields 2,500,000 bytes and the other 34 yield 1,600,000. The message must
    // report the last one: 1,600,000 / 1024 = 1562.5, shown as 1562.
    compressPickedImage(std::string(3'000'000, 'p'), "prova.heic",
                        scripted({2'500'000, 1'600'000}, &seen));
    FAIL() << "expected a failure";
  } catch (const ImagePickCompressException& e) {
    EXPECT_EQ(e.message(),
              "Não foi possível comprimir \"prova.heic\" para <= 1024KB (ficou 1562KB).");
    EXPECT_STREQ(e.what(), ("ImagePickCompressException: " + e.message()).c_str());
  }
  EXPECT_EQ(seen.size(), 35u);
  try {
    compressPickedImage(std::string(3'000'000, 'p'), "", scripted({1'100'000}, &seen));
    FAIL();
  } catch (const ImagePickCompressException& e) {
    // With no file name, the message puts the word "image" between the quotes.
    EXPECT_NE(e.message().find("\"image\""), std::string::npos);
  }
}

// A noisy picture, so its PNG is large and its JPEG must really shrink.
std::string noisyPng(int w, int h) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
  // The fixed seed gives the same pixels, and so the same test input, on every run.
  std::mt19937 rng(7);
  guchar* px = gdk_pixbuf_get_pixels(p);
  // Rows may be padded, so a row starts at y * stride and not at y * w * 4.
  int stride = gdk_pixbuf_get_rowstride(p);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x) px[y * stride + x] = static_cast<guchar>(rng());
  gchar* buf = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(p, &buf, &size, "png", nullptr, nullptr);
  std::string out(buf, size);
  g_free(buf);
  g_object_unref(p);
  return out;
}

TEST(ImageCompress, RealPictureComesBackAsJpegUnderTheLimit) {
  std::string source = noisyPng(2400, 1800);
  // Guards the test itself: a source within the limit would be returned unchanged and no
  // re-encoding would be exercised.
  ASSERT_GT(source.size(), kPickedImageLimit);
  auto out = compressPickedImage(source, "ruido.png");
  EXPECT_EQ(out.mimeType, "image/jpeg");
  EXPECT_LE(out.bytes.size(), kPickedImageLimit);
  auto size = imageSizeFromHeader(out.bytes);
  ASSERT_TRUE(size);
  EXPECT_LE(std::max(size->width, size->height), 1600);
  // 2400 x 1800 is 4:3, and the ladder's widths give whole heights at that ratio (1600 x 1200,
  // 1440 x 1080, 1024 x 768), so the comparison can be exact.
  EXPECT_EQ(size->width * 3, size->height * 4);
}

TEST(ImageCompress, CorruptAndBombImagesFailWithMessages) {
  std::string corrupt = noisyPng(900, 900);
  corrupt.resize(kPickedImageLimit + 10);  // truncated mid-data
  // The PNG signature and header chunk end at byte 33, so the image still announces itself as a
  // PNG with a valid size, while the data after it is destroyed.
  corrupt.replace(40, 200, std::string(200, '\0'));
  EXPECT_THROW(compressPickedImage(std::string(2'000'000, 'q'), "x"), ImagePickCompressException);
  // A PNG header that claims 60000 x 60000 pixels.
  std::string bomb = noisyPng(8, 8);
  // Writes big-endian, as PNG stores its numbers. Offsets 16 and 20 are the width and height in
  // the header chunk.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bomb[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put32(16, 60000);
  put32(20, 60000);
  // The padding lifts the tiny file over the limit. Without it the bytes would be passed through
  // unchanged and the claimed size would not matter.
  bomb += std::string(kPickedImageLimit, '\0');
  try {
    compressPickedImage(bomb, "bomba.png");
    FAIL();
  } catch (const ImagePickCompressException& e) {
    EXPECT_FALSE(e.message().empty());
  }
  EXPECT_THROW(compressPickedImage(corrupt, "c.png"), ImagePickCompressException);
}

class ListPicker : public ImagePicker {
 public:
  explicit ListPicker(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  // Returns the full list whatever `multiple` says, so any cap on the number of images has to come
  // from the service.
  Task<std::vector<std::string>> pick(bool multiple) override {
    askedMultiple = multiple;
    co_return paths_;
  }
  bool askedMultiple = false;

 private:
  std::vector<std::string> paths_;
};

TEST(ImageCompress, PickKeepsTheFirstChosenAndRefusesZero) {
  test::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) {
    auto path = dir.path() / ("img" + std::to_string(i) + ".png");
    // File i holds 4 + i + 1 bytes, so a result's length tells which file it came from and in what
    // order.
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG", 4) << std::string(i + 1, 'x');
    paths.push_back(path.string());
  }
  auto& service = ImagePickerCompressService::instance();
  auto picker = std::make_shared<ListPicker>(paths);
  service.setPicker(picker);
  auto four = test::runTask(service.pickAndCompress(4));
  ASSERT_EQ(four.size(), 4u);
  EXPECT_TRUE(picker->askedMultiple);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(four[i].mimeType, "image/png");
    EXPECT_EQ(four[i].bytes.size(), 4u + i + 1);
  }
  // The picker still hands over six paths in single mode, and the service keeps one.
  EXPECT_EQ(test::runTask(service.pickAndCompress(1)).size(), 1u);
  EXPECT_FALSE(picker->askedMultiple);
  try {
    test::runTask(service.pickAndCompress(0));
    FAIL();
  } catch (const ImagePickCompressException& e) {
    EXPECT_EQ(e.message(), "maxImages precisa ser > 0.");
  }
  // Choosing nothing is an ordinary outcome: an empty list comes back and nothing is thrown.
  service.setPicker(std::make_shared<ListPicker>(std::vector<std::string>{}));
  EXPECT_TRUE(test::runTask(service.pickAndCompress(3)).empty());
  // The service is a process-wide instance, so the picker is taken out again to keep it from
  // leaking into other tests.
  service.setPicker(nullptr);
}

}  // namespace
}  // namespace pexaro
