#pragma once
// The six short sound effects, in four groups the user can switch off under a master switch.
// Process-wide and static; every call is started without waiting and never reports failure.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/task.h"

namespace pexaro {

enum class SoundGroup { feedback, reward, achievement, countdown };

struct SoundEffect {
  std::string_view name;
  SoundGroup group;
  std::string_view asset;
};

// In warm-up order.
const std::array<SoundEffect, 6>& soundEffects();
std::optional<SoundGroup> soundGroupOf(std::string_view effect);
std::string_view soundGroupKey(SoundGroup group);
std::string_view soundGroupPreview(SoundGroup group);
inline constexpr std::array<SoundGroup, 4> kSoundGroups{
    SoundGroup::feedback, SoundGroup::reward, SoundGroup::achievement, SoundGroup::countdown};
inline constexpr const char* kSoundMasterKey = "config_sound_effects_enabled";

// One loaded effect.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual Task<void> setVolume(double volume) = 0;
  virtual Task<void> load(std::filesystem::path file) = 0;
  virtual Task<bool> isPlaying() = 0;
  virtual Task<void> pause() = 0;
  virtual Task<void> seekToStart() = 0;
  virtual Task<void> play() = 0;
};

// Makes players: the media-playback plugin in the app, a recorder in tests.
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual Task<std::shared_ptr<SoundPlayer>> createPlayer() = 0;
};
std::shared_ptr<SoundBackend> mediaPluginSoundBackend();

class AudioHelper {
 public:
  static bool masterEnabled;

  // The one initialisation: reads the switches. Later calls share it.
  static Task<void> init();
  // 3 s after init, loads the enabled effects one every 200 ms.
  static Task<void> warmUp();
  static Task<void> play(std::string name);
  // Ignores both switches.
  static Task<void> preview(SoundGroup group);
  static void loadPrefs();
  static bool isGroupEnabled(SoundGroup group);
  static void setGroupEnabled(SoundGroup group, bool enabled);
  static void setMasterEnabled(bool enabled);

  // Tests: forget every player and switch, use this backend and asset folder.
  static void resetForTesting(std::shared_ptr<SoundBackend> backend,
                              std::filesystem::path assetsRoot);
  static std::size_t playerCountForTesting();
};

}  // namespace pexaro
