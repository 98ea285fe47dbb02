#pragma once
// "Pexaro AI": the learning-context switch and one row per action the tutor may apply without
// asking, each revoked with a tap.

#include <memory>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/user/settings/ai_context_controller.h"

namespace pexaro {

class ConfigSection;
class ConfigSwitch;

class AiContextSection : public Gtk::Box {
 public:
  explicit AiContextSection(double scale = 1,
                            std::unique_ptr<AiContextController> controller = nullptr);
  ~AiContextSection() override;

 private:
  void onChanged();
  void rebuild();

  std::unique_ptr<AiContextController> controller_;
  double scale_;
  ConfigSection* section_ = nullptr;
  ConfigSwitch* switch_ = nullptr;
  std::string builtKey_;
  Subscription sub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
