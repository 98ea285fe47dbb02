/*
 * Lets the user pick images and brings each one under the size limit. pickAndCompress gets paths
 * from the picker, then reads and compresses each file on a worker. A large file is decoded once
 * into an encoder, which is then asked for one JPEG after another down the ladder until one fits.
 * Failures are reported as ImagePickCompressException with a message meant for the user.
 */
#include "core/services/image/image_compress.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "core/async/worker.h"
#include "core/services/image/image_header.h"
#include "core/utils/plugin_channel.h"
#include "engine/plugin_channels.h"

namespace pexaro {

namespace {

constexpr int kBaseDimension = 1600;
// Phone photos reach 50 MP; beyond this the file is a decode bomb, not a photo.
constexpr long long kMaxSourcePixels = 120'000'000;

// Owns one reference and drops it on destruction; a copy would drop it twice, so copying is
// deleted. Assigning p directly does not release an earlier value, so do it only while p is null.
struct PixbufRef {
  GdkPixbuf* p = nullptr;
  explicit PixbufRef(GdkPixbuf* pixbuf = nullptr) : p(pixbuf) {}
  PixbufRef(const PixbufRef&) = delete;
  PixbufRef& operator=(const PixbufRef&) = delete;
  ~PixbufRef() {
    if (p) g_object_unref(p);
  }
};

// Takes over the caller's reference to the decoded picture. Each attempt starts again from this
// unchanged source, so the losses of one attempt don't carry into the next.
class PixbufJpegEncoder : public JpegEncoder {
 public:
  explicit PixbufJpegEncoder(GdkPixbuf* source) : source_(source) {}

  std::string encode(const CompressAttempt& attempt) override {
    int w = gdk_pixbuf_get_width(source_.p), h = gdk_pixbuf_get_height(source_.p);
    int longest = std::max(w, h);
    GdkPixbuf* frame = source_.p;
    PixbufRef scaled;
    // The target bounds the longer side; smaller pictures are never enlarged.
    if (longest > attempt.dimension) {
      // For a 1600 x 1200 source and a dimension of 1440, f is 0.9 and the result is 1440 x 1080.
      double f = static_cast<double>(attempt.dimension) / longest;
      int sw = std::max(1, static_cast<int>(std::lround(w * f)));
      int sh = std::max(1, static_cast<int>(std::lround(h * f)));
      scaled.p = gdk_pixbuf_scale_simple(source_.p, sw, sh, GDK_INTERP_BILINEAR);
      if (!scaled.p) throw ImagePickCompressException("Não foi possível redimensionar a imagem.");
      frame = scaled.p;
    }
    // JPEG has no alpha: flatten onto white.
    PixbufRef flat;
    if (gdk_pixbuf_get_has_alpha(frame)) {
      int fw = gdk_pixbuf_get_width(frame), fh = gdk_pixbuf_get_height(frame);
      // The size stays the same, so nearest-neighbour sampling moves no pixels. Both check colours
      // are white, which turns the checkerboard into a plain background, and 255 leaves the
      // picture's own alpha as it is.
      flat.p = gdk_pixbuf_composite_color_simple(frame, fw, fh, GDK_INTERP_NEAREST, 255, 8,
                                                 0xFFFFFF, 0xFFFFFF);
      if (!flat.p) throw ImagePickCompressException("Não foi possível converter a imagem.");
      frame = flat.p;
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    // gdk-pixbuf takes save options as pairs of strings ended by a null pointer, so the number has
    // to become text that outlives the call.
    std::string quality = fmt::format("{}", attempt.quality);
    GError* error = nullptr;
    if (!gdk_pixbuf_save_to_buffer(frame, &buffer, &size, "jpeg", &error, "quality",
                                   quality.c_str(), nullptr)) {
      if (error) g_error_free(error);
      throw ImagePickCompressException("Não foi possível converter a imagem.");
    }
    std::string out(buffer, size);
    // The buffer was allocated by gdk-pixbuf and belongs to this method, which copies it into the
    // string first.
    g_free(buffer);
    return out;
  }

 private:
  PixbufRef source_;
};

// Carries the verdict of the size-prepared callback back to the loading loop. It lives on the
// stack of makePixbufJpegEncoder, which releases the loader before it returns.
struct LoadLimits {
  bool tooLarge = false;
};

}  // namespace

const std::vector<CompressAttempt>& compressLadder() {
  static const std::vector<CompressAttempt> ladder = [] {
    std::vector<CompressAttempt> out;
    // The sizes come out as 1600, 1440, 1280, 1152 and 1024. The first attempt is 1600 at quality
    // 88, the last 1024 at quality 52.
    for (double scale : {1.0, 0.9, 0.8, 0.72, 0.64})
      for (int q : {88, 82, 76, 70, 64, 58, 52})
        out.push_back({static_cast<int>(std::lround(kBaseDimension * scale)), q});
    return out;
  }();
  return ladder;
}

std::unique_ptr<JpegEncoder> makePixbufJpegEncoder(const std::string& bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  LoadLimits limits;
  // The signal fires during a write, once the header has given the size and before the pixels are
  // decoded, so this is the place to choose a smaller size.
  g_signal_connect(loader, "size-prepared",
                   G_CALLBACK(+[](GdkPixbufLoader* l, gint w, gint h, gpointer data) {
                     auto* lim = static_cast<LoadLimits*>(data);
                     // The product is widened first: 60000 x 60000 is 3.6 billion, more than an
                     // int holds. The 1 x 1 size set below keeps the remaining decoding small
                     // until the loop sees the flag.
                     if (w < 1 || h < 1 || static_cast<long long>(w) * h > kMaxSourcePixels) {
                       lim->tooLarge = true;
                       gdk_pixbuf_loader_set_size(l, 1, 1);
                       return;
                     }
                     // Decode at most at the ladder's largest size: a 12-MP photo never sits
                     // whole in memory.
                     int longest = std::max(w, h);
                     if (longest > kBaseDimension) {
                       // A 4000 x 3000 photo gives f = 0.4 and is decoded at 1600 x 1200.
                       double f = static_cast<double>(kBaseDimension) / longest;
                       gdk_pixbuf_loader_set_size(l, std::max(1, int(std::lround(w * f))),
                                                  std::max(1, int(std::lround(h * f))));
                     }
                   }),
                   &limits);
  bool ok = true;
  constexpr std::size_t kChunk = 256 * 1024;
  // Feeding the loader in pieces lets the loop stop soon after the callback refuses the size,
  // instead of pushing the whole file through.
  for (std::size_t at = 0; ok && at < bytes.size() && !limits.tooLarge; at += kChunk)
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at),
                                 std::min(kChunk, bytes.size() - at), nullptr);
  // A loader must be closed before its last reference goes. The call stands left of "&& ok", so it
  // also runs after a failed write.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* pixbuf = ok && !limits.tooLarge ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // Respect the file's orientation tag, as photo viewers do.
  GdkPixbuf* oriented = pixbuf ? gdk_pixbuf_apply_embedded_orientation(pixbuf) : nullptr;
  // The loader owns the pixbuf it returned, while the oriented one is a reference of our own, so
  // it outlives the loader.
  g_object_unref(loader);
  // Tested before the general failure, because a refused size also leaves oriented null and would
  // otherwise be reported as an unreadable image.
  if (limits.tooLarge)
    throw ImagePickCompressException("A imagem é grande demais para ser enviada.");
  if (!oriented) throw ImagePickCompressException("Não foi possível ler a imagem.");
  return std::make_unique<PixbufJpegEncoder>(oriented);
}

PickedCompressedImage compressPickedImage(const std::string& bytes, const std::string& name,
                                          const EncoderFactory& encoderFactory) {
  // The limit is inclusive: exactly 1,048,576 bytes pass unchanged, and the encoder factory is not
  // called.
  if (bytes.size() <= kPickedImageLimit) return {bytes, sniffImageMimeType(bytes)};
  std::string shown = name.empty() ? "image" : name;
  auto encoder = encoderFactory(bytes);
  std::size_t last = 0;
  // Attempts run from large and fine to small and coarse, so the first one that fits is the
  // earliest acceptable step. After a full pass, last holds the size of the final attempt;
  // 1,500,000 bytes are shown as 1464KB.
  for (const auto& attempt : compressLadder()) {
    std::string out = encoder->encode(attempt);
    if (out.size() <= kPickedImageLimit) return {std::move(out), "image/jpeg"};
    last = out.size();
  }
  throw ImagePickCompressException(fmt::format(
      "Não foi possível comprimir \"{}\" para <= {}KB (ficou {}KB).", shown, 1024, last / 1024));
}

namespace {

class PluginImagePicker : public ImagePicker {
 public:
  Task<std::vector<std::string>> pick(bool multiple) override {
    // The pictures folder (else the home folder): a chooser left on its recent files opens on
    // an empty list for a new user, and a typed path is not taken from there.
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    std::string folder =
        pictures && g_file_test(pictures, G_FILE_TEST_IS_DIR) ? pictures : g_get_home_dir();
    nlohmann::json args = {
        {"title", multiple ? "Escolher imagens" : "Escolher imagem"},
        {"multiple", multiple},
        {"initialDirectory", folder},
        {"filters",
         {{{"label", "Imagens"},
           {"mimeTypes", {"image/png", "image/jpeg", "image/webp", "image/heic", "image/heif"}},
           {"patterns", {"*.png", "*.jpg", "*.jpeg", "*.webp", "*.heic", "*.heif"}}}}}};
    nlohmann::json reply = co_await invokePlugin(std::string(PEXARO_CHANNEL_FILE_SELECTOR),
                                                 std::string("openFile"), args);
    std::vector<std::string> paths;
    // A reply that is not an array gives an empty list, the same as a cancelled choice, and
    // entries that are not strings are skipped.
    if (reply.is_array())
      for (const auto& p : reply)
        if (p.is_string()) paths.push_back(p.get<std::string>());
    co_return paths;
  }
};

// Bytes of a picked file; a file larger than any photo is refused before it is read whole.
std::string readPickedFile(const std::string& path) {
  constexpr std::uintmax_t kMaxFile = 200u * 1024 * 1024;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) throw ImagePickCompressException("Não foi possível ler a imagem escolhida.");
  if (size > kMaxFile)
    throw ImagePickCompressException("A imagem é grande demais para ser enviada.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImagePickCompressException("Não foi possível ler a imagem escolhida.");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

ImagePickerCompressService& ImagePickerCompressService::instance() {
  static ImagePickerCompressService service;
  return service;
}

void ImagePickerCompressService::setPicker(std::shared_ptr<ImagePicker> picker) {
  picker_ = std::move(picker);
}

Task<std::vector<PickedCompressedImage>> ImagePickerCompressService::pickAndCompress(
    int maxImages) {
  if (maxImages < 1) throw ImagePickCompressException("maxImages precisa ser > 0.");
  // The local copy keeps the picker alive while the coroutine is suspended, even if setPicker
  // replaces it meanwhile.
  std::shared_ptr<ImagePicker> picker = picker_;
  if (!picker) picker = std::make_shared<PluginImagePicker>();
  std::vector<std::string> paths = co_await picker->pick(maxImages > 1);
  if (maxImages == 1 && paths.size() > 1) paths.resize(1);
  // A picker may return more than was asked for: with a maximum of 3 and 5 paths, the first 3 are
  // kept.
  if (paths.size() > static_cast<std::size_t>(maxImages)) paths.resize(maxImages);
  std::vector<PickedCompressedImage> results;
  for (const auto& path : paths) {
    // Reading, decoding and encoding stay off the main loop.
    auto work = [path] {
      gchar* base = g_path_get_basename(path.c_str());
      std::string name = base ? base : "";
      g_free(base);
      return compressPickedImage(readPickedFile(path), name);
    };
    // The next file starts only when this one is done, so the results follow the order of the
    // paths and this call holds one decoded picture at a time.
    PickedCompressedImage one = co_await runOnWorker(std::move(work));
    results.push_back(std::move(one));
  }
  co_return results;
}

}  // namespace pexaro
