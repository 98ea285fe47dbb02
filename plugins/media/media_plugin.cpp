// Sound playback on libmpv, one player per sound. libmpv wakes us from its own threads; the
// wake-up only schedules a drain of its events on the main loop.
//
// libmpv and its large dependency tree are loaded on a worker thread when the first player is
// created, not at program start, so they cost the window's first frame nothing.
#include "media/media_plugin.h"

#include <dlfcn.h>
#include <mpv/client.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"

namespace {

// Table of the libmpv functions used here. The types come from the mpv header through decltype,
// which does not evaluate its operand and so needs no linking. A new function must be added both
// here and to the list in loadMpv, or its pointer stays null.
struct MpvApi {
#define PEXARO_MPV_FN(name) decltype(&::mpv_##name) name = nullptr;
  PEXARO_MPV_FN(command)
  PEXARO_MPV_FN(create)
  PEXARO_MPV_FN(error_string)
  PEXARO_MPV_FN(get_property)
  PEXARO_MPV_FN(initialize)
  PEXARO_MPV_FN(observe_property)
  PEXARO_MPV_FN(set_option_string)
  PEXARO_MPV_FN(set_property)
  PEXARO_MPV_FN(set_wakeup_callback)
  PEXARO_MPV_FN(terminate_destroy)
  PEXARO_MPV_FN(wait_event)
#undef PEXARO_MPV_FN
};

// Set once on the main thread after a successful load; never unloaded.
const MpvApi* g_mpv = nullptr;

// Runs on the worker thread; returns nullptr and an error text on failure.
MpvApi* loadMpv(std::string* error) {
  void* handle = nullptr;
  // Tries the names in order and keeps the first that loads. On failure the error text describes
  // the last name tried.
  for (const char* name : {"libmpv.so.2", "libmpv.so.1", "libmpv.so"})
    if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!handle) {
    *error = dlerror();
    return nullptr;
  }
  auto* api = new MpvApi;
  bool ok = true;
// Looks up one symbol and remembers whether any has been missing. Only a complete table is
// returned, so callers need not test single entries.
#define PEXARO_MPV_FN(name)                                                       \
  api->name = reinterpret_cast<decltype(api->name)>(dlsym(handle, "mpv_" #name)); \
  ok = ok && api->name != nullptr;
  PEXARO_MPV_FN(command)
  PEXARO_MPV_FN(create)
  PEXARO_MPV_FN(error_string)
  PEXARO_MPV_FN(get_property)
  PEXARO_MPV_FN(initialize)
  PEXARO_MPV_FN(observe_property)
  PEXARO_MPV_FN(set_option_string)
  PEXARO_MPV_FN(set_property)
  PEXARO_MPV_FN(set_wakeup_callback)
  PEXARO_MPV_FN(terminate_destroy)
  PEXARO_MPV_FN(wait_event)
#undef PEXARO_MPV_FN
  if (!ok) {
    *error = "libmpv lacks an entry point";
    delete api;
    return nullptr;
  }
  return api;
}

// Moves from idle to loading and then to loaded or failed. Failure is final for a Media: later
// creates are refused without another attempt.
enum class LoadState { kIdle, kLoading, kLoaded, kFailed };

struct Media;

// One sound player, used on the main loop. The "open" call waits in pendingOpen until libmpv
// reports how loading went; loaded tells whether play, pause, stop and seek are accepted.
struct Player {
  int64_t id = 0;
  mpv_handle* mpv = nullptr;
  engine::MethodCallPtr pendingOpen;
  bool loaded = false;
  bool eof = false;
  // The client's scale, 0 to 1; libmpv is given the same value times 100.
  double volume = 1.0;
};

// Data for libmpv's callback, which runs on a foreign thread. It names the player by id and Media
// by weak reference, so a late wake-up finds nothing instead of a dangling pointer.
struct Wakeup {
  std::weak_ptr<Media> media;
  int64_t playerId;
};

// State shared by the method handler, the event stream and the wake-ups. A player exists only once
// g_mpv is set, so code that has a player uses g_mpv without a check.
struct Media : std::enable_shared_from_this<Media> {
  std::map<int64_t, std::unique_ptr<Player>> players;
  std::map<int64_t, Wakeup*> wakeups;
  int64_t nextId = 1;
  engine::EventSinkPtr sink;
  LoadState loadState = LoadState::kIdle;
  std::string loadError;
  std::vector<engine::MethodCallPtr> waitingCreates;

  ~Media() {
    for (auto& [id, p] : players) destroyPlayer(*p);
  }

  // Leaves the Player in the map, since the destructor calls this while walking the map; "dispose"
  // erases it afterwards.
  void destroyPlayer(Player& p) {
    // The callback is removed first and its Wakeup deleted only after the handle is destroyed, so
    // libmpv no longer holds the pointer when it is freed.
    g_mpv->set_wakeup_callback(p.mpv, nullptr, nullptr);
    g_mpv->terminate_destroy(p.mpv);
    p.mpv = nullptr;
    auto w = wakeups.find(p.id);
    if (w != wakeups.end()) {
      delete w->second;
      wakeups.erase(w);
    }
    // An open that is still waiting gets its answer here, as no further event will come for it.
    if (p.pendingOpen && !p.pendingOpen->responded()) p.pendingOpen->error("disposed");
  }

  // Events are dropped while nobody listens; they are not queued.
  void emit(int64_t id, const char* event, const std::string& message = {}) {
    if (!sink) return;
    engine::Json e = {{"playerId", id}, {"event", event}};
    if (!message.empty()) e["message"] = message;
    sink->send(std::move(e));
  }

  // Handles the events waiting for one player, on the main loop. A wake-up may stand for several
  // events, so it reads until libmpv has none left. A player already disposed of is not found and
  // nothing happens.
  void drain(int64_t id) {
    auto it = players.find(id);
    if (it == players.end()) return;
    Player& p = *it->second;
    while (p.mpv) {
      // A timeout of 0 returns at once, with MPV_EVENT_NONE when the queue is empty. The event
      // belongs to libmpv and is valid only until the next call.
      mpv_event* ev = g_mpv->wait_event(p.mpv, 0);
      if (ev->event_id == MPV_EVENT_NONE) break;
      if (ev->event_id == MPV_EVENT_FILE_LOADED) {
        p.loaded = true;
        p.eof = false;
        if (p.pendingOpen) p.pendingOpen->success();
        p.pendingOpen.reset();
      } else if (ev->event_id == MPV_EVENT_END_FILE) {
        auto* end = static_cast<mpv_event_end_file*>(ev->data);
        // A file also ends when it is stopped or replaced by another; those reasons are not
        // failures and are ignored.
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
          std::string message = g_mpv->error_string(end->error);
          p.loaded = false;
          // A failure while loading answers the waiting "open"; one during playback has no call to
          // answer and goes to the event stream.
          if (p.pendingOpen)
            p.pendingOpen->error("load_failed", message);
          else
            emit(id, "error", message);
          p.pendingOpen.reset();
        }
      } else if (ev->event_id == MPV_EVENT_PROPERTY_CHANGE) {
        auto* prop = static_cast<mpv_event_property*>(ev->data);
        // The format is checked before the data is read, because a property that is unavailable is
        // reported without a flag value.
        if (std::string(prop->name) == "eof-reached" && prop->format == MPV_FORMAT_FLAG) {
          bool eof = *static_cast<int*>(prop->data) != 0;
          // Only the change from false to true is reported, so one arrival at the end gives one
          // "completed".
          if (eof && !p.eof) emit(id, "completed");
          p.eof = eof;
        }
      }
      // libmpv may have been destroyed by a reply handler; the map lookup guards it.
      if (players.find(id) == players.end()) return;
    }
  }
};

void onWakeup(void* data) {
  auto* w = static_cast<Wakeup*>(data);
  // Copy: the Wakeup may be freed before the idle runs.
  auto media = w->media;
  int64_t id = w->playerId;
  engine::runOnMainLoop([media, id] {
    if (auto m = media.lock()) m->drain(id);
  });
}

Player& findPlayer(Media& media, const engine::Json& args) {
  int64_t id = engine::argInt(args, "playerId");
  auto it = media.players.find(id);
  if (it == media.players.end()) throw engine::BadArguments("unknown player " + std::to_string(id));
  return *it->second;
}

void setFlag(Player& p, const char* name, bool value) {
  // An mpv flag is an int, so the bool is widened before its address is passed.
  int flag = value ? 1 : 0;
  g_mpv->set_property(p.mpv, name, MPV_FORMAT_FLAG, &flag);
}

int seekTo(Player& p, double seconds) {
  char buf[32];
  // to_chars writes the shortest exact form with a decimal point whatever the locale, so 1.5
  // becomes "1.5" and never "1,5". It adds no terminating zero, which is why the string is built
  // from the two ends. The longest double takes 24 characters and fits.
  const std::string pos(buf, std::to_chars(buf, buf + sizeof buf, seconds).ptr);
  // The position is absolute, in seconds, and "exact" asks for that very moment instead of a
  // nearby keyframe.
  const char* cmd[] = {"seek", pos.c_str(), "absolute+exact", nullptr};
  return g_mpv->command(p.mpv, cmd);
}

// libmpv reads its numbers with the C library and refuses to start unless LC_NUMERIC is "C",
// while GTK has set the whole locale from the environment (pt_BR: decimal comma). Our own
// machine numbers never depend on LC_NUMERIC, so the process switches that one category back.
void useCNumericLocale() {
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  if (!numeric || std::strcmp(numeric, "C") != 0) std::setlocale(LC_NUMERIC, "C");
}

// Makes one player and answers the call with its id. Needs g_mpv to be set. An id is used up only
// when the player has started.
void createNow(Media& media, const engine::MethodCallPtr& call) {
  useCNumericLocale();
  mpv_handle* mpv = g_mpv->create();
  if (!mpv) {
    call->error("unavailable", "libmpv could not be created");
    return;
  }
  // Options are set before initialize, as some take effect only then. No video output is wanted,
  // even for a file that carries a picture.
  g_mpv->set_option_string(mpv, "vid", "no");
  g_mpv->set_option_string(mpv, "video", "no");
  g_mpv->set_option_string(mpv, "terminal", "no");
  // A player is created before it has a file, so libmpv must keep running with nothing to play.
  g_mpv->set_option_string(mpv, "idle", "yes");
  // Keeps the file open at its end. The end then shows as the "eof-reached" property, and the
  // sound can be sought or played again without another open.
  g_mpv->set_option_string(mpv, "keep-open", "yes");
  g_mpv->set_option_string(mpv, "ytdl", "no");
  // Lets headless runs (CI) play on the null audio output.
  if (const char* ao = g_getenv("PEXARO_MPV_AO")) g_mpv->set_option_string(mpv, "ao", ao);
  if (g_mpv->initialize(mpv) < 0) {
    g_mpv->terminate_destroy(mpv);
    call->error("unavailable", "libmpv could not be initialised");
    return;
  }
  auto player = std::make_unique<Player>();
  player->id = media.nextId++;
  player->mpv = mpv;
  g_mpv->observe_property(mpv, 0, "eof-reached", MPV_FORMAT_FLAG);
  auto* wakeup = new Wakeup{media.weak_from_this(), player->id};
  media.wakeups[player->id] = wakeup;
  // From here libmpv may call from its own thread at any time, so the Wakeup is complete and
  // recorded before it is handed over.
  g_mpv->set_wakeup_callback(mpv, onWakeup, wakeup);
  int64_t id = player->id;
  media.players[id] = std::move(player);
  call->success({{"playerId", id}});
}

// Answers at once when the library is loaded or has failed. Otherwise the call joins a queue: of
// three quick first calls, one starts the worker, and all three are answered in order when it is
// done.
void create(Media& media, const engine::MethodCallPtr& call) {
  engine::argsObject(call->arguments());
  switch (media.loadState) {
    case LoadState::kLoaded:
      createNow(media, call);
      return;
    case LoadState::kFailed:
      call->error("unavailable", "libmpv cannot be loaded: " + media.loadError);
      return;
    case LoadState::kLoading:
      media.waitingCreates.push_back(call);
      return;
    case LoadState::kIdle:
      break;
  }
  media.loadState = LoadState::kLoading;
  media.waitingCreates.push_back(call);
  std::weak_ptr<Media> weak = media.weak_from_this();
  // The worker touches neither Media nor g_mpv; it only loads the table and passes it to the main
  // loop. The weak reference lets Media go away while loading is under way.
  std::thread([weak] {
    std::string error;
    MpvApi* api = loadMpv(&error);
    engine::runOnMainLoop([weak, api, error] {
      // Another Media may have finished loading first. Its table is then kept and this one
      // deleted, which frees only the pointers and leaves the library loaded.
      if (api && !g_mpv)
        g_mpv = api;
      else
        delete api;
      auto m = weak.lock();
      if (!m) return;
      m->loadState = g_mpv ? LoadState::kLoaded : LoadState::kFailed;
      m->loadError = error;
      // The queue is taken out before any call is answered, so the loop walks a list that nothing
      // else can change.
      auto waiting = std::move(m->waitingCreates);
      m->waitingCreates.clear();
      for (auto& c : waiting) {
        if (g_mpv)
          createNow(*m, c);
        else
          c->error("unavailable", "libmpv cannot be loaded: " + error);
      }
    });
  }).detach();
}

// Starts loading and leaves the reply to drain, which sends it when libmpv reports the file loaded
// or failed. Only errors found here are answered straight away.
void open(Media& media, const engine::MethodCallPtr& call) {
  const auto& args = call->arguments();
  Player& p = findPlayer(media, args);
  auto path = engine::optString(args, "path");
  auto uri = engine::optString(args, "uri");
  if (path.has_value() == uri.has_value()) throw engine::BadArguments("give either path or uri");
  std::string target;
  if (path) {
    if (!g_path_is_absolute(path->c_str())) throw engine::BadArguments("\"path\" must be absolute");
    target = *path;
  } else {
    // Only plain sources: mpv also understands pseudo-protocols that run filters or devices.
    g_autofree char* scheme = g_uri_parse_scheme(uri->c_str());
    // g_strcmp0 gives 0 for equal texts, so the condition holds when the scheme is none of the
    // three.
    if (!scheme ||
        (g_strcmp0(scheme, "file") && g_strcmp0(scheme, "http") && g_strcmp0(scheme, "https")))
      throw engine::BadArguments("\"uri\" must be a file, http or https address");
    target = *uri;
  }
  bool play = engine::optBool(args, "play", false);
  // mpv would read a folder (or a file: address of one) as a playlist of everything in it.
  g_autofree char* local =
      path ? g_strdup(path->c_str()) : g_filename_from_uri(target.c_str(), nullptr, nullptr);
  g_autofree char* scheme = g_uri_parse_scheme(target.c_str());
  bool isFileUri = uri && g_strcmp0(scheme, "file") == 0;
  // Applies to paths and file addresses only, and refuses folders as well as missing files. An
  // http address is not tested here; its failure arrives later as an event.
  if ((path || isFileUri) && (!local || !g_file_test(local, G_FILE_TEST_IS_REGULAR))) {
    call->error("load_failed", "no such sound file: " + target);
    return;
  }
  // A player has room for one waiting open, so the earlier call is answered before the new one
  // takes its place.
  if (p.pendingOpen && !p.pendingOpen->responded()) p.pendingOpen->error("cancelled");
  p.pendingOpen = call;
  p.loaded = false;
  // Set before the file is loaded, so that a sound opened without "play" is not heard.
  setFlag(p, "pause", !play);
  const char* cmd[] = {"loadfile", target.c_str(), "replace", nullptr};
  // Success means only that the command was accepted. On failure the call is forgotten before it
  // is answered, so that drain does not answer it again.
  if (int err = g_mpv->command(p.mpv, cmd); err < 0) {
    p.pendingOpen.reset();
    call->error("load_failed", g_mpv->error_string(err));
  }
}

}  // namespace

void media_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  auto media = std::make_shared<Media>();
  messenger->setMethodHandler(PEXARO_CHANNEL_MEDIA, [media](const engine::MethodCallPtr& call) {
    const auto& args = call->arguments();
    const std::string& m = call->method();
    if (m == "create") return create(*media, call);
    if (m == "open") return open(*media, call);
    // Unknown names are turned away before a player is looked up, so they get "not implemented"
    // and not a complaint about the id. A new method must be added to this list too, and needs its
    // own branch: the last else below is "seek".
    if (m != "play" && m != "pause" && m != "stop" && m != "seek" && m != "setVolume" &&
        m != "state" && m != "dispose") {
      call->notImplemented();
      return;
    }
    Player& p = findPlayer(*media, args);
    if (m == "dispose") {
      // The id is copied because erasing the map entry frees the Player that p refers to.
      int64_t id = p.id;
      media->destroyPlayer(p);
      media->players.erase(id);
      call->success();
      return;
    }
    if (m == "state") {
      // These starting values stand when a property cannot be read, for example before a file is
      // loaded: paused, at 0, with duration 0.
      int paused = 1;
      double pos = 0, duration = 0;
      g_mpv->get_property(p.mpv, "pause", MPV_FORMAT_FLAG, &paused);
      g_mpv->get_property(p.mpv, "time-pos", MPV_FORMAT_DOUBLE, &pos);
      g_mpv->get_property(p.mpv, "duration", MPV_FORMAT_DOUBLE, &duration);
      // A loaded sound resting at its end is not reported as playing. Times are rounded to
      // milliseconds, so 12.3456 s becomes 12346, and a position just below zero is given as 0.
      call->success({{"playing", p.loaded && !paused && !p.eof},
                     {"positionMs", std::llround(std::max(pos, 0.0) * 1000)},
                     {"durationMs", std::llround(duration * 1000)},
                     {"volume", p.volume}});
      return;
    }
    if (m == "setVolume") {
      double v = engine::argNumber(args, "volume");
      // Allowed before a file is open, as are "state" and "dispose". A volume of 0.5 is set in
      // libmpv as 50 and kept as 0.5 for "state".
      if (v < 0 || v > 1) throw engine::BadArguments("\"volume\" must be between 0 and 1");
      double mpvVolume = v * 100;
      g_mpv->set_property(p.mpv, "volume", MPV_FORMAT_DOUBLE, &mpvVolume);
      p.volume = v;
      call->success();
      return;
    }
    double seekMs = 0;
    if (m == "seek") {
      // Checked before the test for a loaded sound, so a bad position is reported as such even
      // when nothing is open.
      seekMs = engine::argNumber(args, "positionMs");
      if (seekMs < 0) throw engine::BadArguments("\"positionMs\" must not be negative");
    }
    if (!p.loaded) {
      call->error("not_loaded", "open a sound first");
      return;
    }
    // Leaving the end is noted here: libmpv may report only the next arrival at the end, since
    // a quick end -> start -> end can reach us as one change.
    if (m == "play") {
      // At the end there is nothing left to play, so playing again starts from the beginning.
      if (p.eof) seekTo(p, 0);
      p.eof = false;
      setFlag(p, "pause", false);
    } else if (m == "pause") {
      setFlag(p, "pause", true);
    } else if (m == "stop") {
      // Pauses before going back, so the start of the sound is not heard. The file stays loaded,
      // and "play" can follow without another "open".
      setFlag(p, "pause", true);
      seekTo(p, 0);
      p.eof = false;
    } else {
      p.eof = false;
      if (int err = seekTo(p, seekMs / 1000); err < 0) {
        call->error("seek_failed", g_mpv->error_string(err));
        return;
      }
    }
    call->success();
  });
  // The stream callbacks do not keep Media alive; the method handler does. When that goes, the
  // destructor shuts down the remaining players.
  std::weak_ptr<Media> weak = media;
  messenger->setStreamHandler(PEXARO_CHANNEL_MEDIA_EVENTS,
                              engine::StreamHandler{[weak](const engine::EventSinkPtr& sink) {
                                                      if (auto m = weak.lock()) m->sink = sink;
                                                    },
                                                    [weak] {
                                                      if (auto m = weak.lock()) m->sink.reset();
                                                    }});
}
