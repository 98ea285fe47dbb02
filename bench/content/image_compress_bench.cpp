// Compressing a picked photo to the 1 MiB limit: a 12-megapixel JPEG and a 4000×3000 PNG, both
// generated here with camera-like detail (smooth gradients plus sensor noise). The anchor
// decodes the same file and encodes it once at 1600 px, quality 88: the least work any
// compressor of this kind must do.

#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <random>
#include <string>

#include "core/services/image/image_compress.h"

namespace {

std::string encode(GdkPixbuf* p, const char* type, const char* key, const char* value) {
  gchar* buf = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(p, &buf, &size, type, nullptr, key, value, nullptr);
  std::string out(buf, size);
  g_free(buf);
  return out;
}

GdkPixbuf* photo(int w, int h) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  std::mt19937 rng(42);
  std::normal_distribution<double> noise(0, 9);
  guchar* px = gdk_pixbuf_get_pixels(p);
  int stride = gdk_pixbuf_get_rowstride(p);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      guchar* q = px + y * stride + x * 3;
      double fx = double(x) / w, fy = double(y) / h;
      double base[3] = {120 + 90 * std::sin(fx * 9 + fy * 3), 110 + 80 * std::cos(fy * 7),
                        100 + 70 * std::sin((fx + fy) * 5)};
      for (int c = 0; c < 3; ++c)
        q[c] = static_cast<guchar>(std::clamp(base[c] + noise(rng), 0.0, 255.0));
    }
  return p;
}

const std::string& jpeg12mp() {
  static const std::string bytes = [] {
    GdkPixbuf* p = photo(4000, 3000);
    std::string out = encode(p, "jpeg", "quality", "92");
    g_object_unref(p);
    return out;
  }();
  return bytes;
}

const std::string& png4000() {
  static const std::string bytes = [] {
    GdkPixbuf* p = photo(4000, 3000);
    std::string out = encode(p, "png", "compression", "3");
    g_object_unref(p);
    return out;
  }();
  return bytes;
}

void compress(benchmark::State& state, const std::string& bytes) {
  std::size_t out = 0;
  for (auto _ : state) {
    auto result = pexaro::compressPickedImage(bytes, "foto");
    out = result.bytes.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["input_MiB"] = bytes.size() / 1048576.0;
  state.counters["output_KiB"] = out / 1024.0;
}

void anchor(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    auto encoder = pexaro::makePixbufJpegEncoder(bytes);
    auto out = encoder->encode({1600, 88});
    benchmark::DoNotOptimize(out);
  }
}

void BM_Compress12MpJpeg(benchmark::State& s) { compress(s, jpeg12mp()); }
void BM_Compress4000x3000Png(benchmark::State& s) { compress(s, png4000()); }
void BM_Anchor12MpJpegDecodeEncodeOnce(benchmark::State& s) { anchor(s, jpeg12mp()); }
void BM_Anchor4000x3000PngDecodeEncodeOnce(benchmark::State& s) { anchor(s, png4000()); }

BENCHMARK(BM_Compress12MpJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor12MpJpegDecodeEncodeOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compress4000x3000Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor4000x3000PngDecodeEncodeOnce)->Unit(benchmark::kMillisecond);

}  // namespace
