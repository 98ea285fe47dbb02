/*
 * Builds the room editing form, keeps its edits in form_ and sends the changed settings through
 * update_. show() picks dialog or bottom sheet from the opener's size, and the constructor builds
 * one form and wraps it in the matching frame. Count, time, seats and switches live in groups_,
 * which is torn down and rebuilt from form_ after a change, while the title and style section are
 * built once and stay. save() turns form_ into a patch and awaits the reply in a coroutine.
 * Callbacks that can outlive the sheet hold an observer of lifetime_, which close() invalidates.
 */
#include "features/screens/simulations/widgets/lobby/room_edit_sheet.h"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>

#include "core/text/utf16.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/focus_ring.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/config/config_count_duration.h"
#include "features/screens/simulations/widgets/config/config_sections.h"

namespace pexaro {

namespace {

constexpr Color kEditViolet{palette::kBrandPurple};
constexpr Color kEditGrey{palette::kTertiaryText};
constexpr Color kEditPanel{palette::kSurface};
constexpr Color kEditField{palette::kPageBackground};
constexpr char32_t kEditPencil = 0xE1F9, kEditCheck = 0xE06C, kEditMinus = 0xE11C,
                   kEditPlus = 0xE13D;
// Counted in UTF-16 units, not bytes or characters: a character outside the basic plane, such as
// most emoji, takes two, so 50 of them fill the field.
constexpr int kEditTitleMax = 100;

Gtk::Label* editCaption(const std::string& text) {
  auto* l = styledLabel(text, {11, 700, kEditGrey, 1});
  l->set_margin_top(16);
  l->set_margin_bottom(8);
  return l;
}

// A round − or + button: grey and deaf to taps when it cannot step.
Surface* editStepButton(const std::string& name, char32_t icon, bool enabled,
                        std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->set_name(name);
  b->set_size_request(40, 40);
  b->setHoverable(enabled);
  auto* glyph = Gtk::make_managed<GlyphIcon>(
      icon, 18, enabled ? palette::kWhite : palette::kTertiaryText.withOpacity(0.6));
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  glyph->set_hexpand(true);
  b->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  // The painter reads the hover state at each paint, but `enabled` is fixed when the button is
  // made. A step that reaches a limit therefore needs a new button, which rebuildGroups()
  // supplies.
  b->setPainter([b, enabled](cairo_t* c, double w, double h) {
    const Color fill = enabled && b->hovered() ? palette::kDivider : palette::kRaisedSurface;
    // The radius is half a pixel short of the edge so that the 1 wide outline, drawn centred on
    // the path, is not clipped.
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2 - 0.5, 0, 2 * M_PI);
    canvas::setColour(c, enabled ? fill : fill.withOpacity(0.5));
    // The path must survive the fill because the outline below strokes the same circle.
    cairo_fill_preserve(c);
    canvas::setColour(c, enabled ? palette::kOutline : palette::kOutline.withOpacity(0.5));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  if (enabled) {
    setPointerCursor(*b);
    b->setOnTap(std::move(onTap));
  } else {
    setPointerCursor(*b, "not-allowed");
    b->setEnabled(false);
  }
  return b;
}

}  // namespace

// form_ starts as a copy of the room's current settings, and the default for update_ is set before
// any button exists. The branches on desktop_ differ only in the frame and in where the save
// button goes.
RoomEditSheet::RoomEditSheet(const SimulationRoom& room, int64_t memberCount, bool desktop,
                             UpdateCall update)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      roomId_(room.id),
      form_(room, memberCount),
      desktop_(desktop),
      update_(std::move(update)) {
  set_name("room-edit-sheet");
  // An empty function would throw when called, so it is replaced here and save() can call update_
  // without testing it.
  if (!update_)
    update_ = [](std::string id, Json patch) {
      return SimulationService::instance().updateRoomConfig(std::move(id), std::move(patch));
    };

  auto* formBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  formBox->set_name("room-edit-form");
  // The form is filled before it has a parent, so the same box can go into either the dialog or
  // the panel.
  buildForm(*formBox);

  if (desktop_) {
    DesktopDialogConfig config;
    config.icon = kEditPencil;
    config.accent = kEditViolet;
    config.title = "Editar sala";
    config.subtitle = "Muda para todo mundo que já entrou.";
    config.child = formBox;
    config.maxWidth = 560;
    auto* cancel = kitButton("Cancelar", KitButtonKind::text, [this] { close(); });
    cancel->set_name("room-edit-cancel");
    config.actions = {cancel, buildSaveButton(false)};
    pack_start(*Gtk::make_managed<DesktopDialog>(config), Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    panel->setPadding({20, 10, 20, 20});
    panel->setPainter([](cairo_t* c, double w, double h) {
      // Drawn 20 taller than the panel with square lower corners, so the fill runs past the bottom
      // edge and only the top looks rounded.
      canvas::roundedRect(c, 0, 0, w, h + 20, canvas::Radii{20, 20, 0, 0});
      canvas::setColour(c, kEditPanel);
      cairo_fill(c);
      canvas::roundedRect(c, w / 2 - 18, 10, 36, 4, 2);
      canvas::setColour(c, palette::kHandle);
      cairo_fill(c);
    });
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    inner->set_margin_top(14);
    inner->pack_start(*styledLabel("Editar sala", {16, 700, palette::kWhite}), Gtk::PACK_SHRINK);
    auto* sub = styledLabel("Muda para todo mundo que já entrou.", {12, 400, kEditGrey});
    sub->set_margin_top(2);
    inner->pack_start(*sub, Gtk::PACK_SHRINK);
    inner->pack_start(*formBox, Gtk::PACK_SHRINK);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // Lets a short form ask for just its own height. Without it the scrolled window would request
    // little more than its minimum, and with it scrolling starts only once the sheet hits its
    // height cap.
    scroll->set_propagate_natural_height(true);
    scroll->add(*inner);
    panel->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
    // Kept below the scrolling form, so saving never needs a scroll to the end.
    auto* button = buildSaveButton(true);
    button->set_margin_top(16);
    panel->box().pack_start(*button, Gtk::PACK_SHRINK);
    pack_start(*Gtk::make_managed<MaxWidthBox>(*panel, 640), Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
}

RoomEditSheet::~RoomEditSheet() = default;

// Without an overlay host above `context` nothing is built and an empty PushResult comes back, so
// `update` is never called.
PushResult RoomEditSheet::show(Gtk::Widget& context, const SimulationRoom& room,
                               int64_t memberCount, UpdateCall update) {
  auto* host = OverlayHost::of(context);
  if (!host) return PushResult();
  const bool desktop = DesktopDialog::applies(context);
  auto* content = Gtk::make_managed<RoomEditSheet>(room, memberCount, desktop, std::move(update));
  // Set before the sheet is shown, so that any toast from save() already has the opening page to
  // go to.
  content->toastsTo(context);
  if (desktop) {
    DialogOptions o;
    // The content carries room for its shadow on every side. The size limits grow by that room
    // twice and the insets shrink by it once, so the visible panel keeps a width of up to 560 and
    // margins of 32 and 24.
    o.maxWidth = 560 + 2 * DesktopDialog::kShadowRoom;
    o.maxHeight =
        static_cast<int>(DesktopDialog::heightCap(std::nullopt, host->get_allocated_height())) +
        2 * DesktopDialog::kShadowRoom;
    o.maxHeightFraction = 1.0;
    o.insetH = 32 - DesktopDialog::kShadowRoom;
    o.insetV = 24 - DesktopDialog::kShadowRoom;
    return host->showDialog(*content, o);
  }
  SheetOptions o;
  o.barrier = palette::kBlackA8C;
  o.maxHeightFraction = 0.88;
  return host->showSheet(*content, o);
}

// Called once, from the constructor. The order of packing is the order on screen: title, the
// rebuilt groups, then the style section when the form has one.
void RoomEditSheet::buildForm(Gtk::Box& into) {
  auto* first = editCaption("NOME DA SALA");
  first->set_margin_top(desktop_ ? 0 : 16);
  into.pack_start(*first, Gtk::PACK_SHRINK);
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  frame->setPadding(EdgeInsets::symmetric(14, 8));
  frame->setPainter([this](cairo_t* c, double w, double h) {
    // The border colour depends on the entry's focus, but the frame is another widget and does not
    // repaint by itself when focus moves. The two focus handlers below ask for that redraw.
    canvas::borderedRect(c, w, h, 12, kEditField,
                         title_.has_focus() ? kEditViolet : palette::kOutline);
  });
  title_.set_name("room-edit-title");
  title_.set_has_frame(false);
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "entry { background: transparent; border: none; box-shadow: none; outline: none;"
      " padding: 4px 0; min-height: 0; color: #FFFFFF; }");
  // One step above application priority, so these rules win over the app's own style sheet for the
  // entry.
  title_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  title_.override_font(Pango::FontDescription("Poppins 10.5"));
  title_.set_hexpand(true);
  title_.set_text(truncateUtf16(form_.title, kEditTitleMax));
  // The changed handler is not connected yet, so the shortened text is copied back by hand. From
  // here on the form and the entry hold the same title.
  form_.title = title_.get_text();
  title_.signal_changed().connect([this] {
    const std::string text = title_.get_text();
    // At most 100 UTF-16 units, as the backend counts them.
    if (utf16Length(text) > static_cast<std::size_t>(kEditTitleMax)) {
      // set_text emits the changed signal again, and that nested call stores the shortened text in
      // the form. The return keeps this outer call from overwriting it with the long one.
      title_.set_text(truncateUtf16(text, kEditTitleMax));
      // set_text leaves the cursor at the start; -1 moves it to the end so typing goes on there.
      title_.set_position(-1);
      return;
    }
    form_.title = text;
  });
  title_.signal_focus_in_event().connect([frame](GdkEventFocus*) {
    frame->queue_draw();
    // Returning false lets the focus event travel on; true would stop its further handling.
    return false;
  });
  title_.signal_focus_out_event().connect([frame](GdkEventFocus*) {
    frame->queue_draw();
    return false;
  });
  frame->box().pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  into.pack_start(*frame, Gtk::PACK_SHRINK);

  // The box is packed once and only its children are replaced later. The title entry sits outside
  // it, so a rebuild costs it neither text, cursor nor focus.
  into.pack_start(groups_, Gtk::PACK_SHRINK);
  rebuildGroups();

  if (form_.showsStyle()) {
    into.pack_start(*editCaption("SALA COM A SUA CARA"), Gtk::PACK_SHRINK);
    auto alive = lifetime_.observer();
    // The section reports choices through callbacks and does not write to the form. Colour and
    // icon are stored first and then passed back with update() so it shows the stored pair; the
    // message is only stored, with nothing to redraw.
    style_ = Gtk::make_managed<ConfigRoomStyleSection>(
        form_.color, form_.icon, form_.message,
        [this, alive](std::optional<std::string> color) {
          if (!alive) return;
          form_.color = std::move(color);
          style_->update(form_.color, form_.icon);
        },
        [this, alive](std::optional<std::string> icon) {
          if (!alive) return;
          form_.icon = std::move(icon);
          style_->update(form_.color, form_.icon);
        },
        [this, alive](std::string message) {
          if (alive) form_.message = std::move(message);
        });
    style_->set_name("room-edit-style");
    into.pack_start(*style_, Gtk::PACK_SHRINK);
  }
}

// Steppers, switches and the time chips rebuild on the next turn: the control that was just
// pressed is among the widgets replaced.
void RoomEditSheet::queueRebuild() {
  // Several changes before the next frame share one rebuild. That is enough because the rebuild
  // reads the latest form_, whatever number of edits came first.
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  auto alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (!alive) return;
    // Cleared before rebuilding, so a change made during or after the rebuild can queue another
    // one.
    rebuildQueued_ = false;
    rebuildGroups();
  });
}

// Rows are never patched in place: each is deleted and made again from form_, so values, units,
// limits and visibility cannot drift apart. Do not call this directly from a control's own
// handler, since it deletes that control; use queueRebuild().
void RoomEditSheet::rebuildGroups() {
  // get_children() returns a separate list, so removing and deleting inside the loop does not
  // disturb the iteration.
  for (auto* child : groups_.get_children()) {
    groups_.remove(*child);
    delete child;
  }
  auto alive = lifetime_.observer();
  if (form_.showsCount()) {
    groups_.pack_start(*editCaption("QUESTÕES"), Gtk::PACK_SHRINK);
    groups_.pack_start(
        *stepper("room-edit-count", form_.count, form_.minCount(), form_.maxCount(),
                 RoomEditForm::countUnit(form_.count), [this](int64_t n) { form_.setCount(n); }),
        Gtk::PACK_SHRINK);
  }
  if (form_.showsDuration()) {
    groups_.pack_start(*editCaption("TEMPO"), Gtk::PACK_SHRINK);
    ConfigDurationInput in;
    // The picker gets a snapshot of the current value, presets and limits. A choice must go
    // through queueRebuild() for the picker to show it.
    in.seconds = form_.duration;
    in.presets = form_.presets();
    in.lower = form_.minDuration();
    in.upper = form_.maxDuration();
    in.customAllowed = form_.customDurationAllowed();
    groups_.pack_start(*configDurationPicker(in,
                                             [this, alive](int64_t seconds) {
                                               if (!alive) return;
                                               form_.duration = seconds;
                                               queueRebuild();
                                             }),
                       Gtk::PACK_SHRINK);
  }
  if (form_.showsOrder())
    groups_.pack_start(*switchRow("room-edit-order", "Da mais fácil para a mais difícil",
                                  form_.progressive, [this](bool on) { form_.progressive = on; }),
                       Gtk::PACK_SHRINK);
  if (form_.showsSeats()) {
    groups_.pack_start(*editCaption("VAGAS"), Gtk::PACK_SHRINK);
    groups_.pack_start(
        *stepper("room-edit-seats", form_.members, form_.minMembers(), form_.maxMembers(),
                 RoomEditForm::seatUnit(form_.members), [this](int64_t n) { form_.setMembers(n); }),
        Gtk::PACK_SHRINK);
  }
  if (form_.showsProgress())
    groups_.pack_start(*switchRow("room-edit-progress", "Mostrar o progresso de cada um",
                                  form_.showProgress, [this](bool on) { form_.showProgress = on; }),
                       Gtk::PACK_SHRINK);
  if (form_.showsShuffle())
    groups_.pack_start(*switchRow("room-edit-shuffle", "Embaralhar as alternativas", form_.shuffle,
                                  [this](bool on) { form_.shuffle = on; }),
                       Gtk::PACK_SHRINK);
  groups_.show_all();
}

// Shows `value` between two buttons and passes the wanted new value, not the difference, to
// `offer`. With 10 shown, plus offers 11 and minus offers 9; the rebuilt row then starts from
// whatever the form accepted.
Gtk::Widget* RoomEditSheet::stepper(const std::string& name, int64_t value, int64_t min,
                                    int64_t max, const std::string& unit,
                                    std::function<void(int64_t)> offer) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name(name);
  row->set_halign(Gtk::ALIGN_START);
  auto alive = lifetime_.observer();
  // Makes the handler for one direction. `value` is copied at build time, so the handler stays
  // correct only until the row is replaced.
  auto step = [this, alive, offer, value](int64_t delta) {
    return [this, alive, offer, value, delta] {
      if (!alive) return;
      offer(value + delta);
      queueRebuild();
    };
  };
  // A button is live only while a step stays in range: with limits 5 and 20, minus is dead at 5
  // and plus is dead at 20.
  row->pack_start(*editStepButton(name + "-minus", kEditMinus, value > min, step(-1)),
                  Gtk::PACK_SHRINK);
  auto* text = styledLabel(std::to_string(value) + " " + unit, {16, 700, palette::kWhite});
  text->set_name(name + "-value");
  // A minimum width for the number keeps the plus button from shifting when the text goes from,
  // say, 9 to 10.
  text->set_size_request(110, -1);
  text->set_xalign(0.5);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  row->pack_start(*text, Gtk::PACK_SHRINK);
  row->pack_start(*editStepButton(name + "-plus", kEditPlus, value < max, step(1)),
                  Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* RoomEditSheet::switchRow(const std::string& name, const std::string& label, bool value,
                                      std::function<void(bool)> onChange) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name(name);
  row->set_margin_top(14);
  auto* text = styledLabel(label, {14, 600, palette::kWhite, 0, 0, true});
  text->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  auto* toggle = Gtk::make_managed<Gtk::Switch>();
  showFocusRing(*toggle);
  toggle->set_name(name + "-switch");
  toggle->set_valign(Gtk::ALIGN_CENTER);
  // Set before the handler is connected, so building the row does not count as a change. Otherwise
  // each rebuild could queue the next one.
  toggle->set_active(value);
  auto alive = lifetime_.observer();
  toggle->property_active().signal_changed().connect([this, alive, toggle, onChange] {
    if (!alive) return;
    onChange(toggle->get_active());
    queueRebuild();
  });
  row->pack_start(*toggle, Gtk::PACK_SHRINK);
  return row;
}

// Makes the button and records it in save_ and saveIcon_, through which refreshSaveButton() later
// changes its look. One sheet builds just one, since a second would take over both pointers.
Surface* RoomEditSheet::buildSaveButton(bool fullWidth) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name("room-edit-save");
  b->setPadding(EdgeInsets::symmetric(22, fullWidth ? 0 : 11));
  if (fullWidth) b->set_size_request(-1, 48);
  b->setHoverable(true);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_valign(Gtk::ALIGN_CENTER);
  // An empty holder: refreshSaveButton() fills it with either the check mark or the spinner.
  saveIcon_ = Gtk::make_managed<Gtk::Box>();
  inner->pack_start(*saveIcon_, Gtk::PACK_SHRINK);
  inner->pack_start(*styledLabel("Salvar", {15, 600, palette::kWhite}), Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  b->setPainter([this, b](cairo_t* c, double w, double h) {
    Color fill = kEditViolet;
    if (saving_)
      fill = kEditViolet.withOpacity(0.6);
    else if (b->hovered())
      fill = palette::kPurpleHover;
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, fill);
    cairo_fill(c);
  });
  setPointerCursor(*b);
  b->setOnTap([this] { save(); });
  // Must come before the refresh, which returns without doing anything while either pointer is
  // null.
  save_ = b;
  refreshSaveButton();
  return b;
}

// Brings the button in line with saving_, so it has to be called after every change of that flag.
// The icon is swapped, taps are switched off during a save, and the redraw is needed because the
// painter dims the fill from the same flag.
void RoomEditSheet::refreshSaveButton() {
  if (!save_ || !saveIcon_) return;
  for (auto* child : saveIcon_->get_children()) {
    saveIcon_->remove(*child);
    delete child;
  }
  if (saving_)
    saveIcon_->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, palette::kWhite), Gtk::PACK_SHRINK);
  else
    saveIcon_->pack_start(*Gtk::make_managed<GlyphIcon>(kEditCheck, 16, palette::kWhite),
                          Gtk::PACK_SHRINK);
  saveIcon_->show_all();
  save_->setEnabled(!saving_);
  save_->queue_draw();
}

void RoomEditSheet::toastsTo(Gtk::Widget& opener) {
  opener_ = &opener;
  // The plain pointer says nothing about whether the opener still exists, so its lifetime is
  // watched beside it and both are tested before use.
  openerAlive_ = widgetLifetime(opener);
}

// Falls back in order: the opener while it lives, then the overlay host found from this sheet,
// then the sheet itself. The last two can go away with the window or the sheet, so the result
// should be used at once and not stored.
Gtk::Widget& RoomEditSheet::toastContext() {
  if (opener_ && openerAlive_) return *opener_;
  if (auto* host = OverlayHost::of(*this)) return *host;
  return *this;
}

void RoomEditSheet::close() {
  // Replies that come after this are ignored.
  lifetime_.invalidate();
  OverlayHost::closeModalOf(*this);
}

void RoomEditSheet::save() {
  // Stops a second request while one is under way, also for callers that reach save() without the
  // button.
  if (saving_) return;
  // An emptied title is refused here: the backend would only answer that it is invalid.
  if (form_.titleEmpty()) {
    AppMessage::error(toastContext(), toSimulationErrorMessage("title_invalid"));
    return;
  }
  Json patch = form_.patch();
  // Nothing differs from the room as it was opened, so the sheet closes without a request or a
  // toast.
  if (patch.empty()) {
    close();
    return;
  }
  saving_ = true;
  refreshSaveButton();
  // The lambda captures nothing and takes everything as parameters. Parameters are moved or copied
  // into the coroutine's frame, while captures would live in the lambda object, which is gone once
  // this statement ends.
  spawn([](RoomEditSheet* self, LifetimeObserver alive, UpdateCall update, std::string roomId,
           Json patch) -> Task<void> {
    // Starts as a failure so that an exception from the call, swallowed below, ends up as the
    // network error message.
    SimulationResult<std::monostate> result =
        SimulationResult<std::monostate>::failure("network_error");
    try {
      result = co_await update(std::move(roomId), std::move(patch));
    } catch (const std::exception&) {
    }
    // Must come before any use of `self`: the sheet may have been closed or destroyed during the
    // wait, and then the reply is dropped without a toast.
    if (!alive) co_return;
    self->saving_ = false;
    self->refreshSaveButton();
    if (result.ok()) {
      // The toast goes first because finding its place may need the sheet to be still attached to
      // the overlay.
      AppMessage::success(self->toastContext(), "Sala atualizada. Todo mundo já vê.");
      self->close();
      co_return;
    }
    // The sheet stays open with the edits in place and the button live again, so the user can try
    // once more.
    AppMessage::error(self->toastContext(), toSimulationErrorMessage(result.error));
  }(this, lifetime_.observer(), update_, roomId_, std::move(patch)));
}

}  // namespace pexaro
