#pragma once
// A capsule that tells, away from the timer, that a focus timer runs or is paused, with its time;
// a tap leads back to "/timer". Reads only the timer beacon; takes no space without a run.

#include <functional>
#include <memory>

#include <gtkmm/eventbox.h>

#include "core/notify/change_notifier.h"

namespace pexaro {

class SightWait;
class Surface;

class TimerRunningPill : public Gtk::EventBox {
 public:
  // `onTap` defaults to the app router's "/timer".
  explicit TimerRunningPill(std::function<void()> onTap = {});
  ~TimerRunningPill() override;
  // Built again from the beacon (also once a second while it holds a run).
  void refresh();

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  void tickWhileSeen();

  std::function<void()> onTap_;
  Subscription beaconSub_;
  sigc::connection tick_, seenAgain_;
  std::unique_ptr<SightWait> sight_;
};

}  // namespace pexaro
