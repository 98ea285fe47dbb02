#pragma once
// The state of one avatar editor: the config being edited, the one last saved and the one the
// option thumbnails are drawn from. Every edit replaces the config with a modified copy, so maps
// held by views stay valid.

#include <functional>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

// Where the editor reads and writes; the defaults go through the avatar cache and the profile
// service.
struct AvatarEditorBackend {
  std::function<Task<Json>(std::string userId)> load;
  std::function<Task<bool>(Json config)> save;
  std::function<Task<bool>()> remove;
  static AvatarEditorBackend services();
};

class AvatarEditorController : public ChangeNotifier {
 public:
  static constexpr const char* kLoadError = "Não deu para carregar seu avatar. Tente de novo.";
  static constexpr const char* kSaveError = "Erro ao salvar avatar. Tente novamente.";
  static constexpr const char* kRemoveError = "Erro ao remover avatar. Tente novamente.";

  explicit AvatarEditorController(std::string userId,
                                  AvatarEditorBackend backend = AvatarEditorBackend::services());
  ~AvatarEditorController() override;

  const std::string& userId() const { return userId_; }
  const Json& config() const { return config_; }
  const Json& savedConfig() const { return savedConfig_; }
  const Json& thumbBase() const { return thumbBase_; }
  bool loading() const { return loading_; }
  bool saving() const { return saving_; }
  const std::optional<std::string>& error() const { return error_; }

  Task<void> load();
  // Compared by text form: key order counts, picking an option and picking it back does not.
  bool hasChanges() const;
  Json currentOptions() const;
  std::optional<std::string> optionOf(const std::string& key) const;
  int currentRadius() const;
  // The config's style, the portrait style when it has none.
  std::string currentStyle() const;

  void setStyle(const std::string& style);
  void setOption(const std::string& key, Json value);
  void setRadius(int radius);
  void setBackgroundColor(const std::string& hex);
  // A new 12-character seed from the system's cryptographic source; the options are cleared.
  void randomize();
  void resetToSaved();
  // The config one thumbnail shows: no value hides the part (its probability key set to 0).
  Json thumbWith(const std::string& key, const std::optional<std::string>& value,
                 const std::optional<std::string>& probabilityKey) const;
  void refreshThumbs();

  // A second save or removal while one runs answers false at once.
  Task<bool> save();
  Task<bool> removeAvatar();

  // 12 lower-case hexadecimal characters from getrandom().
  static std::string randomSeed();

 private:
  std::string userId_;
  AvatarEditorBackend backend_;
  Json config_ = Json::object();
  Json savedConfig_ = Json::object();
  Json thumbBase_ = Json::object();
  bool loading_ = true;
  bool saving_ = false;
  std::optional<std::string> error_;
  // Lets a coroutine that outlives the controller leave without touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
