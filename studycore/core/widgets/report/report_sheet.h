#pragma once
// The report view: pick what is happening, tick up to three details, describe it and send. A
// desktop dialog on wide windows, a bottom sheet on narrow ones; one state drives both.

#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/box.h>

#include "core/router/router.h"
#include "core/services/reports/report_models.h"
#include "core/theme/color.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/rebuild_region.h"

namespace Gtk {
class TextView;
}

namespace pexaro {

class ReportFormState;
class Surface;

struct ReportPalette {
  DesktopDialogPalette dialogPalette;
  Color background, surface, border, divider, textPrimary, textSecondary, textMuted;
  static ReportPalette dark();
  static ReportPalette light();
};

// The content of the dialog or the sheet. Starts loading the catalog when built.
class ReportView : public Gtk::Box {
 public:
  ReportView(ReportTarget target, ReportPalette palette, bool asDialog);
  ~ReportView() override;

  ReportFormState& state() { return *state_; }
  Gtk::TextView& descriptionField() { return *field_; }
  // The dialog's own footer buttons (the sheet has its send button in the body).
  Gtk::Widget* cancelButton() const { return cancel_; }
  Gtk::Box* footer() const { return footer_; }
  Gtk::Widget* sendButton() const { return send_; }
  Gtk::Widget* closeButton() const { return close_; }
  void refreshFooter();

 private:
  void build(RebuildRegion::Builder& b);
  void onTyped();
  void styleSend();
  Gtk::Widget* buildForm();
  Gtk::Widget* buildSuccess();
  Gtk::Widget* buildLoadFailure();
  Gtk::Widget* makeSendButton();
  void close();

  ReportPalette palette_;
  bool asDialog_;
  std::unique_ptr<ReportFormState> state_;
  Gtk::TextView* field_ = nullptr;
  RebuildRegion* body_ = nullptr;
  Gtk::Widget* cancel_ = nullptr;
  Gtk::Widget* send_ = nullptr;
  Gtk::Widget* close_ = nullptr;
  Gtk::Box* footer_ = nullptr;
  Gtk::Label* counter_ = nullptr;
  Gtk::Label* hint_ = nullptr;
  Surface* footerSend_ = nullptr;
  Surface* bodySend_ = nullptr;
  bool fieldFocused_ = false;
  Subscription footerWatch_;
};

// Opens the report view for `target` over `context`'s window; completes when it closes.
PushResult showReport(Gtk::Widget& context, ReportTarget target,
                      std::optional<ReportPalette> palette = std::nullopt);

// The framed forms, for the gallery and tests: the desktop dialog or the sheet card.
Gtk::Widget* buildReportDialog(ReportTarget target, ReportPalette palette, ReportView** view);
Gtk::Widget* buildReportSheet(ReportTarget target, ReportPalette palette, ReportView** view);

}  // namespace pexaro
