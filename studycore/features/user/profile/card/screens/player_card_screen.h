#pragma once
// The player card's page (loading, its error with a retry, then the shared export screen with the
// card entering as a pack being opened) and the own profile's banner that opens it.

#include <memory>

#include "core/notify/change_notifier.h"
#include "features/exports/export_page.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class PlayerCardController;
class PlayerCardWidget;
class ImageExportScreen;

class PlayerCardScreen : public ExportPage {
 public:
  PlayerCardScreen();
  ~PlayerCardScreen() override;
  // Opens a new page (and controller) over `context`'s window; completes when it closes.
  static PushResult push(Gtk::Widget& context);

  PlayerCardController& controller() { return *controller_; }
  // The export screen once the card is in; null before.
  ImageExportScreen* exportScreen() const { return export_; }
  PlayerCardWidget* card() const { return card_; }

 protected:
  void on_map() override;

 private:
  void rebuild();

  std::unique_ptr<PlayerCardController> controller_;
  Subscription subscription_;
  ImageExportScreen* export_ = nullptr;
  PlayerCardWidget* card_ = nullptr;
  bool started_ = false;
};

// "Sua Carta Pexaro" in the colours of the level's league; a tap opens the card.
Gtk::Widget* playerCardEntryBanner(int64_t level, bool wide);

}  // namespace pexaro
