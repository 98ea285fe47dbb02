/*
 * Draws the report form and opens it as a desktop dialog or as a sheet, with one ReportView
 * serving both. The view owns a ReportFormState; each notification from it schedules a rebuild of
 * the body through RebuildRegion and, in a dialog, remakes the footer buttons at once. Typing
 * takes another path: onTyped() stores the text silently and adjusts the hint, counter and send
 * button in place. The text field outlives the rebuilds, moving from one form to the next, while
 * the widgets around it are made anew. showReport() chooses the host and hands the finished widget
 * over to it.
 */
#include "core/widgets/report/report_sheet.h"

#include <gtkmm.h>

#include <fmt/format.h>

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/report/report_form_state.h"

namespace pexaro {

using namespace canvas;
using palette::kWhite;

namespace {

constexpr Color kReportRed{0xFFEF5350};
constexpr Color kSuccessGreen{0xFF4CAF50};
constexpr Color kUrgentOrange{0xFFFFA726};
constexpr Color kFocusPurple{0xFF8B45A3};
constexpr char32_t kFlagIcon = 0xE0D1;
constexpr char32_t kCircleIcon = 0xE076;
constexpr char32_t kCheckCircleIcon = 0xE07C;
constexpr char32_t kReportCloseIcon = 0xE1B2;
constexpr char32_t kCheckIcon = 0xE06C;
constexpr char32_t kAlertIcon = 0xE193;
constexpr char32_t kInfoIcon = 0xE0F9;
constexpr char32_t kEyeOffIcon = 0xE0BB;
constexpr char32_t kErrorIcon = 0xE077;

Gtk::Label* sheetText(const std::string& s, double size, int weight, Color colour,
                      bool wrap = true) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.lineHeight = wrap ? 1.4 : 0;
  return styledLabel(s, st);
}

// A stroke is centred on its path, so the outline is inset by half the border to keep the whole
// line inside the widget: with a border of 1 the path starts at 0.5 and the line covers 0 to 1.
// The colours are captured by value because the painter runs long after this call returns.
void paintPanel(Surface& s, Color fill, Color border, double radius, double borderWidth = 1) {
  s.setPainter([fill, border, radius, borderWidth](cairo_t* cr, double w, double h) {
    roundedRect(cr, borderWidth / 2, borderWidth / 2, w - borderWidth, h - borderWidth, radius);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, border);
    cairo_set_line_width(cr, borderWidth);
    cairo_stroke(cr);
  });
}

}  // namespace

// The values are positional: their order must match ReportPalette's, here and in light(), or a
// colour lands silently in the wrong role.
ReportPalette ReportPalette::dark() {
  return {DesktopDialogPalette::dark(),
          Color(0xFF242424),
          Color(0xFF2E2E2E),
          Color(0xFF3D3D3D),
          Color(0xFF2E2E2E),
          kWhite,
          Color(0xFFB0B0B0),
          Color(0xFF808080)};
}

ReportPalette ReportPalette::light() {
  return {DesktopDialogPalette::light(),
          kWhite,
          Color(0xFFF3F2F6),
          Color(0xFFDCDCE2),
          Color(0xFFEDEDF0),
          Color(0xFF1A1A1A),
          Color(0xFF5A5A60),
          Color(0xFF85858C)};
}

// The order of the steps matters. The field and, for a dialog, the footer come first, then the
// body that uses the field, then the footer's listener, and loading starts last.
ReportView::ReportView(ReportTarget target, ReportPalette palette, bool asDialog)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      palette_(palette),
      asDialog_(asDialog),
      state_(std::make_unique<ReportFormState>(std::move(target))) {
  set_name("report-view");
  field_ = Gtk::make_managed<Gtk::TextView>();
  // Once packed, a managed widget lives by its parent's reference, so taking it out of the old
  // form would free it together with the text typed so far. This extra reference keeps it alive
  // between parents, and also while the spinner or the success page is shown without it. The
  // destructor gives it back.
  field_->reference();  // re-packed by the form on every build
  field_->set_name("report-description");
  field_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field_->set_left_margin(12);
  field_->set_right_margin(12);
  field_->set_top_margin(10);
  field_->set_bottom_margin(10);
  auto css = Gtk::CssProvider::create();
  // The field's own background is transparent so that the fill painted by the frame in buildForm()
  // shows through. Doubled braces are fmt's escape for the literal ones CSS needs.
  loadStyleSheet(css,
                 fmt::format("textview, textview text {{ background-color: transparent; color: "
                             "{}; font-family: Poppins; font-size: 14px; caret-color: {}; }}",
                             palette_.textPrimary.css(), kFocusPurple.css()));
  field_->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  field_->get_buffer()->signal_changed().connect([this] { onTyped(); });
  field_->signal_focus_in_event().connect([this](GdkEventFocus*) {
    // The frame's painter in buildForm() reads this flag for the border's colour and width, so a
    // change of focus needs a redraw but no rebuild. Returning false lets the event go on to other
    // handlers.
    fieldFocused_ = true;
    if (auto* p = field_->get_parent()) p->queue_draw();
    return false;
  });
  field_->signal_focus_out_event().connect([this](GdkEventFocus*) {
    fieldFocused_ = false;
    if (auto* p = field_->get_parent()) p->queue_draw();
    return false;
  });

  // Only the sheet draws a header of its own; a dialog gets its icon, title and subtitle from the
  // config filled in buildReportDialog().
  if (!asDialog_) {
    // Sheet frame: handle, header, divider; the body scrolls under it.
    Color handleColour = palette_.border;
    auto* handleArea = Gtk::make_managed<Surface>();
    handleArea->set_size_request(-1, 22);
    handleArea->setPainter([handleColour](cairo_t* cr, double w, double) {
      // Centred and 40 pixels wide: in a sheet 400 wide it runs from x 180 to 220, and from y 9 to
      // 13 of the 22 reserved.
      roundedRect(cr, w / 2 - 20, 9, 40, 4, 2);
      setColour(cr, handleColour);
      cairo_fill(cr);
    });
    pack_start(*handleArea, Gtk::PACK_SHRINK);

    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->set_margin_start(20);
    header->set_margin_end(12);
    header->set_margin_bottom(14);
    auto* iconTile = Gtk::make_managed<Surface>();
    iconTile->set_size_request(40, 40);
    iconTile->setPainter([](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0, 0, w, h, 12);
      setColour(cr, kReportRed.withOpacity(0.15));
      cairo_fill(cr);
    });
    auto* flag = Gtk::make_managed<GlyphIcon>(kFlagIcon, 20, kReportRed);
    flag->set_halign(Gtk::ALIGN_CENTER);
    flag->set_valign(Gtk::ALIGN_CENTER);
    flag->set_vexpand(true);
    iconTile->box().pack_start(*flag, Gtk::PACK_EXPAND_WIDGET);
    iconTile->set_valign(Gtk::ALIGN_CENTER);
    header->pack_start(*iconTile, Gtk::PACK_SHRINK);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    titles->set_valign(Gtk::ALIGN_CENTER);
    titles->pack_start(*sheetText("Denunciar", 18, 700, palette_.textPrimary, false),
                       Gtk::PACK_SHRINK);
    auto* sub = sheetText(state_->target().title, 13, 400, palette_.textMuted, false);
    // A reported title can be of any length; on one line with an ellipsis it can't widen the sheet
    // or push the close button out.
    sub->set_ellipsize(Pango::ELLIPSIZE_END);
    sub->set_lines(1);
    titles->pack_start(*sub, Gtk::PACK_SHRINK);
    header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
    auto* closeBtn = Gtk::make_managed<Surface>();
    closeBtn->set_name("report-close");
    closeBtn->set_size_request(36, 36);
    closeBtn->set_valign(Gtk::ALIGN_CENTER);
    auto* x = Gtk::make_managed<GlyphIcon>(kReportCloseIcon, 20, palette_.textMuted);
    x->set_halign(Gtk::ALIGN_CENTER);
    x->set_valign(Gtk::ALIGN_CENTER);
    x->set_vexpand(true);
    closeBtn->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
    closeBtn->setOnTap([this] { close(); });
    header->pack_start(*closeBtn, Gtk::PACK_SHRINK);
    pack_start(*header, Gtk::PACK_SHRINK);
    auto* divider = Gtk::make_managed<Surface>();
    divider->set_size_request(-1, 1);
    Color dividerColour = palette_.divider;
    divider->setPainter([dividerColour](cairo_t* cr, double w, double h) {
      cairo_rectangle(cr, 0, 0, w, h);
      setColour(cr, dividerColour);
      cairo_fill(cr);
    });
    pack_start(*divider, Gtk::PACK_SHRINK);
  } else {
    footer_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    // Explicitly not expanding: the send caption's hexpand would otherwise spread up and split
    // the dialog's spare width with its leading spacer, leaving a gap after the buttons.
    footer_->set_hexpand(false);
    footer_->set_halign(Gtk::ALIGN_END);
    // The footer is packed by the dialog, not by this view, so the view keeps a reference of its
    // own: refreshFooter() can then use the pointer for as long as the view exists. The destructor
    // releases it.
    footer_->reference();
  }

  // RebuildRegion runs its builder once inside its own constructor, so build() is called here
  // before body_ has been assigned. Whatever build() uses, such as state_ and field_, must be
  // ready by this point, and build() must not touch body_.
  body_ = Gtk::make_managed<RebuildRegion>([this](RebuildRegion::Builder& b) { build(b); },
                                           Gtk::ORIENTATION_VERTICAL, 0);
  body_->watch(*state_);
  if (asDialog_) {
    pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // Passing the content's natural height on lets a short form make a short sheet; scrolling
    // begins once the host gives less height than the form asks for.
    scroll->set_propagate_natural_height(true);
    scroll->add(*body_);
    pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  }
  // This listener acts during the notification itself, while the body only marks itself for the
  // next frame. The footer can therefore change slightly ahead of the form and must read what it
  // needs from state_, not from the body's widgets.
  footerWatch_ = state_->addListener([this] { refreshFooter(); });
  body_->rebuild();
  refreshFooter();
  // Started once both listeners are in place, so that the outcome of load() reaches the body and
  // the footer.
  spawn(state_->load());
}

ReportView::~ReportView() {
  // The listener goes first, so no notification can call refreshFooter() while the view is being
  // taken apart. The two calls below give back the extra references taken in the constructor;
  // footer_ is null in a sheet.
  footerWatch_.reset();
  if (field_) field_->unreference();
  if (footer_) footer_->unreference();
}

void ReportView::close() {
  OverlayHost::closeModalOf(*this);
}

// Returns the button without a caption or colours. The caller stores it in footerSend_ or
// bodySend_ and then calls styleSend(), which supplies both. The tap needs no check of its own
// because send() starts by asking canSend().
Gtk::Widget* ReportView::makeSendButton() {
  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  button->set_name("report-send");
  button->setPadding({20, 12, 20, 12});
  button->setOnTap([this] { spawn(state_->send()); });
  return button;
}

// Brings the send button into line with the state; it runs on each accepted edit as well as after
// each build. A dialog has only footerSend_ and a sheet only bodySend_, hence the null check.
void ReportView::styleSend() {
  for (Surface* button : {footerSend_, bodySend_}) {
    if (!button) continue;
    bool enabled = state_->canSend();
    paintPanel(*button, enabled ? kReportRed : palette_.surface,
               enabled ? kReportRed : palette_.surface, 12);
    button->setEnabled(enabled);
    // The content is replaced, not adjusted, because it is either a spinner or a caption whose
    // colour depends on the state. get_children() returns a list of its own, so the loop may
    // remove as it goes.
    for (auto* child : button->box().get_children()) button->box().remove(*child);
    // While sending, canSend() is false, so the spinner turns on the disabled panel and the button
    // takes no second tap.
    if (state_->sending()) {
      auto* spin = Gtk::make_managed<ArcSpinner>(18, 2, kWhite);
      spin->set_size_request(18, 18);
      spin->set_hexpand(true);
      spin->set_halign(Gtk::ALIGN_CENTER);
      button->box().pack_start(*spin, Gtk::PACK_EXPAND_WIDGET);
    } else {
      auto* label =
          sheetText("Enviar denúncia", 14, 600, enabled ? kWhite : palette_.textMuted, false);
      label->set_hexpand(true);
      label->set_xalign(0.5);
      button->box().pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    }
    button->show_all();
    button->queue_draw();
  }
}

void ReportView::onTyped() {
  auto buffer = field_->get_buffer();
  std::string typed = buffer->get_text();
  // At most 1000 characters, as the counter promises.
  if (g_utf8_strlen(typed.c_str(), -1) > ReportFormState::kMaxLength) {
    // Erasing emits the buffer's changed signal, which calls onTyped() again with the shortened
    // text. Pasting 1200 characters removes those from 1000 on; the inner call sees exactly 1000,
    // passes the check and does the updates below. The outer call must then return, since its copy
    // in typed still has 1200.
    auto end = buffer->get_iter_at_offset(ReportFormState::kMaxLength);
    buffer->erase(end, buffer->end());
    return;
  }
  state_->setDescription(typed);
  // The hint and the counter exist only while a form with a picked reason is shown; build() sets
  // both pointers to null otherwise.
  if (hint_) hint_->set_visible(typed.empty());
  if (counter_) {
    // The number counts every character, but the colour follows the trimmed length: ten spaces
    // read 10/1000 and stay red where the reason requires text.
    counter_->set_text(fmt::format("{}/{}", state_->length(), ReportFormState::kMaxLength));
    LabelStyle st;
    st.size = 11;
    st.colour = state_->counterWarns() ? kReportRed : palette_.textMuted;
    st.xalign = 1;
    applyLabelStyle(*counter_, st);
  }
  // One character can turn the button on or off, as when required text grows from 9 to 10. Since
  // typing sends no notification, this call is what updates it.
  styleSend();
}

void ReportView::refreshFooter() {
  if (!footer_) return;
  for (auto* child : footer_->get_children()) footer_->remove(*child);
  // The buttons just removed were owned by the footer and are gone, so the pointers to them are
  // cleared before anything can use them. styleSend() in particular would otherwise reach the old
  // send button.
  cancel_ = send_ = close_ = nullptr;
  footerSend_ = nullptr;
  if (state_->reference()) {
    auto* done = kitButton("Fechar", KitButtonKind::filled, [this] { close(); });
    done->set_name("report-done");
    close_ = done;
    footer_->pack_end(*done, Gtk::PACK_SHRINK);
  } else {
    bool sending = state_->sending();
    auto* cancel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL);
    cancel->setPadding({16, 12, 16, 12});
    cancel->box().pack_start(*sheetText("Cancelar", 14, 600, palette_.textSecondary, false),
                             Gtk::PACK_SHRINK);
    cancel->setOnTap([this] {
      // Asked again at the moment of the tap, besides disabling the button below, because the
      // state may have changed since the button was made.
      if (!state_->sending()) close();
    });
    cancel->set_name("report-cancel");
    cancel->setEnabled(!sending);
    cancel->set_opacity(sending ? 0.5 : 1);
    cancel_ = cancel;
    footerSend_ = static_cast<Surface*>(makeSendButton());
    send_ = footerSend_;
    // pack_end() fills from the end of the row, so the button packed first stands last: Cancelar
    // comes before Enviar denúncia on screen.
    footer_->pack_end(*send_, Gtk::PACK_SHRINK);
    footer_->pack_end(*cancel, Gtk::PACK_SHRINK);
    styleSend();
  }
  footer_->show_all();
}

namespace {

// With a fill the note gets padding and a rounded panel; without one it sits flush with the text
// around it. The icon is aligned to the top so that it stays beside the first line when the text
// wraps.
Gtk::Widget* note(char32_t icon, const std::string& s, Color iconColour, Color textColour,
                  std::optional<Color> fill = std::nullopt) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  if (fill) {
    row->setPadding({12, 10, 12, 10});
    Color f = *fill;
    row->setPainter([f](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0, 0, w, h, 10);
      setColour(cr, f);
      cairo_fill(cr);
    });
  }
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 16, iconColour);
  glyph->set_valign(Gtk::ALIGN_START);
  glyph->set_margin_top(2);
  row->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* label = sheetText(s, 12.5, 400, textColour);
  label->set_hexpand(true);
  row->box().pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

Gtk::Widget* labelWithAside(const std::string& label, const std::string& aside, Color primary,
                            Color muted) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*sheetText(label, 14, 600, primary, false), Gtk::PACK_SHRINK);
  auto* small = sheetText(aside, 12, 400, muted, false);
  // The two labels differ in size, 14 against 12, so they are lined up by their baselines;
  // centring would leave the smaller one looking raised.
  small->set_valign(Gtk::ALIGN_BASELINE);
  row->pack_start(*small, Gtk::PACK_SHRINK);
  row->set_baseline_position(Gtk::BASELINE_POSITION_CENTER);
  return row;
}

}  // namespace

void ReportView::build(RebuildRegion::Builder& b) {
  // The previous build's pieces go with it.
  counter_ = nullptr;
  // RebuildRegion deletes the old body only after this function returns. Until then the widgets
  // behind these pointers still exist but are on their way out, so the pointers are cleared here
  // and set again only if the new body has such parts.
  hint_ = nullptr;
  bodySend_ = nullptr;
  // The field must leave the old form before the region deletes that form, which would destroy the
  // field with it, and GTK allows a widget only one parent in any case. The region noted the focus
  // path before calling the builder, so the field can get the focus back by name afterwards.
  if (field_->get_parent()) field_->get_parent()->remove(*field_);
  Gtk::Widget* body;
  // The order of the tests decides what is shown. A reference wins over everything, since the
  // report has been sent; then a loading error; then the spinner while there is no kind. A retry
  // clears the error first, so it passes from the failure page to the spinner.
  if (state_->reference()) {
    body = buildSuccess();
  } else if (state_->catalogError()) {
    body = buildLoadFailure();
  } else if (!state_->kind()) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    box->set_size_request(-1, 180);
    auto* spin = Gtk::make_managed<ArcSpinner>(32, 3, kReportRed);
    spin->set_size_request(32, 32);
    spin->set_halign(Gtk::ALIGN_CENTER);
    spin->set_valign(Gtk::ALIGN_CENTER);
    spin->set_vexpand(true);
    box->pack_start(*spin, Gtk::PACK_EXPAND_WIDGET);
    body = box;
  } else {
    body = buildForm();
  }
  body->show_all();
  // The region takes ownership and will delete this body on the next rebuild.
  b.add(body);
}

Gtk::Widget* ReportView::buildLoadFailure() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  box->set_name("report-load-failure");
  box->set_border_width(24);
  box->set_size_request(-1, 180);
  box->set_valign(Gtk::ALIGN_CENTER);
  auto* glyph = Gtk::make_managed<GlyphIcon>(kErrorIcon, 28, kReportRed);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* message = sheetText(*state_->catalogError(), 14, 400, palette_.textSecondary);
  message->set_justify(Gtk::JUSTIFY_CENTER);
  message->set_xalign(0.5);
  box->pack_start(*message, Gtk::PACK_SHRINK);
  // load() notifies as soon as it has cleared the error, so this page, button included, gives way
  // to the spinner on the next rebuild.
  auto* retry = kitButton("Tentar de novo", KitButtonKind::text, [this] { spawn(state_->load()); });
  retry->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*retry, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* ReportView::buildSuccess() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_name("report-success");
  box->set_border_width(asDialog_ ? 32 : 24);
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(64, 64);
  circle->set_halign(Gtk::ALIGN_CENTER);
  circle->setPainter([](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
    setColour(cr, kSuccessGreen.withOpacity(0.18));
    cairo_fill(cr);
  });
  auto* check = Gtk::make_managed<GlyphIcon>(kCheckIcon, 30, kSuccessGreen);
  check->set_halign(Gtk::ALIGN_CENTER);
  check->set_valign(Gtk::ALIGN_CENTER);
  check->set_vexpand(true);
  circle->box().pack_start(*check, Gtk::PACK_EXPAND_WIDGET);
  box->pack_start(*circle, Gtk::PACK_SHRINK);
  auto* heading = sheetText("Denúncia enviada", 18, 700, palette_.textPrimary, false);
  heading->set_xalign(0.5);
  heading->set_margin_top(6);
  box->pack_start(*heading, Gtk::PACK_SHRINK);
  auto* body =
      sheetText("A equipe vai analisar. Quem você denunciou não fica sabendo que foi você.", 14,
                400, palette_.textSecondary);
  body->set_justify(Gtk::JUSTIFY_CENTER);
  body->set_xalign(0.5);
  box->pack_start(*body, Gtk::PACK_SHRINK);
  // Having a reference means the report was sent, but its text may be empty; the success page then
  // simply leaves the code out. Otherwise it can be selected for copying.
  if (!state_->reference()->empty()) {
    auto* code = sheetText(*state_->reference(), 12, 500, palette_.textMuted, false);
    code->set_name("report-reference");
    code->set_selectable(true);
    code->set_xalign(0.5);
    box->pack_start(*code, Gtk::PACK_SHRINK);
  }
  // In a dialog the footer already holds this button, put there by refreshFooter().
  if (!asDialog_) {
    auto* done = kitButton("Fechar", KitButtonKind::text, [this] { close(); });
    done->set_halign(Gtk::ALIGN_CENTER);
    box->pack_start(*done, Gtk::PACK_SHRINK);
  }
  return box;
}

// Makes the whole form from the current state. build() calls it only when a kind is loaded, so the
// optional may be dereferenced. The references into the state serve during this call; anything a
// handler needs later is copied.
Gtk::Widget* ReportView::buildForm() {
  const ReportKind& kind = *state_->kind();
  const ReportSubkind* picked = state_->picked();
  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  form->set_name("report-form");
  if (asDialog_) {
    form->set_margin_top(4);
  } else {
    form->set_border_width(20);
  }
  if (!kind.hint.empty()) form->pack_start(*sheetText(kind.hint, 13, 400, palette_.textSecondary));

  form->pack_start(*sheetText("O que está acontecendo?", 14, 600, palette_.textPrimary, false),
                   Gtk::PACK_SHRINK);
  auto* tiles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  for (const auto& sub : kind.subkinds) {
    bool on = picked && picked->code == sub.code;
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    // The code makes the name unique and the same in each build, which is how the region finds the
    // new tile to focus after a choice has replaced the old one.
    tile->set_name("report-reason:" + sub.code);
    tile->setPadding({14, 12, 14, 12});
    paintPanel(*tile, on ? kReportRed.withOpacity(0.12) : palette_.surface,
               on ? kReportRed : palette_.border, 12);
    auto* glyph = Gtk::make_managed<GlyphIcon>(on ? kCheckCircleIcon : kCircleIcon, 18,
                                               on ? kReportRed : palette_.textMuted);
    glyph->set_valign(Gtk::ALIGN_START);
    glyph->set_margin_top(2);
    tile->box().pack_start(*glyph, Gtk::PACK_SHRINK);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
    col->pack_start(
        *sheetText(sub.label, 14, on ? 600 : 500, on ? kReportRed : palette_.textPrimary),
        Gtk::PACK_SHRINK);
    if (on && !sub.hint.empty())
      col->pack_start(*sheetText(sub.hint, 12, 400, palette_.textSecondary), Gtk::PACK_SHRINK);
    col->set_hexpand(true);
    tile->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
    // A copy, because sub refers into the state's kind, which another load() would replace while
    // the tap handler is still around.
    std::string code = sub.code;
    tile->setOnTap([this, code] { state_->pick(code); });
    tiles->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  form->pack_start(*tiles, Gtk::PACK_SHRINK);

  if (picked && !kind.tags.empty()) {
    form->pack_start(
        *labelWithAside("Marque o que combina", "até 3", palette_.textPrimary, palette_.textMuted),
        Gtk::PACK_SHRINK);
    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_name("report-tags");
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    chips->set_column_spacing(8);
    chips->set_row_spacing(8);
    chips->set_homogeneous(false);
    chips->set_max_children_per_line(12);
    for (const auto& tag : kind.tags) {
      bool on = state_->ticked(tag.code);
      bool enabled = state_->tagEnabled(tag.code);
      auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
      chip->set_name("report-tag:" + tag.code);
      chip->setPadding({14, 7, 14, 7});
      paintPanel(*chip, on ? kReportRed.withOpacity(0.14) : palette_.surface,
                 on ? kReportRed : palette_.border, 18);
      Color caption = on ? kReportRed : enabled ? palette_.textSecondary : palette_.textMuted;
      chip->box().pack_start(*sheetText(tag.label, 13, on ? 600 : 500, caption, false),
                             Gtk::PACK_SHRINK);
      std::string code = tag.code;
      // Once three are ticked, the other chips get no handler and are dimmed, while the ticked
      // ones can still be tapped to free a place. toggleTag() notifies, so the chips are made
      // again with the new limits applied.
      if (enabled) chip->setOnTap([this, code] { state_->toggleTag(code); });
      chip->set_opacity(enabled ? 1 : 0.6);
      // FlowBox would wrap a bare chip in a child of its own. Making the wrapper here allows it to
      // be aligned to the start, so that a chip keeps its own width and doesn't stretch across its
      // column.
      auto* child = Gtk::make_managed<Gtk::FlowBoxChild>();
      child->add(*chip);
      child->set_halign(Gtk::ALIGN_START);
      chips->add(*child);
    }
    form->pack_start(*chips, Gtk::PACK_SHRINK);
  }

  if (picked) {
    form->pack_start(*labelWithAside("Conte mais", picked->needsText ? "obrigatório" : "opcional",
                                     palette_.textPrimary, palette_.textMuted),
                     Gtk::PACK_SHRINK);
    auto* frame = Gtk::make_managed<Surface>();
    frame->set_name("report-field-frame");
    // As wide as the focused border drawn below, so the field doesn't cover it.
    frame->setPadding({2, 2, 2, 2});
    Color fill = palette_.surface, border = palette_.border;
    frame->setPainter([this, fill, border](cairo_t* cr, double w, double h) {
      // Read at each draw, not captured, so gaining or losing focus changes the border without a
      // new painter. The two colours are copies, as they stay fixed for this build.
      bool focus = fieldFocused_;
      double bw = focus ? 2 : 1;
      roundedRect(cr, bw / 2, bw / 2, w - bw, h - bw, 12);
      setColour(cr, fill);
      cairo_fill_preserve(cr);
      setColour(cr, focus ? kFocusPurple : border);
      cairo_set_line_width(cr, bw);
      cairo_stroke(cr);
    });
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*field_);
    // A minimum height: 5 × 22 + 20 = 130 pixels in a dialog, 4 × 22 + 20 = 108 in a sheet. The 20
    // equals the field's top and bottom margins together.
    field_->set_size_request(-1, (asDialog_ ? 5 : 4) * 22 + 20);
    // The hint shows while the field is empty.
    auto* hint = sheetText(picked->needsText ? "Descreva o que aconteceu (pelo menos 10 letras)"
                                             : "Se quiser, explique melhor",
                           14, 400, palette_.textMuted, false);
    hint->set_valign(Gtk::ALIGN_START);
    hint->set_halign(Gtk::ALIGN_START);
    hint->set_margin_start(14);
    hint->set_margin_top(10);
    hint->set_name("report-hint");
    hint->set_visible(state_->description().empty());
    // Several show_all() calls follow, here, in build() and around the finished view. Without this
    // flag they would bring the hint back over text already typed.
    hint->set_no_show_all(true);
    overlay->add_overlay(*hint);
    // The hint lies on top of the field, so clicks have to go through it to place the cursor.
    overlay->set_overlay_pass_through(*hint, true);
    hint_ = hint;
    frame->box().pack_start(*overlay, Gtk::PACK_EXPAND_WIDGET);
    form->pack_start(*frame, Gtk::PACK_SHRINK);
    // onTyped() sets this same text and colour in place between builds, so a change to either
    // belongs in both.
    counter_ = sheetText(fmt::format("{}/{}", state_->length(), ReportFormState::kMaxLength), 11,
                         400, state_->counterWarns() ? kReportRed : palette_.textMuted, false);
    counter_->set_name("report-counter");

    counter_->set_xalign(1);
    form->pack_start(*counter_, Gtk::PACK_SHRINK);
  }

  if (picked && picked->urgent)
    form->pack_start(
        *note(kAlertIcon,
              "Se alguém corre perigo agora, fale com um adulto de confiança ou ligue 190. Se a "
              "conversa é sobre se machucar, o CVV atende no 188, de graça e a qualquer hora.",
              kUrgentOrange, kUrgentOrange, kUrgentOrange.withOpacity(0.12)),
        Gtk::PACK_SHRINK);
  if (state_->target().type == ReportTargetType::aiMessage)
    form->pack_start(*note(kInfoIcon,
                           "Vamos enviar o trecho desta resposta e a sua pergunta anterior para "
                           "a equipe conseguir analisar.",
                           palette_.textMuted, palette_.textSecondary),
                     Gtk::PACK_SHRINK);
  form->pack_start(*note(kEyeOffIcon, "Quem você denunciar não fica sabendo que foi você.",
                         palette_.textMuted, palette_.textSecondary),
                   Gtk::PACK_SHRINK);
  if (state_->sendError())
    form->pack_start(*note(kErrorIcon, *state_->sendError(), kReportRed, kReportRed,
                           kReportRed.withOpacity(0.10)),
                     Gtk::PACK_SHRINK);
  if (!asDialog_) {
    bodySend_ = static_cast<Surface*>(makeSendButton());
    bodySend_->set_margin_top(4);
    form->pack_start(*bodySend_, Gtk::PACK_SHRINK);
    // Must follow the assignment to bodySend_, as it finds the button through that member; until
    // then the button is blank.
    styleSend();
  }
  form->show_all();
  return form;
}

Gtk::Widget* buildReportDialog(ReportTarget target, ReportPalette palette, ReportView** out) {
  // The target is copied here, not moved, because its title is still needed for the dialog's
  // subtitle.
  auto* view = Gtk::make_managed<ReportView>(target, palette, true);
  if (out) *out = view;
  DesktopDialogConfig c;
  c.icon = kFlagIcon;
  c.accent = kReportRed;
  c.title = "Denunciar";
  c.subtitle = target.title;
  c.child = view;
  // The view's buttons go to the dialog's action row, though refreshFooter() goes on replacing
  // what is inside the box.
  c.actions = {view->footer()};
  c.maxWidth = 600;
  c.palette = palette.dialogPalette;
  auto* dialog = Gtk::make_managed<DesktopDialog>(c);
  dialog->show_all();
  return dialog;
}

Gtk::Widget* buildReportSheet(ReportTarget target, ReportPalette palette, ReportView** out) {
  auto* card = Gtk::make_managed<Surface>();
  card->set_name("report-sheet");
  Color bg = palette.background, edge = palette.divider;
  card->setPainter([bg, edge](cairo_t* cr, double w, double h) {
    // Only the top corners are rounded. The shape reaches past the card, for a height of 600 down
    // to 620.5, so that no border line runs along the bottom edge.
    roundedRect(cr, 0.5, 0.5, w - 1, h + 20, Radii{20, 20, 0, 0});
    setColour(cr, bg);
    cairo_fill_preserve(cr);
    setColour(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* view = Gtk::make_managed<ReportView>(std::move(target), palette, false);
  if (out) *out = view;
  card->box().pack_start(*view, Gtk::PACK_EXPAND_WIDGET);
  card->show_all();
  return card;
}

// Uses the dark palette unless the caller passes one. DesktopDialog::applies() decides between
// dialog and sheet for the given context.
PushResult showReport(Gtk::Widget& context, ReportTarget target,
                      std::optional<ReportPalette> palette) {
  ReportPalette p = palette.value_or(ReportPalette::dark());
  if (DesktopDialog::applies(context)) {
    // The cast holds because buildReportDialog() always returns a DesktopDialog, only typed as a
    // plain widget.
    auto* dialog = static_cast<DesktopDialog*>(buildReportDialog(std::move(target), p, nullptr));
    return DesktopDialog::show(context, *dialog);
  }
  auto* host = OverlayHost::of(context);
  // Checked before the sheet is built: without a host the caller gets an empty result and no
  // widgets are made.
  if (!host) return PushResult();
  SheetOptions options;
  options.maxHeightFraction = 0.9;
  return host->showSheet(*buildReportSheet(std::move(target), p, nullptr), options);
}

}  // namespace pexaro
