/*
 * Wraps one set of code boxes, hidden field and submit button in either a dialog or a bottom
 * sheet. Keys land in the invisible field, its changed signal feeds entry_, and refresh() copies
 * entry_ out to the boxes and the button. A completed code, Enter or a tap on the button ends in
 * submit(), which awaits join_ in a coroutine that can outlive the widget. Success closes the
 * modal and then calls onJoined; failure shows a message and frees the entry for another try.
 * Since the visible state comes from entry_, call refresh() after a change to it.
 */
#include "features/screens/simulations/widgets/join/join_room_sheet.h"

#include <glibmm/main.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "core/app/my_app.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/models/simulation_join_code.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

namespace {

constexpr Color kJoinGold{palette::kAccentGold};
constexpr Color kJoinPurple{palette::kBrandPurple};
constexpr char32_t kJoinIcon = 0xE10D;   // log-in
constexpr char32_t kJoinClose = 0xE1B2;  // x

}  // namespace

// One box of the code: its character, purple once filled, a gold border where the next one goes,
// lighter with a purple border under the pointer while empty. Each look eases over 180 ms.
class JoinCodeBox : public Gtk::DrawingArea {
 public:
  static constexpr std::chrono::milliseconds kLook{180};
  JoinCodeBox(double w, double h)
      : w_(w),
        h_(h),
        active_(LookMotion::attach(*this, "active", kLook, curves::easeOut, 0)),
        filled_(LookMotion::attach(*this, "filled", kLook, curves::easeOut, 0)),
        hover_(LookMotion::attach(*this, "hover", kLook, curves::easeOut, 0)) {
    // The size includes a 3 px margin on each side, which on_draw() leaves around the box for the
    // glow.
    set_size_request(static_cast<int>(w), static_cast<int>(h));
    set_name("join-code-box");
    add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  }
  // The character changes at once, while the active and filled looks only get new targets and ease
  // towards them.
  void setState(std::string text, bool active, bool filled) {
    if (text != text_) queue_draw();
    text_ = std::move(text);
    active_.setTarget(active ? 1 : 0);
    filled_.setTarget(filled ? 1 : 0);
  }
  const std::string& text() const { return text_; }
  bool active() const { return active_.target() > 0.5; }
  LookMotion& activeLook() { return active_; }

 protected:
  bool on_enter_notify_event(GdkEventCrossing* e) override {
    // INFERIOR means the pointer crossed between this window and a child of it, so it has not
    // really come or gone.
    if (e->detail != GDK_NOTIFY_INFERIOR) hover_.setTarget(1);
    return false;
  }
  bool on_leave_notify_event(GdkEventCrossing* e) override {
    if (e->detail != GDK_NOTIFY_INFERIOR) hover_.setTarget(0);
    return false;
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    const double active = active_.value(), filled = filled_.value();
    // Hover fades out as the box fills: at half filled it counts half, and on a full box it has no
    // effect.
    const double hover = hover_.value() * (1 - filled);
    if (active > 0) {
      BoxShadow glow;
      glow.color = kJoinGold.withOpacity(0.35 * active);
      glow.blurRadius = 10;
      canvas::boxShadow(c, 3, 3, w - 6, h - 6, canvas::Radii::all(12), glow);
    }
    const Color empty = Color::lerp(palette::kTile, palette::kWhite, 0.05 * hover);
    const Color fill = Color::lerp(empty, kJoinPurple.withOpacity(0.22), filled);
    const Color rest = Color::lerp(palette::kDivider, kJoinPurple.withOpacity(0.6), hover);
    // Gold is mixed in last, so a fully active box has a gold border whatever its filled and hover
    // values are.
    const Color border =
        Color::lerp(Color::lerp(rest, kJoinPurple.withOpacity(0.7), filled), kJoinGold, active);
    cairo_save(c);
    cairo_translate(c, 3, 3);
    canvas::borderedRect(c, w - 6, h - 6, 12, fill, border);
    cairo_restore(c);
    if (!text_.empty()) {
      auto layout = create_pango_layout(text_);
      Pango::FontDescription desc("Monospace Bold");
      // An absolute size is in device units rather than points, scaled by PANGO_SCALE. With h_ at
      // 70 the character is 29.4 px high, with 60 it is 25.2 px.
      desc.set_absolute_size(0.42 * h_ * PANGO_SCALE);
      layout->set_font_description(desc);
      int tw = 0, th = 0;
      layout->get_pixel_size(tw, th);
      canvas::setColour(c, palette::kWhite);
      cr->move_to((w - tw) / 2.0, (h - th) / 2.0);
      layout->show_in_cairo_context(cr);
    }
    return true;
  }

 private:
  double w_, h_;
  std::string text_;
  LookMotion &active_, &filled_, &hover_;
};

JoinRoomBottomSheet::JoinRoomBottomSheet(bool desktop, JoinCall join, OnJoined onJoined)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      desktop_(desktop),
      join_(std::move(join)),
      onJoined_(std::move(onJoined)) {
  set_name("join-room-sheet");
  // An empty std::function would throw when called, so both callbacks get a default here, before
  // anything can submit.
  if (!join_)
    join_ = [](std::string code) {
      return SimulationService::instance().joinRoom(std::move(code));
    };
  if (!onJoined_)
    onJoined_ = [](const std::string& roomId) { appRouter().go("/simulations/room/" + roomId); };

  field_.set_name("join-code-field");
  // Longer than the code on purpose: the limit cuts a paste before the filter sees it. At a limit
  // of six, a seven-character paste with a hyphen inside would lose its last letter.
  field_.set_max_length(64);
  // Made transparent rather than hidden, because a hidden widget cannot take the focus and would
  // get no keys.
  field_.set_opacity(0);
  field_.set_width_chars(1);
  field_.set_has_frame(false);
  field_.signal_changed().connect([this] { onChanged(); });
  // Enter before the code is complete, or during a join, yields no code, and submit() then does
  // nothing.
  field_.signal_activate().connect([this] { submit(entry_.onSubmit()); });

  if (desktop_) {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    body->pack_start(*buildCodeInput(), Gtk::PACK_SHRINK);
    auto* hint = styledLabel("Ctrl+V cola o código inteiro. Entra sozinho no sexto dígito.",
                             {12, 400, palette::kGrey9A, 0, 0, true});
    hint->set_xalign(0.5);
    hint->set_justify(Gtk::JUSTIFY_CENTER);
    body->pack_start(*hint, Gtk::PACK_SHRINK);
    DesktopDialogConfig config;
    config.icon = kJoinIcon;
    config.accent = kJoinGold;
    config.title = "Entrar em Sala";
    config.subtitle = "Digite ou cole o código de 6 dígitos que o anfitrião passou.";
    config.child = body;
    auto* cancel =
        kitButton("Cancelar", KitButtonKind::text, [this] { OverlayHost::closeModalOf(*this); });
    config.actions = {cancel, buildSubmitButton()};
    config.maxWidth = 520;
    pack_start(*Gtk::make_managed<DesktopDialog>(config), Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    sheet->setPadding({24, 10, 24, 28});
    sheet->setPainter([](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
      canvas::setColour(c, palette::kSurface);
      cairo_fill(c);
      // The drag handle is 36 by 4 and centred: on a sheet 400 wide it runs from x 182 to 218.
      canvas::roundedRect(c, w / 2 - 18, 10, 36, 4, 2);
      canvas::setColour(c, palette::kHandle);
      cairo_fill(c);
    });
    // A tap on the sheet's background gives the focus back to the field, so typing goes on after
    // it was lost.
    sheet->setOnTap([this] { field_.grab_focus(); });
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    auto* close = Gtk::make_managed<Surface>();
    close->box().pack_start(*Gtk::make_managed<GlyphIcon>(kJoinClose, 20, palette::kSecondaryText),
                            Gtk::PACK_SHRINK);
    close->setPadding(EdgeInsets::all(6));
    close->setOnTap([this] { OverlayHost::closeModalOf(*this); });
    close->set_tooltip_text("Fechar");
    close->set_name("join-sheet-close");
    top->pack_end(*close, Gtk::PACK_SHRINK);
    sheet->box().pack_start(*top, Gtk::PACK_SHRINK);
    auto* badge = Gtk::make_managed<Surface>();
    badge->set_size_request(64, 64);
    badge->set_halign(Gtk::ALIGN_CENTER);
    badge->setPainter([](cairo_t* c, double w, double h) {
      cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 6.283185307179586);
      canvas::setColour(c, kJoinGold.withOpacity(0.16));
      cairo_fill(c);
    });
    auto* badgeIcon = Gtk::make_managed<GlyphIcon>(kJoinIcon, 28, kJoinGold);
    badgeIcon->set_vexpand(true);
    badge->box().pack_start(*badgeIcon, Gtk::PACK_EXPAND_WIDGET);
    sheet->box().pack_start(*badge, Gtk::PACK_SHRINK);
    auto* title = styledLabel("Entrar em Sala", {20, 700, palette::kWhite});
    title->set_xalign(0.5);
    title->set_margin_top(14);
    sheet->box().pack_start(*title, Gtk::PACK_SHRINK);
    auto* subtitle =
        styledLabel("Digite o código de 6 dígitos da sala", {13, 400, palette::kGrey9A});
    subtitle->set_xalign(0.5);
    subtitle->set_margin_top(4);
    subtitle->set_margin_bottom(22);
    sheet->box().pack_start(*subtitle, Gtk::PACK_SHRINK);
    sheet->box().pack_start(*buildCodeInput(), Gtk::PACK_SHRINK);
    auto* button = buildSubmitButton();
    button->set_margin_top(24);
    sheet->box().pack_start(*button, Gtk::PACK_SHRINK);
    auto* cap = Gtk::make_managed<MaxWidthBox>(*sheet, 600);
    pack_start(*cap, Gtk::PACK_EXPAND_WIDGET);
    // The host shows the sheet itself only: what it holds is shown here.
    cap->show_all();
  }
  // Needs the boxes and the button built above. With an empty code it makes box 0 active and
  // disables the button.
  refresh();
  // Focus once the entry is on screen.
  signal_map().connect([this] {
    // The widget may be destroyed between mapping and the next frame, so the callback checks the
    // observer before it touches the captured this.
    auto alive = widgetLifetime(*this);
    beforeNextFrame([this, alive] {
      if (alive) field_.grab_focus();
    });
  });
}

JoinRoomBottomSheet::~JoinRoomBottomSheet() = default;

// The form is chosen once, from the context's width at opening; a later resize does not turn a
// sheet into a dialog.
PushResult JoinRoomBottomSheet::show(Gtk::Widget& context, JoinCall join, OnJoined onJoined) {
  const bool desktop = DesktopDialog::applies(context);
  auto* content =
      Gtk::make_managed<JoinRoomBottomSheet>(desktop, std::move(join), std::move(onJoined));
  auto* host = OverlayHost::of(context);
  if (!host) return PushResult();
  if (desktop) {
    DialogOptions o;
    return host->showDialog(*content, o);
  }
  SheetOptions o;
  o.barrier = palette::kBlackA8C;
  return host->showSheet(*content, o);
}

// Call once per instance: it appends to boxes_ and places the single field_ member in the overlay
// it returns.
Gtk::Widget* JoinRoomBottomSheet::buildCodeInput() {
  // A width of zero or less, when none is known, counts as wide.
  const bool wide = windowMetricsOf(*this).width >= 600 || windowMetricsOf(*this).width <= 0;
  // Six wide boxes of 58 with five gaps of 10 take 398 px; six narrow ones of 50 with gaps of 6
  // take 330 px.
  const double w = wide ? 52 : 44, h = wide ? 64 : 54;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, wide ? 10 : 6);
  row->set_halign(Gtk::ALIGN_CENTER);
  for (std::size_t i = 0; i < kJoinCodeLength; ++i) {
    auto* box = Gtk::make_managed<JoinCodeBox>(w + 6, h + 6);
    boxes_.push_back(box);
    row->pack_start(*box, Gtk::PACK_SHRINK);
  }
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->add(*row);
  // Puts the event window over the boxes, so a press on any box or gap reaches the handler below.
  tap->set_above_child(true);
  tap->signal_button_press_event().connect([this](GdkEventButton*) {
    field_.grab_focus();
    return true;
  });
  // The cursor belongs to the GDK window, which exists only once the widget is realized.
  tap->signal_realize().connect([tap] {
    if (auto w = tap->get_window())
      w->set_cursor(Gdk::Cursor::create(tap->get_display(), "pointer"));
  });
  // The boxes give the input its size; the field sits behind them, invisible but focusable.
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  field_.set_halign(Gtk::ALIGN_START);
  field_.set_valign(Gtk::ALIGN_START);
  field_.set_size_request(1, 1);
  overlay->add(*tap);
  overlay->add_overlay(field_);
  // Lets pointer events through the field to the tap area beneath it.
  overlay->set_overlay_pass_through(field_, true);
  return overlay;
}

Surface* JoinRoomBottomSheet::buildSubmitButton() {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name("join-submit");
  b->setPadding(EdgeInsets::symmetric(22, 13));
  b->setHoverable(true);
  submitIcon_ = Gtk::make_managed<Gtk::Box>();
  submitText_ = styledLabel("Entrar na Sala", {15, 600, palette::kWhite});
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->pack_start(*submitIcon_, Gtk::PACK_SHRINK);
  inner->pack_start(*submitText_, Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  // The painter reads entry_ at each draw instead of keeping a copy, so a redraw is enough to
  // change the colour.
  b->setPainter([this, b](cairo_t* c, double w, double h) {
    const bool ready = entry_.complete() && !entry_.submitting();
    Color fill = ready ? kJoinPurple : palette::kDivider;
    if (ready && b->hovered()) fill = palette::kPurpleHover;
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, fill);
    cairo_fill(c);
  });
  b->setOnTap([this] { submit(entry_.onSubmit()); });
  submit_ = b;
  return b;
}

std::string JoinRoomBottomSheet::submitLabel() const {
  return submitText_ ? std::string(submitText_->get_text()) : std::string();
}

void JoinRoomBottomSheet::onChanged() {
  // set_text() below emits changed again; without this guard the handler would re-enter itself.
  if (settingText_) return;
  // When this returns a code, entry_ is already marked as submitting, so the refresh below shows
  // the running state before the join starts.
  auto code = entry_.onText(field_.get_text());
  // The field keeps only what the boxes show (a pasted hyphen or accent is gone).
  if (field_.get_text() != entry_.code()) {
    settingText_ = true;
    field_.set_text(entry_.code());
    // Position -1 is the end of the text, so the next typed character is appended.
    field_.set_position(-1);
    settingText_ = false;
  }
  refresh();
  submit(std::move(code));
}

// Expects a code handed out by entry_, which has then marked itself as submitting. From there a
// failure has to reach joinFinished(), or the entry would accept no further send.
void JoinRoomBottomSheet::submit(std::optional<std::string> code) {
  if (!code) return;
  refresh();
  auto alive = widgetLifetime(*this);
  // Copies of the callbacks go with the coroutine, because the members die with the widget if it
  // is closed during the join.
  JoinCall join = join_;
  OnJoined onJoined = onJoined_;
  // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in the
  // coroutine frame, while captures would sit in the temporary lambda object, which is gone by the
  // time the coroutine resumes. self is a plain pointer and may be used after the co_await only
  // once alive has been checked.
  spawn([](JoinRoomBottomSheet* self, LifetimeObserver alive, JoinCall join, OnJoined onJoined,
           std::string code) -> Task<void> {
    // Starts out as a failure, so a join that throws leaves network_error in place and takes the
    // same path as a reported error.
    SimulationResult<JoinRoomData> result =
        SimulationResult<JoinRoomData>::failure("network_error");
    try {
      result = co_await join(code);
    } catch (const std::exception&) {
    }
    if (result.ok() && result.data) {
      // Into the room even when the entry was closed meanwhile.
      if (alive) OverlayHost::closeModalOf(*self);
      // Runs after the close, which may have destroyed the sheet, so it uses the frame's own copy
      // and not self.
      onJoined(result.data->roomId);
      co_return;
    }
    // With the entry closed there is no widget left to show the error on or to reset.
    if (!alive) co_return;
    AppMessageOptions o;
    o.title = "Não foi possível entrar";
    AppMessage::error(*self, toSimulationErrorMessage(result.error), o);
    // Must come before refresh(), or the button would stay disabled with its spinner. The code
    // stays in the boxes, and the button can send it again.
    self->entry_.joinFinished();
    self->refresh();
  }(this, alive, std::move(join), std::move(onJoined), std::move(*code)));
}

void JoinRoomBottomSheet::refresh() {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const auto active = entry_.activeBox();
    // With three characters typed, boxes 0 to 2 are filled and box 3 is active; with a complete
    // code no box is active.
    boxes_[i]->setState(entry_.box(i), active && *active == i, i < entry_.code().size());
  }
  if (submitText_) submitText_->set_text(entry_.submitting() ? "Entrando..." : "Entrar na Sala");
  if (submitIcon_) {
    for (auto* child : submitIcon_->get_children()) submitIcon_->remove(*child), delete child;
    if (entry_.submitting())
      submitIcon_->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, palette::kWhite),
                              Gtk::PACK_SHRINK);
    else
      submitIcon_->pack_start(*Gtk::make_managed<GlyphIcon>(kJoinIcon, 16, palette::kWhite),
                              Gtk::PACK_SHRINK);
    // New GTK widgets start hidden, so the icon or spinner just packed has to be shown.
    submitIcon_->show_all();
  }
  if (submit_) {
    submit_->setEnabled(entry_.complete() && !entry_.submitting());
    // The fill depends on entry_, so the button is repainted here along with its enabled state.
    submit_->queue_draw();
  }
}

}  // namespace pexaro
