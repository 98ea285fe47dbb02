// Media playback on libmpv's null audio output, and Lottie frames from JSON and dotLottie.
#include <zip.h>

#include <fstream>
#include <sstream>

#include "../support/locale_guard.h"
#include "engine/plugin_channels.h"
#include "lottie/lottie_plugin.h"
#include "media/media_plugin.h"
#include "plugin_fixture.h"
#include "plugins_headless_test_paths.h"

namespace {

using engine::Json;
using plugin_test::Headless;
using plugin_test::TempDir;

// A mono 16-bit PCM WAV of silence.
void writeWav(const std::string& path, int millis) {
  // For 300 ms this gives 8000 * 300 / 1000 = 2400 samples and 4800 data bytes. The product is
  // 32-bit unsigned, so it wraps for lengths above about 536 seconds.
  const uint32_t rate = 8000, samples = rate * millis / 1000, dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // Numbers go out in the host's byte order, which matches WAV's little-endian fields on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk and
  // 8 for the data header make 36, plus the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  // Format chunk in file order: chunk length 16, PCM, one channel, sample rate, bytes per second,
  // 2 bytes per sample frame, 16 bits. The comma operator runs the writes from left to right.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out << std::string(dataBytes, '\0');
}

// Registers the media plugin for each test and gathers its events in one list, which the tests
// poll while they wait for playback to end.
class MediaPluginTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the plugin is registered, so the choice of output is in place before a player can
    // be created.
    g_setenv("PEXARO_MPV_AO", "null", TRUE);
    host.add(MEDIA_PLUGIN_NAME, media_plugin_register_with_registrar);
    listenId = host.messenger->listen(PEXARO_CHANNEL_MEDIA_EVENTS,
                                      [this](const Json& e) { events.push_back(e); });
  }
  int64_t create() {
    auto r = host.call(PEXARO_CHANNEL_MEDIA, "create");
    EXPECT_TRUE(r.ok) << r.code << " " << r.message;
    // An ASSERT can't be used in a function that returns a value, so a failed create is recorded
    // above and gives -1 instead of reading a missing playerId.
    return r.ok ? r.result["playerId"].get<int64_t>() : -1;
  }
  engine_test::Reply media(const char* method, Json args) {
    // Allows 10 seconds in place of the default reply limit.
    return host.call(PEXARO_CHANNEL_MEDIA, method, std::move(args), 10000);
  }
  size_t completions(int64_t id) {
    // Compares whole events, so the player and the event name must both match. The list is never
    // emptied, so the count is a running total: a second playback is seen as 2, not as another 1.
    return std::count(events.begin(), events.end(), Json{{"playerId", id}, {"event", "completed"}});
  }

  Headless host;
  TempDir dir;
  std::vector<Json> events;
  uint64_t listenId = 0;
};

TEST_F(MediaPluginTest, PlaysASoundToTheEndAndAgainFromTheStart) {
  std::string wav = dir.file("success.wav");
  writeWav(wav, 300);
  int64_t id = create();
  auto opened = media("open", {{"playerId", id}, {"path", wav}});
  ASSERT_TRUE(opened.ok) << opened.code << " " << opened.message;
  auto state = media("state", {{"playerId", id}});
  EXPECT_EQ(state.result["playing"], false) << "opened paused";
  // The length may differ from the written 300 ms by up to 30 ms.
  EXPECT_NEAR(state.result["durationMs"].get<double>(), 300, 30);

  EXPECT_TRUE(media("setVolume", {{"playerId", id}, {"volume", 0.5}}).ok);
  EXPECT_TRUE(media("play", {{"playerId", id}}).ok);
  ASSERT_TRUE(engine_test::spinUntil([&] { return completions(id) == 1; }, 10000));
  EXPECT_EQ(media("state", {{"playerId", id}}).result["playing"], false);
  EXPECT_EQ(media("state", {{"playerId", id}}).result["volume"], 0.5);

  // Played again after the end: it restarts from the beginning.
  EXPECT_TRUE(media("play", {{"playerId", id}}).ok);
  ASSERT_TRUE(engine_test::spinUntil([&] { return completions(id) == 2; }, 10000));

  // Two sounds, two players, each on its own.
  int64_t other = create();
  EXPECT_NE(other, id);
  ASSERT_TRUE(media("open", {{"playerId", other}, {"uri", "file://" + wav}, {"play", true}}).ok);
  ASSERT_TRUE(engine_test::spinUntil([&] { return completions(other) == 1; }, 10000));
  // The second player's completion carries its own id and must leave the first player's total at
  // 2.
  EXPECT_EQ(completions(id), 2u);

  EXPECT_TRUE(media("stop", {{"playerId", id}}).ok);
  // Back at the start once libmpv has done the seek; never a negative position.
  EXPECT_TRUE(engine_test::spinUntil([&] {
    auto pos = media("state", {{"playerId", id}}).result["positionMs"].get<int64_t>();
    EXPECT_GE(pos, 0);
    return pos < 50;
  }));
  EXPECT_TRUE(media("dispose", {{"playerId", id}}).ok);
  EXPECT_EQ(media("play", {{"playerId", id}}).code, "bad_arguments") << "disposed";
}

// GTK sets the students' locale at start; players must still start and seek.
TEST_F(MediaPluginTest, PlaysAndSeeksUnderTheStudentsLocale) {
  // Held for the whole test, so creating, opening and seeking all happen under it. libmpv needs
  // the C numeric locale when a player is created, and a locale with a decimal comma would write
  // 1.25 seconds as 1,25.
  pexaro::test::ScopedStudentLocale locale;
  std::string wav = dir.file("tick.wav");
  writeWav(wav, 2000);
  int64_t id = create();
  ASSERT_TRUE(media("open", {{"playerId", id}, {"path", wav}}).ok);
  EXPECT_TRUE(media("seek", {{"playerId", id}, {"positionMs", 1250}}).ok);
  // Nothing has started playback, so the position should settle near 1250 ms and stay there; the
  // window leaves 50 ms on either side.
  EXPECT_TRUE(engine_test::spinUntil([&] {
    auto pos = media("state", {{"playerId", id}}).result["positionMs"].get<int64_t>();
    return pos > 1200 && pos < 1300;
  }));
  EXPECT_TRUE(media("dispose", {{"playerId", id}}).ok);
}

TEST_F(MediaPluginTest, FailuresAndWrongArgumentsAreReported) {
  int64_t id = create();
  // The player exists but has no file yet, which is a different error from an unknown player.
  EXPECT_EQ(media("play", {{"playerId", id}}).code, "not_loaded");
  // The path is well formed, so the failure comes from loading and not from the argument check.
  EXPECT_EQ(media("open", {{"playerId", id}, {"path", dir.file("missing.mp3")}}).code,
            "load_failed");
  // A folder would become a playlist of everything in it.
  EXPECT_EQ(media("open", {{"playerId", id}, {"path", dir.path}}).code, "load_failed");
  EXPECT_EQ(media("open", {{"playerId", id}, {"uri", "file://" + dir.path}}).code, "load_failed");
  struct Case {
    const char* method;
    Json args;
  };
  // In order: a relative path, a URI that is not a file, both sources at once, no source, a volume
  // above the range, a volume of the wrong type, a negative position, an unknown player, an id
  // given as text, and arguments that are not an object.
  const Case wrong[] = {
      {"open", {{"playerId", id}, {"path", "relative.mp3"}}},
      {"open", {{"playerId", id}, {"uri", "av://lavfi:sine"}}},
      {"open", {{"playerId", id}, {"path", "/a.mp3"}, {"uri", "file:///a.mp3"}}},
      {"open", {{"playerId", id}}},
      {"setVolume", {{"playerId", id}, {"volume", 1.5}}},
      {"setVolume", {{"playerId", id}, {"volume", "alto"}}},
      {"seek", {{"playerId", id}, {"positionMs", -1}}},
      {"play", {{"playerId", 12345}}},
      {"play", {{"playerId", "1"}}},
      {"create", Json::array()},
  };
  for (const auto& c : wrong) EXPECT_EQ(media(c.method, c.args).code, "bad_arguments") << c.args;
  EXPECT_EQ(media("rewind", {{"playerId", id}}).code, "not_implemented");
}

std::string fixture(const char* name) {
  std::ifstream in(std::string(FIXTURES_DIR) + "/" + name);
  std::stringstream s;
  // A file that can't be opened adds nothing to the stream, so the result is then an empty string.
  s << in.rdbuf();
  return s.str();
}

// The fixture's box in another colour.
std::string blueBox() {
  std::string json = fixture("box.json");
  // The colour is opaque red as RGBA. The search text must match the fixture exactly, spacing
  // included: if it is not found, replace throws std::out_of_range. The 9 below is the length of
  // this text, and only its first occurrence changes.
  auto at = json.find("[1,0,0,1]");
  return json.replace(at, 9, "[0,0,1,1]");
}

// Builds the archive in memory and returns its bytes. libzip writes into a growable buffer source,
// which is read back after the archive is closed.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // The archive takes over one reference to the buffer and drops it on close. This extra one keeps
  // the buffer readable afterwards, and zip_source_free below gives it back.
  zip_source_keep(buffer);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& [name, text] : entries) {
    // The final argument 1 of zip_source_buffer hands the copy to libzip, which releases it with
    // free, so it must come from malloc. It has to outlive this loop, because entry data is read
    // when the archive is closed.
    char* copy = static_cast<char*>(malloc(text.size()));
    memcpy(copy, text.data(), text.size());
    zip_file_add(zip, name.c_str(), zip_source_buffer(zip, copy, text.size(), 1), ZIP_FL_ENC_UTF_8);
  }
  // The archive is written here; until then the buffer holds nothing to read.
  zip_close(zip);
  zip_source_open(buffer);
  // The position at the end gives the size; the source must return to the start before the read.
  zip_source_seek(buffer, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::string bytes(size, '\0');
  zip_source_read(buffer, bytes.data(), size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// Registers the Lottie plugin for each test and reads single pixels out of rendered frames, so
// colour and position can be checked without a window.
class LottiePluginTest : public testing::Test {
 protected:
  void SetUp() override { host.add(LOTTIE_PLUGIN_NAME, lottie_plugin_register_with_registrar); }

  engine_test::Reply load(Json args) {
    return host.call(PEXARO_CHANNEL_LOTTIE, "load", std::move(args));
  }

  // ARGB32 pixel at (x, y) of a rendered frame.
  uint32_t pixel(int64_t id, int frame, int size, int x, int y) {
    auto r = host.call(PEXARO_CHANNEL_LOTTIE, "renderFrame",
                       {{"animationId", id}, {"frame", frame}, {"width", size}, {"height", size}});
    EXPECT_TRUE(r.ok) << r.code << " " << r.message;
    // Zero is also a transparent pixel, but the expectation above has already failed the test.
    if (!r.ok) return 0;
    EXPECT_EQ(r.result["format"], "argb32_premultiplied");
    auto bytes = engine::argBase64(r.result, "pixels");
    int stride = r.result["stride"].get<int>();
    EXPECT_EQ(bytes.size(), static_cast<size_t>(stride) * size);
    uint32_t px;
    // Rows are stride bytes apart and pixels 4 bytes wide: with a stride of 400, pixel (25, 50)
    // starts at 50 * 400 + 25 * 4 = 20100. Copying avoids reading a 32-bit value through a byte
    // pointer that may not be aligned.
    memcpy(&px, bytes.data() + y * stride + x * 4, 4);
    return px;
  }

  Headless host;
};

TEST_F(LottiePluginTest, RendersTheRequestedFrameAtTheRequestedSize) {
  auto r = load({{"json", fixture("box.json")}});
  ASSERT_TRUE(r.ok) << r.code << " " << r.message;
  EXPECT_EQ(r.result["frameCount"], 30);
  EXPECT_EQ(r.result["frameRate"], 30.0);
  // 30 frames at 30 per second last 1000 ms, and the last valid frame is 29.
  EXPECT_EQ(r.result["durationMs"], 1000);
  EXPECT_EQ(r.result["width"], 100);
  int64_t id = r.result["animationId"];

  // The red box moves from the left (x 5..45) to the right (x 55..95) of a 100 px frame.
  EXPECT_EQ(pixel(id, 0, 100, 25, 50), 0xFFFF0000u);
  // A fully transparent pixel is 0 in all channels, because the colours are premultiplied by
  // alpha.
  EXPECT_EQ(pixel(id, 0, 100, 75, 50), 0u);
  EXPECT_EQ(pixel(id, 29, 100, 75, 50), 0xFFFF0000u);
  EXPECT_EQ(pixel(id, 29, 100, 25, 50), 0u);
  // At half size the box spans x 2.5 to 22.5, so x 12 lies inside it.
  EXPECT_EQ(pixel(id, 0, 50, 12, 25), 0xFFFF0000u) << "scaled to half size";
  EXPECT_EQ(pixel(id, 0, 50, 2, 2), 0u);
}

TEST_F(LottiePluginTest, DotLottieArchivesUseTheManifestOrTheNamedEntry) {
  // The manifest names blue although red is stored first, so picking the first animation in the
  // archive would render the wrong colour.
  std::string manifest = R"({"version":"1","animations":[{"id":"blue"}]})";
  std::string archive = makeZip({{"manifest.json", manifest},
                                 {"animations/red.json", fixture("box.json")},
                                 {"animations/blue.json", blueBox()}});
  auto byManifest = load({{"data", plugin_test::b64(archive)}});
  ASSERT_TRUE(byManifest.ok) << byManifest.code << " " << byManifest.message;
  EXPECT_EQ(pixel(byManifest.result["animationId"], 0, 100, 25, 50), 0xFF0000FFu);

  // A named entry takes precedence over the manifest, so the same archive now renders red.
  auto named = load({{"data", plugin_test::b64(archive)}, {"entry", "animations/red.json"}});
  ASSERT_TRUE(named.ok);
  EXPECT_EQ(pixel(named.result["animationId"], 0, 100, 25, 50), 0xFFFF0000u);

  // Without a manifest or a named entry, the archive's one animation is used.
  auto noManifest =
      load({{"data", plugin_test::b64(makeZip({{"animations/only.json", blueBox()}}))}});
  ASSERT_TRUE(noManifest.ok);
  EXPECT_EQ(pixel(noManifest.result["animationId"], 0, 100, 25, 50), 0xFF0000FFu);

  struct Case {
    const char* what;
    Json args;
  };
  // These arguments are well formed and the content is at fault, hence invalid_animation rather
  // than bad_arguments. In the second case the manifest names an animation that the archive does
  // not hold.
  const Case invalid[] = {
      {"missing entry", {{"data", plugin_test::b64(archive)}, {"entry", "animations/green.json"}}},
      {"only a manifest", {{"data", plugin_test::b64(makeZip({{"manifest.json", manifest}}))}}},
      {"not a zip", {{"data", plugin_test::b64("plain bytes")}}},
      {"not an animation", {{"json", "{\"v\":1}"}}},
      {"not JSON", {{"json", "<svg/>"}}},
  };
  for (const auto& c : invalid) EXPECT_EQ(load(c.args).code, "invalid_animation") << c.what;
}

TEST_F(LottiePluginTest, WrongArgumentsAreRefused) {
  int64_t id = load({{"json", fixture("box.json")}}).result["animationId"];
  struct Case {
    const char* method;
    Json args;
  };
  // The id is live, so the renderFrame cases that use it are refused for their other values. Frame
  // 30 is one past the end, as 30 frames run from 0 to 29. Adding 100 to the id gives one that
  // load has not returned here.
  const Case wrong[] = {
      {"load", Json::object()},
      {"load", {{"json", fixture("box.json")}, {"data", "aGk="}}},
      {"load", {{"data", "not base64!"}}},
      {"renderFrame", {{"animationId", id}, {"frame", 30}, {"width", 10}, {"height", 10}}},
      {"renderFrame", {{"animationId", id}, {"frame", -1}, {"width", 10}, {"height", 10}}},
      {"renderFrame", {{"animationId", id}, {"frame", 0}, {"width", 0}, {"height", 10}}},
      {"renderFrame", {{"animationId", id}, {"frame", 0}, {"width", 5000}, {"height", 10}}},
      {"renderFrame", {{"animationId", id}, {"frame", 0.5}, {"width", 10}, {"height", 10}}},
      {"renderFrame", {{"animationId", id + 100}, {"frame", 0}, {"width", 10}, {"height", 10}}},
      {"dispose", {{"animationId", id + 100}}},
  };
  // The message is cut to 80 characters because one case carries the whole fixture.
  for (const auto& c : wrong)
    EXPECT_EQ(host.call(PEXARO_CHANNEL_LOTTIE, c.method, c.args).code, "bad_arguments")
        << c.args.dump().substr(0, 80);
  // Disposed only after the table: with a dead id, its cases would be refused for that reason and
  // prove nothing about their own.
  EXPECT_TRUE(host.call(PEXARO_CHANNEL_LOTTIE, "dispose", {{"animationId", id}}).ok);
  EXPECT_EQ(host.call(PEXARO_CHANNEL_LOTTIE, "renderFrame",
                      {{"animationId", id}, {"frame", 0}, {"width", 10}, {"height", 10}})
                .code,
            "bad_arguments")
      << "disposed";
}

}  // namespace
