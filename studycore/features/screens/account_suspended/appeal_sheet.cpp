/*
 * Lets a suspended user write an appeal, send it and learn the outcome. Every edit leads to
 * update(), which brings the counter, the error, the hint and a new send button in line with the
 * text and the sending state. send() locks the form and awaits the service, then either closes the
 * modal with true or shows the error and unlocks. showAppealSheet() picks a dialog or a sheet for
 * the form and confirms with a message only when the modal closed with that true.
 */
#include "features/screens/account_suspended/appeal_sheet.h"

#include <glibmm/main.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "core/account/account_status_service.h"
#include "core/text/utf16.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/unicode_trim.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/maintenance/status_page_kit.h"

namespace pexaro {

using namespace status_kit;
using namespace canvas;

// The 30 and 2000 quoted in the texts are the limits canSend() tests, so they must change
// together. The switch has no default, which lets compilers warn when an enumerator is added
// without a text.
std::string appealErrorMessage(AppealSubmitError error) {
  switch (error) {
    case AppealSubmitError::tooShort:
      return "Escreve um pouco mais: pelo menos 30 caracteres.";
    case AppealSubmitError::tooLong:
      return "Está longo demais. O limite é 2000 caracteres.";
    case AppealSubmitError::notAllowed:
      return "Essa suspensão já tem uma apelação ou o prazo terminou.";
    case AppealSubmitError::notSuspended:
      return "Sua conta já não está suspensa.";
    case AppealSubmitError::network:
      return "Não deu para enviar agora. Confere a internet e tenta de novo.";
  }
  return "";
}

struct AppealForm::Parts {
  Surface panel{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::TextView field;
  Surface fieldFrame;
  // This label and the next are managed by their containers; the pointers are set in the
  // constructor before update() first uses them.
  Gtk::Label* counter = nullptr;
  Gtk::Label* error = nullptr;
  Gtk::Box buttonSlot{Gtk::ORIENTATION_VERTICAL};
  // Read by the frame's painter at each draw, so a change shows only after queue_draw().
  bool focused = false;
};

namespace {
// Counts UTF-16 units without the whitespace at either end: "  oi  " gives 2, and an emoji outside
// the basic plane counts as two.
size_t trimmedLength(const std::string& text) {
  return utf16Length(trimUnicode(text));
}
}  // namespace

AppealForm::AppealForm(bool asSheet, AccountStatusService& service)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      asSheet_(asSheet),
      service_(service),
      parts_(std::make_unique<Parts>()) {
  set_name("appeal-form");
  auto& p = *parts_;
  bool sheet = asSheet_;
  // sheet is captured by value because the painter runs long after the constructor has returned.
  p.panel.setPainter([sheet](cairo_t* cr, double w, double h) {
    if (sheet)
      roundedRect(cr, 0, 0, w, h, Radii{24, 24, 0, 0});
    else
      roundedRect(cr, 0, 0, w, h, 16);
    setColour(cr, palette::kSurface);
    cairo_fill(cr);
  });
  p.panel.setPadding(EdgeInsets{24, sheet ? 12.0 : 24.0, 24, 24});
  auto& box = p.panel.box();
  box.set_spacing(0);
  if (sheet) {
    auto* handle = sheetGrabber(palette::kOutline);
    handle->set_margin_bottom(16);
    box.pack_start(*handle, Gtk::PACK_SHRINK);
  }
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(icon::scale, 20, palette::kAccentGold),
                   Gtk::PACK_SHRINK);
  head->pack_start(*text("Fazer apelação", 18, palette::kWhite, 700), Gtk::PACK_SHRINK);
  box.pack_start(*head, Gtk::PACK_SHRINK);
  auto* tips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  tips->set_margin_top(12);
  const std::pair<char32_t, const char*> tipRows[] = {
      {icon::info, "Conte o que você estava fazendo quando aconteceu."},
      {icon::info, "Se usou outro app, extensão ou programa, diga qual."},
      {icon::warning, "Uma apelação por suspensão. Capricha nessa."}};
  for (const auto& [glyph, tip] : tipRows) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* g = Gtk::make_managed<GlyphIcon>(glyph, 14, palette::kTertiaryText);
    g->set_valign(Gtk::ALIGN_START);
    g->set_margin_top(2);
    row->pack_start(*g, Gtk::PACK_SHRINK);
    row->pack_start(*text(tip, 13, palette::kSecondaryText), Gtk::PACK_EXPAND_WIDGET);
    tips->pack_start(*row, Gtk::PACK_SHRINK);
  }
  box.pack_start(*tips, Gtk::PACK_SHRINK);

  // The field: filled #1A1A1A, a 1 px border that turns gold with the focus.
  p.fieldFrame.set_margin_top(12);
  p.fieldFrame.setPadding(EdgeInsets::all(12));
  // The frame is itself a member of Parts, so its painter can't outlive what this pointer refers
  // to.
  auto* parts = parts_.get();
  p.fieldFrame.setPainter([parts](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    setColour(cr, palette::kPageBackground);
    cairo_fill_preserve(cr);
    setColour(cr, parts->focused ? palette::kAccentGold : palette::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  p.field.set_name("appeal-field");
  p.field.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  p.field.set_size_request(-1, 5 * 21);
  p.field.override_background_color(Gdk::RGBA("rgba(0,0,0,0)"));
  p.field.override_color(Gdk::RGBA("#FFFFFF"));
  p.field.override_font(Pango::FontDescription("Poppins 10.5"));
  p.field.get_buffer()->signal_changed().connect([this] {
    // At most 2000 characters are taken.
    auto buffer = parts_->field.get_buffer();
    std::string all = buffer->get_text();
    if (utf16Length(all) > 2000) {
      // The limit is in UTF-16 units but substr() takes bytes, so it is converted: 2001 times "é"
      // is 4002 bytes and is cut at 4000.
      buffer->set_text(all.substr(0, utf8OffsetFromUtf16(all, 2000)));
      // set_text() emits the changed signal itself, and that nested run, now within the limit, has
      // already called update().
      return;
    }
    update();
  });
  p.field.signal_focus_in_event().connect([this](GdkEventFocus*) {
    parts_->focused = true;
    parts_->fieldFrame.queue_draw();
    // False leaves the event unclaimed, so normal focus handling goes on.
    return false;
  });
  p.field.signal_focus_out_event().connect([this](GdkEventFocus*) {
    parts_->focused = false;
    parts_->fieldFrame.queue_draw();
    return false;
  });
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(p.field);
  auto* hint = text(
      "Explique com suas palavras o que aconteceu e por que acha que a suspensão foi um "
      "engano.",
      14, palette::kTertiaryText);
  hint->set_name("appeal-hint");
  // Leaves visibility to update(); otherwise show_all() would bring the hint back over text
  // already written.
  hint->set_no_show_all(true);
  hint->set_valign(Gtk::ALIGN_START);
  hint->set_lines(3);
  hint->set_ellipsize(Pango::ELLIPSIZE_END);
  overlay->add_overlay(*hint);
  // Clicks on the hint fall through to the field under it.
  overlay->set_overlay_pass_through(*hint, true);
  p.fieldFrame.box().pack_start(*overlay, Gtk::PACK_SHRINK);
  p.counter = text("0/2000", 11.5, palette::kTertiaryText, 400, 1);
  p.fieldFrame.box().pack_start(*p.counter, Gtk::PACK_SHRINK);
  box.pack_start(p.fieldFrame, Gtk::PACK_SHRINK);
  p.error = text("", 13, palette::kErrorRed);
  p.error->set_margin_top(8);
  // Without this, show_all() would reveal the empty error label and its margin.
  p.error->set_no_show_all(true);
  box.pack_start(*p.error, Gtk::PACK_SHRINK);
  p.buttonSlot.set_margin_top(16);
  box.pack_start(p.buttonSlot, Gtk::PACK_SHRINK);
  pack_start(p.panel, Gtk::PACK_EXPAND_WIDGET);
  // Must come after the counter, error label and button slot are in place, since update() uses
  // them all.
  update();
  show_all();
}

AppealForm::~AppealForm() = default;

void AppealForm::setText(const std::string& value) {
  // Goes through the changed handler, so the cap and the refresh apply just as they do to typing.
  parts_->field.get_buffer()->set_text(value);
}

bool AppealForm::canSend() const {
  // Surrounding whitespace can't help reach the minimum: 28 letters with five spaces after them
  // count as 28 and are refused.
  size_t n = trimmedLength(parts_->field.get_buffer()->get_text());
  return !sending_ && n >= 30 && n <= 2000;
}

std::string AppealForm::errorText() const {
  return error_.value_or("");
}

std::string AppealForm::counterText() const {
  return parts_->counter->get_text();
}

// Has to be called after each change to sending_ or error_, as nothing else carries them to the
// widgets.
void AppealForm::update() {
  auto& p = *parts_;
  std::string all = p.field.get_buffer()->get_text();
  size_t n = trimmedLength(all);
  p.counter->set_text(std::to_string(n) + "/2000");
  LabelStyle counterStyle;
  counterStyle.size = 11.5;
  counterStyle.colour = n >= 30 ? palette::kSecondaryText : palette::kTertiaryText;
  counterStyle.xalign = 1;
  applyLabelStyle(*p.counter, counterStyle);
  p.field.set_sensitive(!sending_);
  p.error->set_text(error_.value_or(""));
  // Editing doesn't clear an error; it stays until the next send.
  p.error->set_visible(error_.has_value());
  for (auto* old : p.buttonSlot.get_children()) delete old;
  // Sending rebuilds this button, so the tap hands over to the main loop first.
  std::function<void()> onTap;
  // With nothing to send, or while sending, onTap stays empty and the button has no action.
  if (canSend())
    onTap = [this] {
      auto alive = widgetLifetime(*this);
      beforeNextFrame([this, alive] {
        if (alive) send();
      });
    };
  auto* button = primaryButton("Enviar apelação", icon::send, onTap, 48, sending_);
  button->set_name("appeal-send");
  p.buttonSlot.pack_start(*button, Gtk::PACK_SHRINK);
  p.buttonSlot.show_all();
  // The hint shows only while the field is empty.
  if (auto* overlay = dynamic_cast<Gtk::Overlay*>(p.field.get_parent()))
    for (auto* child : overlay->get_children())
      if (child->get_name() == "appeal-hint") child->set_visible(all.empty());
}

void AppealForm::send() {
  // Two quick taps can both be queued for the next frame; the second stops here.
  if (sending_) return;
  sending_ = true;
  error_.reset();
  // Locks the field before the request starts, so the text can't change while it is on its way.
  update();
  std::string body = parts_->field.get_buffer()->get_text();
  auto alive = widgetLifetime(*this);
  // What the coroutine needs is passed as parameters, which are kept in its frame; captures of
  // this temporary lambda would be gone after the first suspension.
  spawn([](AppealForm* self, LifetimeObserver alive, AccountStatusService* service,
           std::string body) -> Task<void> {
    auto result = co_await service->submitAppeal(body);
    // The modal may have been closed during the request, taking the form with it, so self must not
    // be touched before this test.
    if (!alive) co_return;
    // The result holds an error, so no value means the appeal was accepted. sending_ stays true,
    // which keeps a closing form from sending again.
    if (!result) {
      OverlayHost::closeModalOf(*self, std::any(true));
      co_return;
    }
    // The text is still in the field, so the user can correct it or try again.
    self->sending_ = false;
    self->error_ = appealErrorMessage(*result);
    self->update();
  }(this, alive, &service_, body));
}

Task<void> showAppealSheet(Gtk::Widget& context, AccountStatusService* service) {
  auto* host = OverlayHost::of(context);
  if (!host) co_return;
  auto& svc = service ? *service : AccountStatusService::instance();
  // 599 px gets the sheet, 600 px the dialog; the form takes the same choice to shape its corners
  // and show the grabber.
  bool wide = windowMetricsOf(context).width >= 600;
  auto* form = Gtk::make_managed<AppealForm>(!wide, svc);
  PushResult result;
  if (wide) {
    DialogOptions options;
    options.maxWidth = 560;
    result = host->showDialog(*form, options);
  } else {
    result = host->showSheet(*form, SheetOptions{});
  }
  // Taken before the wait, because the page behind the modal can be destroyed while it is open.
  auto alive = widgetLifetime(context);
  std::any value = co_await result;
  if (!alive) co_return;
  // The pointer form of any_cast yields null for another type where the value form would throw. A
  // modal closed with no value or with false ends without a message.
  if (value.has_value() && std::any_cast<bool>(&value) && std::any_cast<bool>(value))
    AppMessage::success(context, "Apelação enviada. A resposta aparece aqui.");
}

}  // namespace pexaro
