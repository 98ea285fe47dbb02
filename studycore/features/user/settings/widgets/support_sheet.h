#pragma once
// "Contatar suporte": a subject and a message, composed into an e-mail that the desktop's mail
// program opens. Nothing is sent by the app.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include "core/async/lifetime.h"
#include "core/router/router.h"

namespace pexaro {

class KitDropdown;
class Surface;

class SupportBottomSheet : public Gtk::Box {
 public:
  explicit SupportBottomSheet(bool asDialog);
  ~SupportBottomSheet() override;

  // A dialog on windows at least 700 wide, else a bottom sheet.
  static PushResult show(Gtk::Widget& context);

  Surface& cancelButton() { return *cancel_; }
  Surface& sendButton() { return *send_; }
  void send();

 private:
  void choose(std::size_t subject);
  void showErrors(const std::optional<std::string>& subject,
                  const std::optional<std::string>& message);

  bool asDialog_;
  std::optional<std::string> subject_;
  Gtk::TextView* message_ = nullptr;
  Gtk::Label* counter_ = nullptr;
  Gtk::Label* subjectError_ = nullptr;
  Gtk::Label* messageError_ = nullptr;
  KitDropdown* dropdown_ = nullptr;
  std::vector<Surface*> chips_;
  Surface* cancel_ = nullptr;
  Surface* send_ = nullptr;
  bool trimming_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
