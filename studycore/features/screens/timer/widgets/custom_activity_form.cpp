/*
 * Builds the form that creates or edits an activity, as a sheet or a desktop dialog, and stores
 * the result through UserActivityService. FormBody holds the name, icon and colour being worked
 * on; a control changes one of them and calls refresh(), which brings the preview, tiles, counter,
 * entry style and buttons into line. Saving and removing are coroutines that raise a flag, await
 * the service and check that the form is still there before touching it again. In the dialog the
 * buttons are made after the body, so show() has to call refresh() once more.
 */
#include "features/screens/timer/widgets/custom_activity_form.h"

#include <fmt/format.h>
#include <gtkmm.h>

#include "core/async/task.h"
#include "core/log/log.h"
#include "core/text/utf16.h"
#include "core/theme/palette.h"
#include "core/time/clock.h"
#include "core/utils/app_message.h"
#include "core/utils/unicode_trim.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/activity_form_rules.h"
#include "features/screens/timer/widgets/activity_icons.h"
#include "features/screens/timer/widgets/timer_screen_rules.h"

namespace pexaro {

namespace activity_form_detail {

constexpr char32_t kPlusGlyph = 0xE13D, kPencilGlyph = 0xE1F9, kCheckGlyph = 0xE06C;
constexpr char32_t kDeleteGlyph = 0xE18E;
const Color kGrey{palette::kSecondaryText}, kMuted{palette::kTertiaryText}, kWhite{palette::kWhite},
    kRed{palette::kErrorRed};
constexpr const char* kDialogSubtitle = "Nome, ícone e cor aparecem no cronômetro e no histórico.";

Gtk::Label* label(const std::string& s, double size, int weight, Color c) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = c;
  return styledLabel(s, st);
}

// A square tile: its height follows its width.
class SquareSurface : public Surface {
 protected:
  // Makes GTK settle the width first and then ask for the height that goes with it, which the next
  // method answers. Both overrides are needed for the tile to be square.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  // The content's own height is ignored, and minimum and natural are equal so that layout cannot
  // squeeze the tile: 40 wide asks for 40 high.
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    minimum = natural = width;
  }
};

// The form's content: owns its state; the controls are made once and follow it in place.
class FormBody : public Gtk::Box {
 public:
  // The order matters: build() reads name_, icon_ and colour_ while making the controls, and
  // refresh() uses the widgets build() has made without testing most of them for null.
  FormBody(std::optional<ActivityItem> item, bool dialog)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), item_(std::move(item)), dialog_(dialog) {
    set_name(dialog ? "activity-form-dialog" : "activity-form-sheet");
    // A stored label goes through the same cut as typed text, so name_ starts within the limit
    // that onTyped() then keeps.
    name_ = item_ ? activity_form::fitName(item_->label) : "";
    icon_ = item_ ? item_->iconName : std::string(activity_form::kDefaultIcon);
    colour_ = item_ ? item_->color : Color(activity_form::kDefaultColour);
    css_ = Gtk::CssProvider::create();
    // One step above application priority, so the focus colour of this form wins over an
    // application style sheet. The provider is added to this entry's context alone and leaves
    // other entries as they are.
    entry_.get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    build();
    show_all();
    refresh();
  }

  bool isEdit() const { return item_.has_value(); }
  bool removable() const { return item_ && !item_->isBuiltin; }

  // The dialog's footer buttons, made by the dialog host and kept in step here.
  Surface* cancelButton = nullptr;
  Surface* saveButton = nullptr;
  // The button pointers stay null until their button is made: the sheet has no cancel button, and
  // a new or built-in activity has no remove button. That is why refresh() tests each one.
  Surface* removeButton = nullptr;

  // Besides returning the button it records it in saveButton and saveSpinner_, through which
  // refresh() updates it. A second call would leave the earlier button out of step.
  Surface* makeSaveButton(bool fullWidth) {
    auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    b->set_name("activity-save");
    b->setPadding({22, 12, 22, 12});
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    inner->set_halign(Gtk::ALIGN_CENTER);
    saveSpinner_ = Gtk::make_managed<ArcSpinner>(16, 2, kWhite);
    // The spinner is shown by refresh() while a save runs; without this line the show_all() calls
    // on the form would reveal it at once.
    saveSpinner_->set_no_show_all(true);
    inner->pack_start(*saveSpinner_, false, false);
    inner->pack_start(*label("Salvar", 14.5, 700, kWhite), false, false);
    b->box().pack_start(*inner, true, true);
    b->setHoverable(true);
    // Reads colour_ and busy() at draw time, so the button takes on a newly picked colour with a
    // plain redraw from refresh().
    b->setPainter([this, b](cairo_t* cr, double w, double h) {
      Color fill = busy() ? colour_.withOpacity(0.5) : colour_;
      if (b->hovered() && !busy()) fill = Color::lerp(fill, kWhite, 0.08);
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, fill);
      cairo_fill(cr);
    });
    // The observer is made here, while the form surely exists, and goes into the coroutine, which
    // can then tell after its wait whether the form is still alive.
    b->setOnTap([this] { spawn(save(this, widgetLifetime(*this))); });
    if (!fullWidth) b->set_halign(Gtk::ALIGN_END);
    saveButton = b;
    return b;
  }

  // The sheet asks for the full-width button and the dialog's footer for the compact one. Here
  // that choice does not change the layout; it is stored for refresh(), which shows the bin icon
  // on the compact button alone.
  Surface* makeRemoveButton(bool fullWidth) {
    auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    b->set_name("activity-remove");
    b->setPadding({18, 11, 18, 11});
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    inner->set_halign(Gtk::ALIGN_CENTER);
    removeIcon_ = Gtk::make_managed<GlyphIcon>(kDeleteGlyph, 16, kRed);
    removeIcon_->set_no_show_all(true);
    removeSpinner_ = Gtk::make_managed<ArcSpinner>(16, 2, kRed);
    removeSpinner_->set_no_show_all(true);
    inner->pack_start(*removeIcon_, false, false);
    inner->pack_start(*removeSpinner_, false, false);
    inner->pack_start(*label("Remover atividade", 14, 600, kRed), false, false);
    b->box().pack_start(*inner, true, true);
    b->setHoverable(true);
    b->setPainter([this, b](cairo_t* cr, double w, double h) {
      // While a save or removal runs the border drops to half its strength, from 0.3 to 0.15, and
      // hover no longer tints the button.
      const double a = busy() ? 0.5 : 1.0;
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
      canvas::setColour(cr,
                        b->hovered() && !busy() ? kRed.withOpacity(0.1) : palette::kTransparent);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, kRed.withOpacity(0.3 * a));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    b->setOnTap([this] { spawn(remove(this, widgetLifetime(*this))); });
    removeFullWidth_ = fullWidth;
    removeButton = b;
    return b;
  }

  // Brings the controls into line with the fields and is called after each change to them. It
  // leaves the entry's text alone, so onTyped() can call it without setting off another change
  // signal.
  void refresh() {
    const std::string counter = activity_form::counterText(name_);
    counter_->set_text(counter);
    previewLabel_->set_text(activity_form::previewLabel(name_));
    previewIcon_->setCodePoint(activityIconGlyph(icon_));
    previewIcon_->setColour(colour_);
    preview_->queue_draw();
    for (auto* t : iconTiles_) t->queue_draw();
    // The glyphs are matched to names by position, so buildIcons() must append them in the order
    // of ActivityItem::iconNames().
    for (size_t i = 0; i < iconGlyphs_.size(); ++i)
      iconGlyphs_[i]->setColour(ActivityItem::iconNames()[i] == icon_ ? colour_ : kGrey);
    for (auto* c : colourDots_) c->queue_draw();
    // The mark follows the colour's value, so an activity whose colour is not in the palette opens
    // with no dot checked.
    for (auto& [c, check] : colourChecks_) check->set_visible(c == colour_);
    const std::string hex = colour_.hexRgb();
    // Loaded again each time because the focus border takes the chosen colour. The doubled braces
    // are fmt's way of writing literal ones, and the right padding keeps typed text clear of the
    // counter laid over the entry.
    css_->load_from_data(
        fmt::format("entry {{ padding-right: 52px; }} entry:focus {{ border-color: {}; "
                    "box-shadow: 0 0 0 1px {}; }}",
                    hex, hex));
    if (saveButton) {
      saveButton->setEnabled(!busy());
      saveSpinner_->set_visible(saving_);
      saveButton->queue_draw();
    }
    if (cancelButton) cancelButton->setEnabled(!saving_);
    if (removeButton) {
      removeButton->setEnabled(!busy());
      removeSpinner_->set_visible(deleting_);
      // On the compact button the icon gives way to the spinner; the full-width one shows its text
      // alone until the spinner appears.
      removeIcon_->set_visible(!deleting_ && !removeFullWidth_);
      removeButton->queue_draw();
    }
  }

  // Test hooks: what the user has set.
  const std::string& nameText() const { return name_; }
  const std::string& iconName() const { return icon_; }
  Color colour() const { return colour_; }
  bool saving() const { return saving_; }

 private:
  // One test for both operations, so a save and a removal exclude each other, and icon and colour
  // taps are ignored while either runs.
  bool busy() const { return saving_ || deleting_; }

  Gtk::Widget* caption(const std::string& s) {
    auto* l = label(s, 13, 600, kGrey);
    l->set_halign(Gtk::ALIGN_START);
    l->set_margin_top(16);
    l->set_margin_bottom(8);
    return l;
  }

  Gtk::Widget* buildPreview() {
    preview_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    preview_->set_name("activity-preview");
    preview_->setPadding({18, 10, 20, 10});
    preview_->set_halign(Gtk::ALIGN_CENTER);
    preview_->setShadowClip(16);
    // Paints the opaque panel colour before the tint, so the pill looks the same whatever lies
    // behind it and its own shadow does not show through.
    preview_->setPainter([this](cairo_t* cr, double w, double h) {
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(h / 2),
                        BoxShadow{colour_.withOpacity(0.25), 14, 0, 4, 0});
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
      canvas::setColour(cr, palette::kPanel);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, colour_.withOpacity(0.18));
      cairo_fill_preserve(cr);
      canvas::setColour(cr, colour_.withOpacity(0.4));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    previewIcon_ = Gtk::make_managed<GlyphIcon>(activityIconGlyph(icon_), 20, colour_);
    previewIcon_->set_valign(Gtk::ALIGN_CENTER);
    preview_->box().pack_start(*previewIcon_, false, false);
    LabelStyle st{15, 700, kWhite};
    // Made empty, as refresh() fills it at the end of the constructor.
    previewLabel_ = styledLabel("", st);
    previewLabel_->set_name("activity-preview-label");
    // Whatever was typed shows as plain text.
    previewLabel_->set_use_markup(false);
    preview_->box().pack_start(*previewLabel_, false, false);
    return preview_;
  }

  Gtk::Widget* buildName() {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    box->pack_start(*caption("Nome"), false, false);
    auto* row = Gtk::make_managed<Gtk::Overlay>();
    entry_.set_name("activity-name");
    entry_.set_placeholder_text("Ex: Revisão, Leitura…");
    // Set before the change signal is connected. Otherwise onTyped() would run during build() and
    // call refresh() while counter_ and, in the dialog, the preview widgets are still null.
    entry_.set_text(name_);
    entry_.set_activates_default(false);
    entry_.signal_changed().connect([this] { onTyped(); });
    // Enter takes the same path as the save button, and save() itself turns away a second start.
    entry_.signal_activate().connect([this] { spawn(save(this, widgetLifetime(*this))); });
    row->add(entry_);
    counter_ = label("", 12, 500, kMuted);
    counter_->set_name("activity-name-counter");
    counter_->set_halign(Gtk::ALIGN_END);
    counter_->set_valign(Gtk::ALIGN_CENTER);
    counter_->set_margin_end(12);
    row->add_overlay(*counter_);
    // Lets clicks on the counter through to the entry beneath, so its right end can still be
    // clicked to place the cursor.
    row->set_overlay_pass_through(*counter_, true);
    box->pack_start(*row, false, false);
    return box;
  }

  // Makes one square tile for each known icon name. The loop fills iconTiles_ and iconGlyphs_ side
  // by side; the painter handles the tile's background, while the glyph's colour is set by
  // refresh().
  Gtk::Widget* buildIcons() {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    box->pack_start(*caption("Ícone"), false, false);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_name("activity-icon-grid");
    grid->set_column_homogeneous(true);
    grid->set_column_spacing(8);
    grid->set_row_spacing(8);
    const auto& names = ActivityItem::iconNames();
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string name(names[i]);
      auto* tile = Gtk::make_managed<SquareSurface>();
      tile->set_name("activity-icon-" + name);
      tile->setHoverable(true);
      auto* g = Gtk::make_managed<GlyphIcon>(activityIconGlyph(name), 19, kGrey);
      g->set_halign(Gtk::ALIGN_CENTER);
      g->set_valign(Gtk::ALIGN_CENTER);
      tile->box().pack_start(*g, true, true);
      // The chosen state is worked out at each draw by comparing with icon_, so picking another
      // icon updates both the old and the new tile without either knowing of the other.
      tile->setPainter([this, tile, name](cairo_t* cr, double w, double h) {
        const bool on = name == icon_;
        const double bw = on ? 1.5 : 1;
        canvas::roundedRect(cr, bw / 2, bw / 2, w - bw, h - bw, 10);
        canvas::setColour(cr, on ? Color::lerp(palette::kPanel, colour_, 0.2)
                                 : (tile->hovered() ? palette::kGrey2C : palette::kSurface));
        cairo_fill_preserve(cr);
        canvas::setColour(cr, on ? colour_.withOpacity(0.6) : palette::kTileBorder);
        cairo_set_line_width(cr, bw);
        cairo_stroke(cr);
      });
      tile->setOnTap([this, name] {
        // The tiles are not disabled during a save or removal, so the tap has to be turned away
        // here.
        if (busy()) return;
        icon_ = name;
        refresh();
      });
      OverlayHost::attachTooltip(*tile, name);
      iconTiles_.push_back(tile);
      iconGlyphs_.push_back(g);
      // Eight tiles to a row: the eleventh icon (i = 10) goes to column 2 of row 1.
      grid->attach(*tile, static_cast<int>(i % 8), static_cast<int>(i / 8));
    }
    box->pack_start(*grid, false, false);
    return box;
  }

  // Lays out the palette as round dots that wrap with the width: with 6 to 18 in a line, the 18
  // colours take from one to three lines. The flow box's own selection is off, since the choice
  // lives in colour_.
  Gtk::Widget* buildColours() {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    box->pack_start(*caption("Cor"), false, false);
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_name("activity-colour-row");
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_homogeneous(true);
    flow->set_column_spacing(10);
    flow->set_row_spacing(10);
    flow->set_min_children_per_line(6);
    flow->set_max_children_per_line(18);
    flow->set_activate_on_single_click(false);
    for (uint32_t argb : activity_form::kPalette) {
      const Color c(argb);
      auto* dot = Gtk::make_managed<Surface>();
      // Drops the leading "#" from the hex text, so the widget name holds the digits alone.
      dot->set_name("activity-colour-" + c.hexRgb().substr(1));
      dot->set_size_request(34, 34);
      dot->setShadowClip(10);
      auto* check = Gtk::make_managed<GlyphIcon>(kCheckGlyph, 16, kWhite);
      check->set_halign(Gtk::ALIGN_CENTER);
      check->set_valign(Gtk::ALIGN_CENTER);
      // refresh() shows the mark of the matching colour; a show_all() would otherwise reveal the
      // marks on all the dots.
      check->set_no_show_all(true);
      dot->box().pack_start(*check, true, true);
      colourChecks_.push_back({c, check});
      dot->setPainter([this, c](cairo_t* cr, double w, double h) {
        const bool on = c == colour_;
        // The flow box may give a dot more width than height, so the circle goes by the shorter
        // side and is centred: a cell of 50 by 34 gives r = 17.
        const double r = std::min(w, h) / 2;
        if (on) {
          canvas::boxShadow(cr, w / 2 - r, h / 2 - r, 2 * r, 2 * r, canvas::Radii::all(r),
                            BoxShadow{c.withOpacity(0.45), 10, 0, 0, 0});
        }
        cairo_arc(cr, w / 2, h / 2, r - 1, 0, 2 * M_PI);
        canvas::setColour(cr, c);
        cairo_fill(cr);
        if (on) {
          // The ring straddles the edge of the disc. With r = 17 the disc ends at 16 and the ring
          // covers 14.25 to 16.75, so it still fits inside the cell.
          cairo_arc(cr, w / 2, h / 2, r - 1.5, 0, 2 * M_PI);
          canvas::setColour(cr, kWhite);
          cairo_set_line_width(cr, 2.5);
          cairo_stroke(cr);
        }
      });
      dot->setOnTap([this, c] {
        if (busy()) return;
        colour_ = c;
        refresh();
      });
      colourDots_.push_back(dot);
      flow->add(*dot);
    }
    box->pack_start(*flow, false, false);
    return box;
  }

  // The sheet is one column with its own heading and buttons and returns early. The dialog gets
  // the controls beside a preview panel and no buttons here, because show() puts those in the
  // dialog's footer.
  void build() {
    if (!dialog_) {
      auto* handle = sheetGrabber(palette::kHandle);
      handle->set_margin_bottom(14);
      pack_start(*handle, false, false);
      auto* title = label(isEdit() ? "Editar atividade" : "Nova atividade", 18, 700, kWhite);
      title->set_halign(Gtk::ALIGN_START);
      title->set_margin_bottom(16);
      pack_start(*title, false, false);
      pack_start(*buildPreview(), false, false);
      pack_start(*buildName(), false, false);
      pack_start(*buildIcons(), false, false);
      pack_start(*buildColours(), false, false);
      auto* save = makeSaveButton(true);
      save->set_margin_top(22);
      pack_start(*save, false, false);
      if (removable()) {
        auto* rm = makeRemoveButton(true);
        rm->set_margin_top(10);
        pack_start(*rm, false, false);
      }
      return;
    }
    auto* row = Gtk::make_managed<Gtk::Grid>();
    row->set_column_homogeneous(true);
    row->set_column_spacing(24);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    left->pack_start(*buildName(), false, false);
    left->pack_start(*buildIcons(), false, false);
    left->pack_start(*buildColours(), false, false);
    auto* right = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    right->set_name("activity-preview-panel");
    right->set_size_request(-1, 260);
    right->set_valign(Gtk::ALIGN_START);
    right->set_margin_top(16);
    right->setPadding({16, 14, 16, 16});
    right->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 16, palette::kGrey1C, palette::kRaisedSurface);
    });
    auto* cap = label("PRÉVIA", 11.5, 700, kMuted);
    cap->set_halign(Gtk::ALIGN_START);
    right->box().pack_start(*cap, false, false);
    auto* centre = buildPreview();
    centre->set_valign(Gtk::ALIGN_CENTER);
    right->box().pack_start(*centre, true, true);
    // The controls span three equal columns and the preview two, which splits the width at about 3
    // to 2.
    row->attach(*left, 0, 0, 3, 1);
    row->attach(*right, 3, 0, 2, 1);
    pack_start(*row, false, false);
  }

  // Runs on each change of the entry and decides what the text becomes, writing it back only where
  // it differs, so that ordinary typing leaves the cursor where it is.
  void onTyped() {
    if (typing_) return;
    const std::string raw = entry_.get_text();
    // No length limit is passed here, just the character rules, because what happens to text that
    // is too long depends on the name before the change.
    const std::string cleaned = timer_ui::cleanTyped(raw, std::string::npos, false);
    std::string next = cleaned;
    if (utf16Length(cleaned) > activity_form::kMaxNameLength) {
      // At the limit a keystroke is refused; a paste into a shorter name is cut to fit.
      next = utf16Length(name_) >= activity_form::kMaxNameLength ? name_
                                                                 : activity_form::fitName(cleaned);
    }
    if (next != raw) {
      // set_text() emits the change signal again from within this handler; the flag makes those
      // nested calls return at once.
      typing_ = true;
      entry_.set_text(next);
      // Writing the text back loses the cursor's place, and -1 puts it after the last character.
      entry_.set_position(-1);
      typing_ = false;
    }
    name_ = next;
    refresh();
  }

  // Joins the keys of the listed activities with those of the stored rows, since a new key must
  // not meet either; a key found in both counts once.
  std::set<std::string> takenKeys() const {
    std::set<std::string> keys;
    auto& service = UserActivityService::instance();
    for (const auto& a : service.activities()) keys.insert(a.key);
    for (const auto& a : service.storedRows()) keys.insert(a.key);
    return keys;
  }

  // Static, with the form passed in by pointer: the coroutine outlives the tap that started it,
  // and after the wait self may be used only once alive has been tested.
  static Task<void> save(FormBody* self, LifetimeObserver alive) {
    if (self->busy()) co_return;
    const std::string trimmed = trimUnicode(self->name_);
    // A name of nothing but spaces ends here too, before saving_ is set, so the form stays usable.
    if (trimmed.empty()) {
      AppMessage::error(*self, "Dê um nome para a atividade");
      co_return;
    }
    self->saving_ = true;
    self->refresh();
    ActivityItem item;
    // An edit keeps its key. A new activity gets one from its name and the clock: "Leitura" at a
    // time ending in 0042 becomes "leitura_0042", or "leitura_0043" if that is taken.
    item.key = self->item_ ? self->item_->key
                           : activity_form::newActivityKey(trimmed, Clock::instance().nowMs(),
                                                           self->takenKeys());
    item.label = trimmed;
    item.iconName = self->icon_;
    item.color = self->colour_;
    item.isBuiltin = self->item_ ? self->item_->isBuiltin : false;
    // Stays empty both when the service returns nothing and when it throws, so the two cases end
    // in the same message below.
    std::optional<ActivityItem> stored;
    try {
      stored = co_await UserActivityService::instance().upsert(item);
    } catch (const std::exception& e) {
      debugLog("activity form save: {}", e.what());
    }
    // The form can be closed while the service works. The observer is tested first because
    // get_mapped() needs a live object; a form that exists but is off screen stops here too, so no
    // message appears and no other window is closed.
    if (!alive || !self->get_mapped()) co_return;
    // Cleared before the outcome is looked at, so after a failure the buttons work again and what
    // the user entered is still there.
    self->saving_ = false;
    self->refresh();
    if (stored) {
      OverlayHost::closeModalOf(*self);
      co_return;
    }
    AppMessage::error(*self, "Erro ao salvar. Tente novamente.");
  }

  // Follows the same steps as save(). Inside FormBody its name hides Gtk::Container::remove, so
  // removing a child widget here would need the qualified name.
  static Task<void> remove(FormBody* self, LifetimeObserver alive) {
    // removable() also covers item_ being present, which the use of item_->key below relies on.
    if (self->busy() || !self->removable()) co_return;
    self->deleting_ = true;
    self->refresh();
    bool ok = false;
    try {
      ok = co_await UserActivityService::instance().remove(self->item_->key);
    } catch (const std::exception& e) {
      debugLog("activity form remove: {}", e.what());
    }
    if (!alive || !self->get_mapped()) co_return;
    self->deleting_ = false;
    self->refresh();
    if (ok) {
      OverlayHost::closeModalOf(*self);
      co_return;
    }
    AppMessage::error(*self, "Erro ao remover. Tente novamente.");
  }

  // Empty for a new activity. It keeps the activity as it was passed in; edits go to name_, icon_
  // and colour_ and come together again in save().
  std::optional<ActivityItem> item_;
  bool dialog_;
  std::string name_;
  std::string icon_;
  Color colour_;
  bool saving_ = false, deleting_ = false, typing_ = false, removeFullWidth_ = false;
  Glib::RefPtr<Gtk::CssProvider> css_;
  Gtk::Entry entry_;
  Gtk::Label* counter_ = nullptr;
  Surface* preview_ = nullptr;
  GlyphIcon* previewIcon_ = nullptr;
  Gtk::Label* previewLabel_ = nullptr;
  std::vector<Surface*> iconTiles_;
  std::vector<GlyphIcon*> iconGlyphs_;
  std::vector<Surface*> colourDots_;
  std::vector<std::pair<Color, GlyphIcon*>> colourChecks_;
  ArcSpinner* saveSpinner_ = nullptr;
  ArcSpinner* removeSpinner_ = nullptr;
  GlyphIcon* removeIcon_ = nullptr;
};

}  // namespace activity_form_detail

// Makes the body first, then wraps it in the dialog or the sheet. An item means editing and none
// means creating, which decides the title, the icon and whether there can be a remove button.
PushResult CustomActivityFormSheet::show(Gtk::Widget& context, std::optional<ActivityItem> item) {
  namespace d = activity_form_detail;
  const bool dialog = DesktopDialog::applies(context);
  const bool edit = item.has_value();
  auto* body = Gtk::make_managed<d::FormBody>(item, dialog);
  if (dialog) {
    DesktopDialogConfig config;
    config.icon = edit ? d::kPencilGlyph : d::kPlusGlyph;
    config.accent = item ? item->color : Color(activity_form::kDefaultColour);
    config.title = edit ? "Editar atividade" : "Nova atividade";
    config.subtitle = d::kDialogSubtitle;
    config.child = body;
    config.maxWidth = 820;
    auto* cancel =
        kitButton("Cancelar", KitButtonKind::text, [body] { OverlayHost::closeModalOf(*body); });
    cancel->set_name("activity-cancel");
    body->cancelButton = cancel;
    config.actions = {cancel, body->makeSaveButton(false)};
    if (body->removable()) config.footerLeading = body->makeRemoveButton(false);
    cancel->show_all();
    body->saveButton->show_all();
    if (body->removeButton) body->removeButton->show_all();
    // The constructor's refresh() ran before these buttons existed. This one sets their state and
    // also reveals the bin icon, which show_all() skips.
    body->refresh();
    auto* dlg = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *dlg, true);
  }
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sheet->set_name("activity-form");
  sheet->setPadding({20, 12, 20, 24});
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
    canvas::setColour(cr, palette::kGrey1C);
    cairo_fill(cr);
  });
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_propagate_natural_height(true);
  scroll->add(*body);
  sheet->box().pack_start(*scroll, true, true);
  sheet->show_all();
  body->refresh();
  // The scroller asks for what the form needs at the sheet's width, within the sheet's cap.
  const int windowW = static_cast<int>(responsiveFor(context).width());
  // The 40 is the sheet's side padding, 20 on each side, so a window of 560 or more leaves the
  // form 520.
  const int contentW = std::min(560, windowW) - 40;
  int minH = 0, natH = 0;
  // The height has to be asked for at this exact width: the square icon tiles grow with it and the
  // colour dots wrap by it.
  body->get_preferred_height_for_width(contentW, minH, natH);
  const int windowH = context.get_toplevel() ? context.get_toplevel()->get_allocated_height() : 0;
  // Takes the form's natural height up to a limit from the window, and beyond that the form
  // scrolls. At a window height of 800 the limit is 704 - 36 = 668, so a form of 900 gets 668 and
  // one of 500 keeps 500. The floor of 200 covers low windows and a height of 0 when there is no
  // toplevel.
  scroll->set_min_content_height(
      std::min(natH, std::max(200, static_cast<int>(0.88 * windowH) - 36)));
  SheetOptions options;
  // The same 560 as in contentW above; if they differ, the height is measured for the wrong width.
  options.maxWidth = 560;
  return OverlayHost::of(context)->showSheet(*sheet, options);
}

}  // namespace pexaro
