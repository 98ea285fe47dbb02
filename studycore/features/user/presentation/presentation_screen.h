#pragma once
// "/presentation": the first-run tour. A desktop layout from 900 (with the side index from
// 1080) and a mobile one below, over a backdrop tinted by the current slide.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/presentation/presentation_controller.h"

namespace pexaro {

class PageView;
class PresentationBackdrop;
class TourLayout;

struct PresentationHooks {
  // Writes the seen flag; false when it could not be kept.
  std::function<Task<bool>()> markSeen;
  // After a good write: the session guard learns the tour was seen.
  std::function<void()> seen;
  // Replaces the location.
  std::function<void(const std::string&)> go;
};

class PresentationScreen : public Gtk::EventBox {
 public:
  explicit PresentationScreen(PresentationHooks hooks);
  ~PresentationScreen() override;

  PresentationController& controller() { return *controller_; }
  bool desktop() const;
  // The desktop layout shows the side index.
  bool wide() const;
  PageView* pageView() const;
  // The stage of a page in the layout on screen (null on the closing slide).
  Gtk::Widget* stageOf(int page) const;
  bool finishing() const { return finishing_; }

  // Every exit: writes the flag, then (still shown) goes to sign-up or sign-in.
  Task<void> finish(bool goToSignup = false);
  // The tour's keys; true when handled.
  bool handleKey(unsigned keyval, bool press);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;
  void on_map() override;

 private:
  void useLayout(bool desktop);
  void onChanged();

  PresentationHooks hooks_;
  std::unique_ptr<PresentationController> controller_;
  TourKeys keys_;
  Gtk::Overlay overlay_;
  PresentationBackdrop* backdrop_ = nullptr;
  TourLayout* layout_ = nullptr;
  bool finishing_ = false;
  Subscription subscription_;
  sigc::connection pendingLayout_;
  LifetimeToken lifetime_;
};

// The screen with the app's services: the preferences store, the session guard, the router.
Gtk::Widget* makePresentationScreen();

}  // namespace pexaro
