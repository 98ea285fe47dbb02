// Vector animations on rlottie: Lottie JSON or a dotLottie archive in, a frame at a given size
// out, rendered into a Cairo image surface and handed back as its pixels.
#include "lottie/lottie_plugin.h"

#include <cairo.h>
#include <rlottie.h>
#include <zip.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"

namespace {

// 32 MiB, compared with the unpacked size an entry declares, before memory for it is allocated.
constexpr zip_uint64_t kMaxEntryBytes = 32u << 20;
// Limits a frame to 4096 x 4096 x 4 bytes, which is 64 MiB before base64. The error text in
// renderFrame repeats the number and must change with it.
constexpr int kMaxSide = 4096;

// Decoded animations by the id given to the client. They stay in memory until "dispose" or until
// the method handler goes.
struct Animations {
  std::map<int64_t, std::unique_ptr<rlottie::Animation>> loaded;
  int64_t nextId = 1;
};

// Closes the archive on every way out, including a throw. Discarding suits an archive that is only
// read, as nothing is written back.
struct Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

// Gives nothing when the entry is missing, has no known size, is over the limit or cannot be read
// in full. An entry of zero bytes gives an empty string, which is a result and not a failure.
std::optional<std::string> readEntry(zip_t* zip, const std::string& name) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(zip, name.c_str(), ZIP_FL_ENC_GUESS, &st) != 0) return std::nullopt;
  if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntryBytes) return std::nullopt;
  zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
  if (!file) return std::nullopt;
  std::string text(st.size, '\0');
  zip_int64_t n = zip_fread(file, text.data(), st.size);
  zip_fclose(file);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return std::nullopt;
  return text;
}

bool endsWith(const std::string& s, const char* suffix) {
  std::string t(suffix);
  // The length test comes first because the subtraction is unsigned and would wrap for a short
  // name. For "a.json" and ".json" the comparison starts at 6 - 5 = 1.
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Without a named entry: the manifest's first animation, else the first animations/*.json.
std::optional<std::string> defaultEntry(zip_t* zip) {
  if (auto manifest = readEntry(zip, "manifest.json")) {
    // With exceptions turned off, a malformed manifest gives a value that is not an object, so the
    // search goes on to the scan below.
    auto json = engine::Json::parse(*manifest, nullptr, false);
    if (json.is_object() && json.contains("animations") && json["animations"].is_array() &&
        !json["animations"].empty()) {
      const auto& first = json["animations"][0];
      if (first.is_object() && first.contains("id") && first["id"].is_string()) {
        std::string name = "animations/" + first["id"].get<std::string>() + ".json";
        // An id whose file is not in the archive is passed over, and the scan below decides. An id
        // of "intro" stands for "animations/intro.json".
        if (zip_name_locate(zip, name.c_str(), 0) >= 0) return name;
      }
    }
  }
  zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* n = zip_get_name(zip, i, ZIP_FL_ENC_GUESS);
    if (!n) continue;
    std::string name(n);
    // Finding the prefix at position 0 means the name starts with it. The order is that of the
    // archive's entries, not of their names.
    if (name.rfind("animations/", 0) == 0 && endsWith(name, ".json")) return name;
  }
  return std::nullopt;
}

struct LoadError {
  std::string message;
};

std::string jsonFromDotLottie(const std::vector<uint8_t>& data,
                              const std::optional<std::string>& entry) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It is not copied either, so the caller's data must
  // outlive the archive, which closes when this function returns.
  zip_source_t* source = zip_source_buffer_create(data.data(), data.size(), 0, &error);
  if (!source) throw LoadError{"not a dotLottie archive"};
  Archive archive;
  archive.zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!archive.zip) {
    // Opening takes over the source only when it succeeds; after a failure it is still ours to
    // free.
    zip_source_free(source);
    throw LoadError{"not a dotLottie archive"};
  }
  std::optional<std::string> name = entry ? entry : defaultEntry(archive.zip);
  if (!name) throw LoadError{"the archive holds no animation"};
  auto text = readEntry(archive.zip, *name);
  if (!text) throw LoadError{"no readable entry " + *name};
  return *text;
}

void load(Animations& animations, const engine::MethodCallPtr& call) {
  const auto& args = call->arguments();
  auto json = engine::optString(args, "json");
  const auto& obj = engine::argsObject(args);
  bool hasData = obj.contains("data") && !obj["data"].is_null();
  // Equal when both are given or neither is, and both cases are refused. A null "data" counts as
  // absent.
  if (json.has_value() == hasData) throw engine::BadArguments("give either json or data");
  auto entry = engine::optString(args, "entry");
  std::string text;
  if (json) {
    text = *json;
  } else {
    auto data = engine::argBase64(args, "data");
    try {
      text = jsonFromDotLottie(data, entry);
    } catch (const LoadError& e) {
      call->error("invalid_animation", e.message);
      return;
    }
  }
  // The id is taken before decoding because it is part of the key given to rlottie. A failed
  // decode therefore leaves a gap: if 1 fails, the next animation is 2.
  int64_t id = animations.nextId++;
  auto animation =
      rlottie::Animation::loadFromData(text, "pexaro-" + std::to_string(id), "", false);
  if (!animation || animation->totalFrame() == 0) {
    call->error("invalid_animation", "the animation cannot be decoded");
    return;
  }
  size_t w = 0, h = 0;
  animation->size(w, h);
  // Frames over rate: rlottie's own duration leaves out the last frame.
  double rate = animation->frameRate();
  // Rounded to the nearest millisecond: 100 frames at 60 per second give 1666.67 + 0.5, cut to
  // 1667. A rate of zero gives 0 instead of a division by zero.
  int64_t durationMs =
      rate > 0 ? static_cast<int64_t>(animation->totalFrame() * 1000.0 / rate + 0.5) : 0;
  engine::Json reply = {{"animationId", id},
                        {"frameCount", animation->totalFrame()},
                        {"frameRate", animation->frameRate()},
                        {"durationMs", durationMs},
                        {"width", w},
                        {"height", h}};
  // The reply reads from the animation, so it is built before the pointer is moved into the map.
  animations.loaded[id] = std::move(animation);
  call->success(std::move(reply));
}

// The reference is valid until the animation is disposed of. An unknown id is thrown as a bad
// argument.
rlottie::Animation& find(Animations& animations, const engine::Json& args) {
  int64_t id = engine::argInt(args, "animationId");
  auto it = animations.loaded.find(id);
  if (it == animations.loaded.end())
    throw engine::BadArguments("unknown animation " + std::to_string(id));
  return *it->second;
}

void renderFrame(Animations& animations, const engine::MethodCallPtr& call) {
  const auto& args = call->arguments();
  rlottie::Animation& animation = find(animations, args);
  int64_t frame = engine::argInt(args, "frame");
  int64_t width = engine::argInt(args, "width");
  int64_t height = engine::argInt(args, "height");
  // Frames run from 0 to totalFrame() - 1. The negative test must come first, since a negative
  // number cast to size_t becomes a huge one.
  if (frame < 0 || static_cast<size_t>(frame) >= animation.totalFrame())
    throw engine::BadArguments("\"frame\" is outside the animation");
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    throw engine::BadArguments("the size must be between 1 and 4096");
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    call->error("render_failed", "cannot create the surface");
    return;
  }
  // Cairo requires a flush before its pixels are touched directly, and the mark_dirty below once
  // they have changed.
  cairo_surface_flush(surface);
  // The row length in bytes as Cairo lays it out. Both rlottie and the client must step by it; at
  // 100 x 50 pixels a row is 400 bytes and the reply carries 20000 before encoding.
  int stride = cairo_image_surface_get_stride(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  // rlottie writes premultiplied ARGB in native words, which is Cairo's ARGB32.
  rlottie::Surface target(reinterpret_cast<uint32_t*>(pixels), static_cast<size_t>(width),
                          static_cast<size_t>(height), static_cast<size_t>(stride));
  animation.renderSync(static_cast<size_t>(frame), target);
  cairo_surface_mark_dirty(surface);
  engine::Json reply = {
      {"width", width},
      {"height", height},
      {"stride", stride},
      {"format", "argb32_premultiplied"},
      {"pixels", engine::base64Encode(pixels, static_cast<size_t>(stride) * height)}};
  // The pixels belong to the surface, so it may go only after they have been encoded into the
  // reply.
  cairo_surface_destroy(surface);
  call->success(std::move(reply));
}

}  // namespace

void lottie_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  auto animations = std::make_shared<Animations>();
  messenger->setMethodHandler(
      PEXARO_CHANNEL_LOTTIE, [animations](const engine::MethodCallPtr& call) {
        const std::string& m = call->method();
        if (m == "load") {
          load(*animations, call);
        } else if (m == "renderFrame") {
          renderFrame(*animations, call);
        } else if (m == "dispose") {
          // Called for its check alone: an id that is unknown or already disposed of throws here,
          // where erase would silently do nothing.
          find(*animations, call->arguments());
          animations->loaded.erase(engine::argInt(call->arguments(), "animationId"));
          call->success();
        } else {
          call->notImplemented();
        }
      });
}
