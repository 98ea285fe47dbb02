// Compressing a picked photo to the 1 MiB limit: a 12-megapixel JPEG and a 4000×3000 PNG, both
// generated here with camera-like detail (smooth gradients plus sensor noise). The anchor
// decodes the same file and encodes it once at 1600 px, quality 88: the least work any
// compressor of this kind must do.

#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

// The sines are split by angle sums into per-column and per-row tables, and the noise comes
// from a table of normal samples: generating 24 million channel values in the sanitized test
// tree otherwise took ten times as long as the benchmark's single pass.
GdkPixbuf* photo(int w, int h) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  std::mt19937 rng(42);
  std::normal_distribution<double> normal(0, 9);
  std::vector<double> noise(4096);
  for (double& n : noise) n = normal(rng);
  std::vector<double> sx9(w), cx9(w), sx5(w), cx5(w);
  for (int x = 0; x < w; ++x) {
    double fx = double(x) / w;
    sx9[x] = std::sin(fx * 9);
    cx9[x] = std::cos(fx * 9);
    sx5[x] = std::sin(fx * 5);
    cx5[x] = std::cos(fx * 5);
  }
  guchar* px = gdk_pixbuf_get_pixels(p);
  int stride = gdk_pixbuf_get_rowstride(p);
  std::uint32_t state = 42;
  for (int y = 0; y < h; ++y) {
    double fy = double(y) / h;
    double sy3 = std::sin(fy * 3), cy3 = std::cos(fy * 3), cy7 = std::cos(fy * 7);
    double sy5 = std::sin(fy * 5), cy5 = std::cos(fy * 5);
    guchar* row = px + y * stride;
    for (int x = 0; x < w; ++x) {
      double base[3] = {120 + 90 * (sx9[x] * cy3 + cx9[x] * sy3), 110 + 80 * cy7,
                        100 + 70 * (sx5[x] * cy5 + cx5[x] * sy5)};
      for (int c = 0; c < 3; ++c) {
        state = state * 1664525u + 1013904223u;
        row[x * 3 + c] = static_cast<guchar>(std::clamp(base[c] + noise[state >> 20], 0.0, 255.0));
      }
    }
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

void BM_Compress12MpJpeg(benchmark::State& s) {
  compress(s, jpeg12mp());
}
void BM_Compress4000x3000Png(benchmark::State& s) {
  compress(s, png4000());
}
void BM_Anchor12MpJpegDecodeEncodeOnce(benchmark::State& s) {
  anchor(s, jpeg12mp());
}
void BM_Anchor4000x3000PngDecodeEncodeOnce(benchmark::State& s) {
  anchor(s, png4000());
}

BENCHMARK(BM_Compress12MpJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor12MpJpegDecodeEncodeOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compress4000x3000Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor4000x3000PngDecodeEncodeOnce)->Unit(benchmark::kMillisecond);

}  // namespace
