/*
 * Plays the named sound effects through players that are made on first use and then kept. A play
 * request checks the switches, waits for the shared initialisation, gets the effect's player and
 * starts it from the beginning; a preview takes the same path without the switch checks. Each
 * player call becomes a JSON request on the media channel, carrying the player's id. The switches,
 * the cached players and the backend live in one process-wide state, apart from the master switch,
 * which is a static member. Failures to create, load or start a player are logged here and end in
 * silence.
 */
#include "core/utils/audio_helper.h"

#include <map>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/utils/app_assets.h"
#include "core/utils/plugin_channel.h"
#include "engine/plugin_channels.h"

namespace pexaro {

namespace {

constexpr std::array<SoundEffect, 6> kEffects{{
    {"error", SoundGroup::feedback, "assets/sounds/effects/error.mp3"},
    {"success", SoundGroup::feedback, "assets/sounds/effects/success.mp3"},
    {"xp", SoundGroup::reward, "assets/sounds/effects/xp-winner.mp3"},
    {"countdown", SoundGroup::countdown, "assets/sounds/effects/countdown.mp3"},
    {"triumph", SoundGroup::achievement, "assets/sounds/effects/triumph.mp3"},
    {"levelUp", SoundGroup::reward, "assets/sounds/effects/level_up.mp3"},
}};

// A player of the media-playback plugin; one libmpv instance per effect.
class PluginSoundPlayer : public SoundPlayer {
 public:
  explicit PluginSoundPlayer(std::int64_t id) : id_(id) {}
  Task<void> setVolume(double volume) override {
    nlohmann::json args = {{"playerId", id_}, {"volume", volume}};
    return discard(call(std::string("setVolume"), std::move(args)));
  }
  Task<void> load(std::filesystem::path file) override {
    // Opening with play set to false lets warm-up load an effect without it being heard.
    nlohmann::json args = {{"playerId", id_}, {"path", file.string()}, {"play", false}};
    return discard(call(std::string("open"), std::move(args)));
  }
  Task<bool> isPlaying() override { return playing(call(std::string("state"), ids())); }
  Task<void> pause() override { return discard(call(std::string("pause"), ids())); }
  Task<void> seekToStart() override {
    nlohmann::json args = {{"playerId", id_}, {"positionMs", 0}};
    return discard(call(std::string("seek"), std::move(args)));
  }
  Task<void> play() override { return discard(call(std::string("play"), ids())); }

 private:
  nlohmann::json ids() const { return nlohmann::json{{"playerId", id_}}; }
  static Task<nlohmann::json> call(std::string method, nlohmann::json args) {
    return invokePlugin(std::string(PEXARO_CHANNEL_MEDIA), std::move(method), std::move(args));
  }
  // Drops the reply's content, but a failure still reaches whoever awaits the task. Being static,
  // it holds only the reply and never touches the player after a suspension.
  static Task<void> discard(Task<nlohmann::json> reply) { co_await std::move(reply); }
  // A reply that is not an object, or has no "playing" entry, counts as not playing.
  static Task<bool> playing(Task<nlohmann::json> reply) {
    nlohmann::json state = co_await std::move(reply);
    co_return state.is_object() && state.value("playing", false);
  }
  std::int64_t id_;
};

class PluginSoundBackend : public SoundBackend {
 public:
  Task<std::shared_ptr<SoundPlayer>> createPlayer() override {
    nlohmann::json reply = co_await invokePlugin(std::string(PEXARO_CHANNEL_MEDIA),
                                                 std::string("create"), nlohmann::json::object());
    // A reply without "playerId" throws here; createPlayer(name) below catches it and yields no
    // player.
    co_return std::make_shared<PluginSoundPlayer>(reply.at("playerId").get<std::int64_t>());
  }
};

struct AudioState {
  std::shared_ptr<SoundBackend> backend;
  std::optional<std::filesystem::path> assetsRoot;
  std::map<SoundGroup, bool> groups{{SoundGroup::feedback, true},
                                    {SoundGroup::reward, true},
                                    {SoundGroup::achievement, true},
                                    {SoundGroup::countdown, true}};
  SharedTask<void> initTask;
  bool initialised = false;
  std::map<std::string, SharedTask<std::shared_ptr<SoundPlayer>>, std::less<>> players;
};

AudioState& audioState() {
  static AudioState s;
  return s;
}

SoundBackend& backend() {
  AudioState& s = audioState();
  // Made on first use, so a backend set by resetForTesting() is found here and the plugin's is
  // never created.
  if (!s.backend) s.backend = mediaPluginSoundBackend();
  return *s.backend;
}

const SoundEffect* effectNamed(std::string_view name) {
  for (const auto& e : kEffects)
    if (e.name == name) return &e;
  return nullptr;
}

Task<void> runInit() {
  AudioHelper::loadPrefs();
  // There is no audio session to configure on the desktop: libmpv opens the default output.
  audioState().initialised = true;
  // Nothing is awaited here; this statement is what makes the function a coroutine.
  co_return;
}

// Yields null for an unknown name or when the backend cannot make a player. The name is taken by
// value because the coroutine still needs it after its waits, when the caller's string may be
// gone.
Task<std::shared_ptr<SoundPlayer>> createPlayer(std::string name) {
  const SoundEffect* effect = effectNamed(name);
  if (!effect) co_return nullptr;
  std::shared_ptr<SoundPlayer> player;
  try {
    player = co_await backend().createPlayer();
  } catch (const std::exception& e) {
    debugLog("🔈 AudioHelper: no player for {}: {}", name, e.what());
    co_return nullptr;
  }
  try {
    co_await player->setVolume(1.0);
    const auto file = audioState().assetsRoot ? *audioState().assetsRoot / effect->asset
                                              : assetPath(std::string(effect->asset));
    co_await player->load(file);
  } catch (const std::exception& e) {
    // The player stays cached: later plays of this effect are silent.
    debugLog("🔈 AudioHelper: cannot load {}: {}", name, e.what());
  }
  co_return player;
}

// Keeps one task per name, finished or not, so calls that overlap share one player. A null result
// is kept as well: an effect whose player could not be made is not tried again until the state is
// reset.
SharedTask<std::shared_ptr<SoundPlayer>> playerFor(const std::string& name) {
  auto& players = audioState().players;
  if (auto it = players.find(name); it != players.end()) return it->second;
  SharedTask<std::shared_ptr<SoundPlayer>> task(createPlayer(name));
  // Stored before it is started, so a request that arrives while the effect is loading finds this
  // task and makes no second player.
  players.emplace(name, task);
  task.start();
  return task;
}

Task<void> playNow(std::string name) {
  if (!audioState().initialised) co_await AudioHelper::init();
  auto player = co_await playerFor(name);
  if (!player) co_return;
  try {
    // An effect that is still sounding is stopped and rewound, so quick repeats restart it and do
    // not overlap.
    if (co_await player->isPlaying()) co_await player->pause();
    co_await player->seekToStart();
    co_await player->play();
  } catch (const std::exception& e) {
    debugLog("🔈 AudioHelper: cannot play {}: {}", name, e.what());
  }
}

}  // namespace

bool AudioHelper::masterEnabled = true;

const std::array<SoundEffect, 6>& soundEffects() {
  return kEffects;
}

std::optional<SoundGroup> soundGroupOf(std::string_view effect) {
  if (const SoundEffect* e = effectNamed(effect)) return e->group;
  return std::nullopt;
}

// These texts are the stored preference keys: changing one would lose the user's saved choice, and
// the group would read as switched on.
std::string_view soundGroupKey(SoundGroup group) {
  switch (group) {
    case SoundGroup::feedback:
      return "config_sound_feedback";
    case SoundGroup::reward:
      return "config_sound_reward";
    case SoundGroup::achievement:
      return "config_sound_achievement";
    case SoundGroup::countdown:
      break;
  }
  return "config_sound_countdown";
}

std::string_view soundGroupPreview(SoundGroup group) {
  switch (group) {
    case SoundGroup::feedback:
      return "success";
    case SoundGroup::reward:
      return "xp";
    case SoundGroup::achievement:
      return "triumph";
    case SoundGroup::countdown:
      break;
  }
  return "countdown";
}

std::shared_ptr<SoundBackend> mediaPluginSoundBackend() {
  return std::make_shared<PluginSoundBackend>();
}

Task<void> AudioHelper::init() {
  AudioState& s = audioState();
  // The first caller starts the work; callers during or after it await the same task, so the
  // preferences are read once.
  if (!s.initTask.valid()) {
    s.initTask = SharedTask<void>(runInit());
    s.initTask.start();
  }
  co_await s.initTask;
}

void AudioHelper::loadPrefs() {
  auto& prefs = PreferencesStore::instance();
  // A stored value of another kind ends the reading there.
  auto read = [&](const std::string& key, bool& into) {
    if (!prefs.containsKey(key)) {
      // A key that was never stored means switched on, even if the switch was off in memory.
      into = true;
      return true;
    }
    auto v = prefs.getBool(key);
    if (!v) return false;
    into = *v;
    return true;
  };
  if (!read(kSoundMasterKey, masterEnabled)) return;
  for (SoundGroup g : kSoundGroups) {
    bool value = true;
    // The master is read first, then the groups in kSoundGroups order. If the reward value is not
    // a bool, master and feedback are already updated, while reward, achievement and countdown
    // keep what they had.
    if (!read(std::string(soundGroupKey(g)), value)) return;
    audioState().groups[g] = value;
  }
}

Task<void> AudioHelper::warmUp() {
  co_await init();
  co_await delay(std::chrono::seconds(3));
  for (const auto& effect : kEffects) {
    // The switches are looked at again for each effect, since they can change during the waits. A
    // master switched off ends the warm-up; a group switched off only skips its effects, which
    // then load when first played.
    if (!masterEnabled) co_return;
    auto& groups = audioState().groups;
    if (auto it = groups.find(effect.group); it != groups.end() && !it->second) continue;
    co_await playerFor(std::string(effect.name));
    co_await delay(std::chrono::milliseconds(200));
  }
}

Task<void> AudioHelper::play(std::string name) {
  if (!masterEnabled) co_return;
  // An unknown name has no group and passes this check; playNow() then gets no player and stays
  // silent.
  if (auto group = soundGroupOf(name); group && !isGroupEnabled(*group)) co_return;
  co_await playNow(std::move(name));
}

Task<void> AudioHelper::preview(SoundGroup group) {
  co_await playNow(std::string(soundGroupPreview(group)));
}

bool AudioHelper::isGroupEnabled(SoundGroup group) {
  auto& groups = audioState().groups;
  auto it = groups.find(group);
  return it == groups.end() || it->second;
}

void AudioHelper::setGroupEnabled(SoundGroup group, bool enabled) {
  audioState().groups[group] = enabled;
  PreferencesStore::instance().setBool(std::string(soundGroupKey(group)), enabled);
}

void AudioHelper::setMasterEnabled(bool enabled) {
  masterEnabled = enabled;
  PreferencesStore::instance().setBool(kSoundMasterKey, enabled);
}

void AudioHelper::resetForTesting(std::shared_ptr<SoundBackend> backend,
                                  std::filesystem::path assetsRoot) {
  // Replacing the whole state also drops the finished initialisation, so the next init() reads the
  // preferences again. The master switch is not part of AudioState and has to be set back
  // separately.
  audioState() = AudioState{};
  audioState().backend = std::move(backend);
  audioState().assetsRoot = std::move(assetsRoot);
  masterEnabled = true;
}

std::size_t AudioHelper::playerCountForTesting() {
  return audioState().players.size();
}

}  // namespace pexaro
