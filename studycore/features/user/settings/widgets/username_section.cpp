/*
 * Lets the user change or revert a username, and shows the days left while a change is not
 * allowed. The widget owns its controller: edits and taps call into it, and its notifications come
 * back through onChanged, which updates the form at once and puts off rebuilding the rows until
 * just before the next frame. The form is built once, in the constructor, and moves in and out of
 * the card, while the rows around it are made anew on each rebuild.
 */
#include "features/user/settings/widgets/username_section.h"

#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/user/settings/widgets/config_rows.h"

namespace pexaro {

namespace {

constexpr char32_t kAtIcon = 0xE04E;       // at-sign
constexpr char32_t kFreeIcon = 0xE226;     // circle-check
constexpr char32_t kTakenIcon = 0xE084;    // circle-x
constexpr char32_t kUnknownIcon = 0xE077;  // circle-alert
constexpr char32_t kUndoIcon = 0xE145;     // refresh-cw
constexpr char32_t kClockIcon = 0xE087;

// Singular for 1 alone: 1 gives "1 dia", while 0 and 3 give "0 dias" and "3 dias".
Gtk::Widget* cooldownBadge(int days) {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  pill->set_name("username-cooldown");
  pill->setPadding(EdgeInsets{10, 4, 10, 4});
  const Color amber{palette::kWarning};
  // The colour is captured by value because the painter runs after this function has returned.
  pill->setPainter([amber](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, amber.withOpacity(0.15));
    cairo_fill(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kClockIcon, 12, amber);
  icon->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*icon, Gtk::PACK_SHRINK);
  pill->box().pack_start(
      *styledLabel(std::to_string(days) + (days == 1 ? " dia" : " dias"), {12, 600, amber}),
      Gtk::PACK_SHRINK);
  return pill;
}

}  // namespace

// A null controller is replaced by a new one, so the rest of the class uses controller_ without a
// null check.
UsernameSection::UsernameSection(double scale, std::unique_ptr<UsernameController> controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      controller_(controller ? std::move(controller) : std::make_unique<UsernameController>()),
      scale_(scale) {
  set_name("username-section");
  section_ = Gtk::make_managed<ConfigSection>("Identidade");
  pack_start(*section_, Gtk::PACK_SHRINK);

  form_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  // The casts drop the fraction: at scale 1.1 the side margins are 17 (from 17.6) and the vertical
  // ones 13 (from 13.2).
  form_->set_margin_start(static_cast<int>(16 * scale_));
  form_->set_margin_end(static_cast<int>(16 * scale_));
  form_->set_margin_top(static_cast<int>(12 * scale_));
  form_->set_margin_bottom(static_cast<int>(12 * scale_));
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*styledLabel("@", {15, 600, palette::kSecondaryText}), Gtk::PACK_SHRINK);
  field_ = Gtk::make_managed<Gtk::Entry>();
  field_->set_name("username-field");
  field_->set_placeholder_text("novo.username");
  field_->set_max_length(20);
  // An entry asks 150 px of its own by default: with "Alterar" beside it the row outgrew the
  // settings' page at 600, pushing the button past the window's edge, out of sight.
  field_->set_width_chars(6);
  // Hints only advise the input method, so capitals can still arrive; submit() normalises the text
  // itself.
  field_->set_input_hints(Gtk::INPUT_HINT_NO_SPELLCHECK | Gtk::INPUT_HINT_LOWERCASE);
  field_->set_activates_default(false);
  // Runs for set_text() as well as for typing, so emptying the field after a success also asks for
  // a check, on empty text.
  field_->signal_changed().connect(
      [this] { controller_->checkAvailability(field_->get_text().raw()); });
  field_->signal_activate().connect([this] { submit(); });
  row->pack_start(*field_, true, true);
  iconSlot_ = Gtk::make_managed<Gtk::Box>();
  iconSlot_->set_size_request(20, 20);
  iconSlot_->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*iconSlot_, Gtk::PACK_SHRINK);
  button_ = Gtk::make_managed<Surface>();
  button_->set_name("username-submit");
  button_->setPadding(EdgeInsets{16, 8, 16, 8});
  // As tall as the field beside it, its word in the middle.
  auto* change = styledLabel("Alterar", {14, 600, palette::kWhite});
  change->set_valign(Gtk::ALIGN_CENTER);
  change->set_yalign(0.5f);
  button_->box().pack_start(*change, Gtk::PACK_EXPAND_WIDGET);
  // State is read at drawing time, so the colour is only as fresh as the last redraw; refreshForm
  // queues one. A grey button still receives taps, hence the same test in the tap handler.
  button_->setPainter([this](cairo_t* cr, double w, double h) {
    const bool on = controller_->canSubmit(field_->get_text().raw()) && !controller_->saving();
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, on ? kConfigAccent : palette::kDivider);
    cairo_fill(cr);
  });
  button_->setHoverable(true);
  button_->setOnTap([this] {
    if (controller_->canSubmit(field_->get_text().raw()) && !controller_->saving()) submit();
  });
  row->pack_start(*button_, Gtk::PACK_SHRINK);
  busy_ = Gtk::make_managed<ArcSpinner>(18, 2, kConfigAccent);
  busy_->set_valign(Gtk::ALIGN_CENTER);
  // Keeps the show_all() in onChanged from revealing the spinner while nothing is being saved.
  busy_->set_no_show_all(true);
  row->pack_start(*busy_, Gtk::PACK_SHRINK);
  form_->pack_start(*row, Gtk::PACK_SHRINK);
  form_->pack_start(
      *styledLabel("3-20 caracteres · letras, números, pontos e underscores · começa com letra",
                   {11, 400, kConfigGrey, 0, 0, true}),
      Gtk::PACK_SHRINK);
  // Kept across the rows' rebuilds: it holds what the student typed.
  form_->reference();

  // Subscribed before load() starts, so that no notification from the load is missed.
  sub_ = controller_->addListener([this] { onChanged(); });
  // Keeps a parent's show_all() from revealing the section before its data is there; onChanged
  // lifts this once loading is over.
  set_no_show_all(true);
  hide();
  spawn(controller_->load());
}

// The order matters: first a queued rebuild is disarmed, then the listener is dropped, so that
// dispose() cannot call back into a half-destroyed widget.
UsernameSection::~UsernameSection() {
  lifetime_.invalidate();
  sub_.reset();
  controller_->dispose();
  // Ours is the last reference only while the form is out of the card.
  form_->unreference();
}

// Shared by Enter and the button. Text that normalises to nothing, or a save already running,
// makes it a no-op.
void UsernameSection::submit() {
  const std::string name = UsernameController::normalise(field_->get_text().raw());
  if (name.empty() || controller_->saving()) return;
  spawn(controller_->changeUsername(name));
}

void UsernameSection::onChanged() {
  auto& c = *controller_;
  if (c.loading()) return;
  set_no_show_all(false);
  show_all();
  // Holds what the rows depend on, e.g. "110ana|bia|0" for change allowed, revert allowed, not
  // saving. Typing and availability results leave it unchanged, so they refresh the form without
  // rebuilding rows. builtKey_ starts empty and no key is, so the first pass after loading builds
  // them.
  const std::string key = std::to_string(c.canChange()) + std::to_string(c.canRevert()) +
                          std::to_string(c.saving()) + c.username() + "|" +
                          c.previousUsername().value_or("") + "|" +
                          std::to_string(c.daysRemaining());
  if (key != builtKey_) {
    builtKey_ = key;
    // The section may be destroyed before the frame comes; the observer then stops the callback
    // from touching it.
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) rebuildRows();
    });
  }
  refreshForm();
  // The message is copied and cleared before the field is emptied, because set_text() calls the
  // controller again and a nested notification would otherwise show it twice.
  if (auto ok = c.successMessage()) {
    const std::string text = *ok;
    c.clearMessages();
    field_->set_text("");
    AppMessage::success(*this, text);
  } else if (auto bad = c.errorMessage()) {
    const std::string text = *bad;
    c.clearMessages();
    AppMessage::error(*this, text);
  }
}

void UsernameSection::refreshForm() {
  auto& c = *controller_;
  // pack_start() appends, so the former icon has to go first or icons would pile up in the slot.
  for (auto* child : iconSlot_->get_children()) delete child;
  Gtk::Widget* icon = nullptr;
  // A running check wins over an earlier answer. Availability is compared with both true and
  // false, so a result that is neither falls through to the failed-check icon, or to an empty
  // slot.
  if (c.checking())
    icon = Gtk::make_managed<ArcSpinner>(16, 2, kConfigGrey);
  else if (c.availability() == true)
    icon = Gtk::make_managed<GlyphIcon>(kFreeIcon, 18, palette::kSuccess);
  else if (c.availability() == false)
    icon = Gtk::make_managed<GlyphIcon>(kTakenIcon, 18, kConfigDanger);
  else if (c.checkFailed())
    icon = Gtk::make_managed<GlyphIcon>(kUnknownIcon, 18, kConfigGrey);
  if (icon) {
    icon->set_name("username-availability");
    iconSlot_->pack_start(*icon, Gtk::PACK_SHRINK);
    icon->show();
  }
  field_->set_sensitive(!c.saving());
  button_->set_visible(!c.saving());
  busy_->set_visible(c.saving());
  button_->queue_draw();
}

void UsernameSection::rebuildRows() {
  auto& c = *controller_;
  std::vector<Gtk::Widget*> rows;
  ConfigTileRow name;
  name.scale = scale_;
  name.icon = kAtIcon;
  name.title = "Username";
  name.subtitle = "@" + c.username();
  if (!c.canChange()) name.trailing = cooldownBadge(c.daysRemaining());
  rows.push_back(Gtk::make_managed<ConfigTile>(name));
  if (c.canChange()) rows.push_back(form_);
  // Relies on canRevert() being true only when there is a previous username, which is dereferenced
  // below. During a save the row stays but loses its chevron and tap, so a second request cannot
  // start from it.
  if (c.canRevert()) {
    ConfigTileRow revert;
    revert.scale = scale_;
    revert.icon = kUndoIcon;
    revert.title = "Voltar para @" + *c.previousUsername();
    revert.subtitle = "Reversão imediata, sem prazo de espera";
    if (!c.saving()) {
      revert.showChevron = true;
      revert.onTap = [this] { spawn(controller_->revertUsername()); };
    }
    rows.push_back(Gtk::make_managed<ConfigTile>(revert));
  }
  // During a cooldown the form belongs to no row. Taken out of its parent, it lives on the
  // reference from the constructor and keeps its text until changes are allowed again.
  if (!c.canChange())
    if (auto* parent = form_->get_parent()) static_cast<Gtk::Container*>(parent)->remove(*form_);
  section_->setRows(rows);
}

}  // namespace pexaro
