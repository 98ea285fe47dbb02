#pragma once
// What a shareable card can be done with once it is a PNG: saved through the save dialog,
// copied to the clipboard, sent to a story or to the system share sheet. The desktop offers the
// first two; the others report themselves unavailable.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/theme/color.h"
#include "core/utils/app_message_queue.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

struct CardShareResult {
  bool ok = false;
  // The student backed out (a closed dialog): nothing to tell.
  bool cancelled = false;
  std::optional<std::string> message;  // shown on success
  std::optional<std::string> error;    // shown on failure
  std::optional<AppMessageAction> action;

  static CardShareResult success(std::optional<std::string> message = std::nullopt,
                                 std::optional<AppMessageAction> action = std::nullopt);
  static CardShareResult failure(std::string error);
  static CardShareResult cancel();
};

class CardShareAction {
 public:
  virtual ~CardShareAction() = default;
  virtual std::string label() const = 0;
  // One line under the label on wide tiles.
  virtual std::string description() const { return {}; }
  // The letter bound to Ctrl on wide layouts; 0 for none.
  virtual char shortcutKey() const { return 0; }
  // The Lucide glyph of the action.
  virtual char32_t icon() const = 0;
  // The icon as a widget (managed).
  Gtk::Widget* buildIcon(Color colour, double size) const;
  virtual Task<bool> isAvailable() = 0;
  // Failures of the platform come back as an error result; only programming errors throw.
  virtual Task<CardShareResult> execute(std::string png) = 0;
};

// "Salvar PNG": the save dialog suggests "pexaro_<stem>_<ms>.png"; the bytes are written to the
// chosen path atomically.
class SaveCardAction : public CardShareAction {
 public:
  // Asks where to save under the suggested name; none when the dialog was closed. Throws when the
  // dialog cannot be shown.
  using PathChooser = std::function<Task<std::optional<std::string>>(std::string suggestedName)>;
  // Writes the bytes; false when they could not be written.
  using Writer = std::function<Task<bool>(std::string path, std::string bytes)>;

  explicit SaveCardAction(std::string fileStem, PathChooser chooser = {}, Writer writer = {});
  std::string label() const override { return "Salvar PNG"; }
  std::string description() const override { return "Escolhe a pasta e grava o arquivo"; }
  char shortcutKey() const override { return 'S'; }
  char32_t icon() const override;
  Task<bool> isAvailable() override;
  Task<CardShareResult> execute(std::string png) override;

  std::string suggestedName(int64_t nowMs) const;
  // The desktop's save dialog (the file selector plugin).
  static Task<std::optional<std::string>> systemSaveDialog(std::string suggestedName);
  static Task<bool> writeFile(std::string path, std::string bytes);
  // Tests and walks: the chooser every new action uses when none is given (empty: the dialog).
  static void setDefaultChooserForTesting(PathChooser chooser);

 private:
  std::string fileStem_;
  PathChooser chooser_;
  Writer writer_;
};

// "Copiar imagem": the PNG on the clipboard through wl-copy or xclip, run by argument vector.
class CopyCardAction : public CardShareAction {
 public:
  std::string label() const override { return "Copiar imagem"; }
  std::string description() const override {
    return "Cola direto no WhatsApp, Discord, onde quiser";
  }
  char shortcutKey() const override { return 'C'; }
  char32_t icon() const override;
  Task<bool> isAvailable() override;
  Task<CardShareResult> execute(std::string png) override;
};

// "Compartilhar nos Stories": phones only.
class InstagramStoryAction : public CardShareAction {
 public:
  std::string label() const override { return "Compartilhar nos Stories"; }
  std::string description() const override {
    return "Abre o editor de stories com a imagem no centro";
  }
  char32_t icon() const override;
  Task<bool> isAvailable() override;
  Task<CardShareResult> execute(std::string png) override;
  // The error text of a platform failure code.
  static std::string errorText(const std::string& platformCode);
  // Where a card of w x h pixels sits on the 1080 x 1920 story: 864 wide, centred.
  struct Placement {
    double x, y, width, height;
  };
  static Placement storyPlacement(double width, double height);
  // The card's PNG on the story's gradient; none when it cannot be decoded or encoded.
  static std::optional<std::string> composeStory(const std::string& png);
};

// "Compartilhar": the system share sheet, which the desktop does not have.
class SystemShareAction : public CardShareAction {
 public:
  SystemShareAction(std::string fileStem, std::string text)
      : fileStem_(std::move(fileStem)), text_(std::move(text)) {}
  std::string label() const override { return "Compartilhar"; }
  std::string description() const override { return "Abre o menu de compartilhar do sistema"; }
  char32_t icon() const override;
  Task<bool> isAvailable() override;
  Task<CardShareResult> execute(std::string png) override;

 private:
  std::string fileStem_;
  std::string text_;
};

}  // namespace pexaro
