#pragma once
// "Data de nascimento": the stored month and year, when the next change may come, and the
// month and year pickers with "Salvar". The backend applies the rules.

#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/user/age_service.h"

namespace pexaro {

class ConfigSection;
class KitDropdown;
class Surface;

class BirthDateSection : public Gtk::Box {
 public:
  explicit BirthDateSection(double scale = 1);
  ~BirthDateSection() override;

 private:
  Task<void> load();
  Task<void> save();
  void rebuild();

  double scale_;
  ConfigSection* section_ = nullptr;
  Gtk::Label* hint_ = nullptr;
  std::optional<BirthDateInfo> info_;
  bool loading_ = true;
  bool saving_ = false;
  bool editing_ = false;
  std::optional<int> month_, year_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
