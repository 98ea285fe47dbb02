#pragma once
// The one way a shareable card leaves the app as a PNG: the card fitted to the window (never
// enlarged), the share actions this machine offers, and the capture of the card at its own size
// times the pixel ratio. Wide windows (700 and up) put a panel of tiles beside the card and bind
// Esc, Ctrl+S and Ctrl+C; narrow ones a bar of buttons below it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/utils/app_message_queue.h"
#include "features/exports/export_page.h"

namespace pexaro {

class CaptureBoundary;
class CardShareAction;

// How an entry animation shows the card at a moment: scaled about its centre, turned about its
// vertical centre line (radians) and seen in perspective (the transform's perspective entry, per
// logical pixel of the card; a turn takes a uniform scale, scaleY), and faded. It wraps the card
// on screen only; the capture never sees it.
struct ImageEntryFrame {
  double scaleX = 1, scaleY = 1, opacity = 1;
  bool done = true;
  double turn = 0, perspective = 0;
};

struct ImageExportConfig {
  std::shared_ptr<CaptureBoundary> card;
  double cardWidth = 400;
  double cardHeight = 400.0 * 16.0 / 9.0;
  double pixelRatio = 2.7;
  std::string title;
  std::string subtitle;
  std::string fileBase;
  std::string shareText;
  bool framed = true;
  // Milliseconds since the card first showed → its frame; none for no entry animation.
  std::function<ImageEntryFrame(double)> entry;
};

class ImageExportScreen : public ExportPage {
 public:
  using Actions = std::vector<std::shared_ptr<CardShareAction>>;
  // `actions` defaults to save, copy, story and system share.
  explicit ImageExportScreen(ImageExportConfig config, Actions actions = {});
  ~ImageExportScreen() override;

  // A story card (400 x 711.1 at 2.7, framed) over `context`; completes when it closes.
  static PushResult push(Gtk::Widget& context, std::shared_ptr<CaptureBoundary> card,
                         std::string fileBase, std::string shareText, std::string subtitle,
                         std::string title);
  // s = min(Wa / w, Ha / h, 1).
  static double fitScale(double areaWidth, double areaHeight, double cardWidth, double cardHeight);
  // "PNG de 1080 × 1920 px".
  std::string sizeNote() const;

  const ImageExportConfig& config() const { return config_; }
  const std::optional<Actions>& visibleActions() const { return visible_; }
  const std::optional<std::string>& runningLabel() const { return running_; }
  Task<void> run(std::shared_ptr<CardShareAction> action);
  // The first visible action bound to the letter; false when none.
  bool runShortcut(char key);

  struct Notice {
    bool error = false;
    std::string text;
    std::optional<AppMessageAction> action;
  };
  void setNotifier(std::function<void(const Notice&)> notifier) { notifier_ = std::move(notifier); }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  Task<void> resolve();
  void rebuild();
  void refreshActions();
  Gtk::Widget* buildCardArea();

  ImageExportConfig config_;
  Actions actions_;
  std::optional<Actions> visible_;
  std::optional<std::string> running_;
  bool wide_ = false;
  bool built_ = false;
  bool queued_ = false;
  Gtk::Box* actionsBox_ = nullptr;
  std::function<void(const Notice&)> notifier_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
