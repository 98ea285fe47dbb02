#pragma once
// Tells the user that a newer desktop version exists, runs the automatic update when this copy
// can do it, and always offers the downloads page and a command to paste.

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/update/desktop_update_model.h"

namespace pexaro {

class DesktopUpdateDialog : public Gtk::Box {
 public:
  enum class Phase { idle, working, done, failed };
  using Runner =
      std::function<Task<bool>(DesktopUpdateInfo, std::function<void(std::optional<double>)>)>;

  // `run` defaults to runDesktopUpdate; `copy` puts text on the clipboard and reports success.
  explicit DesktopUpdateDialog(DesktopUpdateInfo info, Runner run = nullptr,
                               std::function<bool(const std::string&)> copy = nullptr);
  ~DesktopUpdateDialog() override;

  Phase phase() const { return phase_; }
  bool copied() const { return copied_; }
  void update();
  void copyCommand();

  // Last of the entry dialogs: true when the dialog was shown (after it closed).
  static Task<bool> maybeShow(Gtk::Widget& context);

 private:
  void rebuild();
  DesktopUpdateInfo info_;
  Runner run_;
  std::function<bool(const std::string&)> copy_;
  Phase phase_ = Phase::idle;
  std::optional<double> progress_;
  bool copied_ = false;
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace pexaro
