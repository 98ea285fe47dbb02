/*
 * Draws the pill of the current activity and the selector that opens as a sheet or a desktop
 * dialog. ActivitySelectorSheet::show picks between the two, works out one tile height and gives
 * it to a SelectorBody, which remakes its tiles from UserActivityService whenever the catalogue
 * reports a change. Tapping a tile marks it and closes the selector with its key a moment later;
 * the pencil and the add tile close it without a result and open the form on the widget that
 * opened the selector. The closing_ flag makes the first of these choices final.
 */
#include "features/screens/timer/widgets/activity_selector.h"

#include <cmath>

#include <gtkmm.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/notify/change_notifier.h"
#include "core/theme/palette.h"
#include "core/time/clock.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/activity_form_rules.h"
#include "features/screens/timer/widgets/activity_icons.h"
#include "features/screens/timer/widgets/custom_activity_form.h"

namespace pexaro {

namespace activity_selector_detail {

constexpr char32_t kTagGlyph = 0xE17F, kPlusGlyph = 0xE13D, kPencilGlyph = 0xE1F9;
constexpr char32_t kHintGlyph = 0xE211;  // chevrons up and down
const Color kPurple{palette::kBrandPurple}, kGrey{palette::kSecondaryText},
    kMuted{palette::kTertiaryText}, kWhite{palette::kWhite};
constexpr const char* kLimitText = "Limite de 6 atividades atingido.";

Gtk::Label* label(const std::string& s, double size, int weight, Color c, bool ellipsize = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = c;
  st.ellipsize = ellipsize;
  return styledLabel(s, st);
}

// A glyph drawn turned about its centre by a fraction of a full turn.
class TurningGlyph : public GlyphIcon {
 public:
  using GlyphIcon::GlyphIcon;
  // The card calls this on each step of either of its animations, so an unchanged angle returns
  // before it costs a redraw.
  void setTurns(double turns) {
    if (turns == turns_) return;
    turns_ = turns;
    queue_draw();
  }

 protected:
  // Moves the origin to the centre, turns, and moves it back, so the base class can draw as if
  // nothing were turned. A value of 0.25 is a quarter turn, 90 degrees clockwise.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    cr->translate(w / 2, h / 2);
    cr->rotate(turns_ * 2 * M_PI);
    cr->translate(-w / 2, -h / 2);
    return GlyphIcon::on_draw(cr);
  }

 private:
  double turns_ = 0;
};

// A tile of the selector, its height fixed when the selector opens from the grid's column
// width and aspect (the dialogs and sheets size by natural heights).
class AspectSurface : public Surface {
 public:
  // The -1 leaves the width to the homogeneous grid column. The height is a minimum: content that
  // needs more still makes the tile, and with it its row, taller.
  AspectSurface(double height, Gtk::Orientation o, int spacing) : Surface(o, spacing) {
    set_size_request(-1, static_cast<int>(std::round(height)));
  }
};

}  // namespace activity_selector_detail

using namespace activity_selector_detail;

// ---- the pill of the timer screen

ActivityCard::ActivityCard(ActivityItem item, bool enabled, std::function<void()> onTap)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 8),
      item_(std::move(item)),
      enabled_(enabled),
      onTap_(std::move(onTap)) {
  set_name("timer-activity-card");
  set_halign(Gtk::ALIGN_CENTER);
  setPadding({16, 9, 14, 9});
  setShadowClip(16);
  // Has to exist before the two values below, which are built on it. The header declares it ahead
  // of them too, so they are destroyed before it.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 0.0,
                                           curves::easeOutCubic);
  scale_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 1.0,
                                           curves::easeOutCubic);
  auto* icon = Gtk::make_managed<TurningGlyph>(activityIconGlyph(item_.iconName), 18, item_.color);
  icon_ = icon;
  label_ = Gtk::make_managed<Gtk::Label>();
  label_->set_name("timer-activity-label");
  auto* hint = Gtk::make_managed<TurningGlyph>(kHintGlyph, 15, item_.color);
  hint_ = hint;
  box().pack_start(*icon_, false, false);
  box().pack_start(*label_, false, false);
  box().pack_start(*hint_, false, false);
  // Keeps a show_all() on a parent from revealing the hint of a disabled card; restyle() decides
  // whether it shows.
  hint_->set_no_show_all(true);
  // Reads item_, enabled_ and the hover value at draw time, so a change of any of them needs no
  // new painter, just a redraw. From rest to full hover the shadow's opacity goes from 0.18 to
  // 0.32, the border's from 0.35 to 0.60 and its width from 1.5 to 2.
  setPainter([this](cairo_t* cr, double w, double h) {
    const double t = enabled_ ? hover_->value() : 0;
    const Color c = item_.color;
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(h / 2),
                      BoxShadow{c.withOpacity(0.18 + 0.14 * t), 12 + 6 * t, 0, 4, 0});
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, c.withOpacity(0.15));
    cairo_fill(cr);
    const double bw = 1.5 + 0.5 * t;
    // The outline is drawn half a line width inside the edge, so the whole stroke stays within the
    // pill. At a width of 2 it runs from 1 to w - 1, and the radius shrinks with it to keep the
    // ends round.
    canvas::roundedRect(cr, bw / 2, bw / 2, w - bw, h - bw, (h - bw) / 2);
    canvas::setColour(cr, c.withOpacity(0.35 + 0.25 * t));
    cairo_set_line_width(cr, bw);
    cairo_stroke(cr);
  });
  // One handler serves both animated values and sets everything from their current state, so it
  // does not matter which of them moved. At full hover the icon has turned 18 degrees and the hint
  // 90. The casts hold because the constructor makes both glyphs as TurningGlyph.
  auto follow = [this] {
    const double t = enabled_ ? hover_->value() : 0;
    static_cast<TurningGlyph*>(icon_)->setTurns(0.05 * t);
    static_cast<TurningGlyph*>(hint_)->setTurns(0.25 * t);
    hint_->set_opacity(0.7 + 0.3 * t);
    setDrawTransform(scale_->value());
    queue_draw();
  };
  hover_->signalValue().connect(follow);
  scale_->signalValue().connect(follow);
  signalHover().connect([this](bool on) {
    if (!enabled_) return;  // a disabled card ignores the pointer
    hover_->setTarget(on ? 1 : 0);
    // While the card is held down its scale belongs to the press handler, so the pointer moving in
    // or out changes just the turn and the colours. On release that handler looks at hovered() and
    // settles on 1.02 or 1.
    if (!pressed()) scale_->setTarget(on ? 1.02 : 1);
  });
  signalPress().connect([this](bool down) {
    if (!enabled_) return;
    // Pressing shrinks quickly; letting go returns at the hover pace.
    if (down) {
      scale_->jumpTo(scale_->value());
      scale_->setTarget(0.94);
    } else {
      scale_->setTarget(hovered() ? 1.02 : 1);
    }
  });
  restyle();
}

// Defined here because the header merely forward-declares ImplicitValue and WidgetTickerProvider,
// and unique_ptr needs the full types to delete them.
ActivityCard::~ActivityCard() = default;

// Returns early when nothing the card draws has changed, so it can be called repeatedly with the
// same activity without a restyle.
void ActivityCard::setItem(const ActivityItem& item, bool enabled) {
  const bool same = item.key == item_.key && item.label == item_.label &&
                    item.iconName == item_.iconName && item.color == item_.color;
  if (same && enabled == enabled_) return;
  item_ = item;
  enabled_ = enabled;
  restyle();
}

// Brings the children, the cursor and the tap handler into line with item_ and enabled_. The
// constructor and setItem() both end here, so anything new that depends on these two fields
// belongs here as well.
void ActivityCard::restyle() {
  icon_->setCodePoint(activityIconGlyph(item_.iconName));
  icon_->setColour(item_.color);
  hint_->setColour(item_.color);
  LabelStyle st{15, 700, item_.color};
  st.letterSpacing = 0.4;
  label_->set_text(item_.label);
  applyLabelStyle(*label_, st);
  hint_->set_visible(enabled_);
  set_opacity(enabled_ ? 1.0 : 0.5);
  setHoverable(enabled_);
  setCursorName(enabled_ ? "pointer" : "not-allowed");
  if (enabled_) {
    setOnTap(onTap_);
  } else {
    setOnTap(nullptr);
    // Goes to rest at once instead of animating. The hover and press handlers return early on a
    // disabled card, so no later pointer event would bring back a pill that was disabled while
    // enlarged or pressed.
    hover_->jumpTo(0);
    scale_->jumpTo(1);
    setDrawTransform(1);
  }
  queue_draw();
}

// ---- the selector

namespace activity_selector_detail {

// The selector's body: owns its state and follows the catalogue while it is open.
class SelectorBody : public Gtk::Box {
 public:
  // The opener is kept twice: as a lifetime observer, which tells whether it still exists, and as
  // a plain pointer to use once that is known. handOver() needs the pair.
  SelectorBody(Gtk::Widget& context, std::string current, bool dialog, double tileHeight)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
        tileHeight_(tileHeight),
        context_(widgetLifetime(context)),
        contextWidget_(&context),
        selected_(std::move(current)),
        dialog_(dialog) {
    set_name(dialog ? "activity-selector-dialog" : "activity-selector-sheet");
    catalogueSub_ = UserActivityService::instance().addListener([this] { rebuild(); });
    rebuild();
  }
  // Null in the sheet. In the dialog show() sets it after the constructor has already run
  // rebuild() once, which is why rebuild() tests it and show() sets the note's first visibility
  // itself.
  Gtk::Label* footer = nullptr;

  // Discards all children and makes them again from the catalogue, with selected_ deciding which
  // tile is marked. Tiles are destroyed here, so this must not run from inside a handler of one of
  // them.
  void rebuild() {
    // get_children() returns a vector of its own, so the loop can remove and delete widgets while
    // it goes through them.
    for (auto* c : get_children()) remove(*c), delete c;
    auto& service = UserActivityService::instance();
    if (footer) footer->set_visible(!service.canAddMore());
    // The sheet carries its own grabber, title and subtitle; in the dialog the texts come from the
    // DesktopDialogConfig that show() fills.
    if (!dialog_) {
      auto* handle = sheetGrabber(palette::kHandle);
      handle->set_margin_bottom(16);
      pack_start(*handle, false, false);
      auto* title = label("Qual é a sua atividade?", 18, 700, kWhite);
      title->set_halign(Gtk::ALIGN_START);
      pack_start(*title, false, false);
      auto* sub = label("Isso ajuda a organizar seu histórico", 13, 400, kMuted);
      sub->set_halign(Gtk::ALIGN_START);
      sub->set_margin_top(2);
      sub->set_margin_bottom(18);
      pack_start(*sub, false, false);
    }
    const auto grid = dialog_ ? activity_form::kDialogGrid : activity_form::kSheetGrid;
    auto* g = Gtk::make_managed<Gtk::Grid>();
    g->set_name("activity-selector-grid");
    g->set_column_homogeneous(true);
    g->set_column_spacing(dialog_ ? 12 : 10);
    g->set_row_spacing(dialog_ ? 12 : 10);
    int i = 0;
    for (const auto& item : service.activities()) {
      Gtk::Widget* tile = dialog_ ? card(item, tileHeight_) : option(item, tileHeight_);
      // Fills the grid row by row: with three columns the fifth activity (i = 4) lands in column 1
      // of row 1.
      g->attach(*tile, i % grid.columns, i / grid.columns);
      ++i;
    }
    // After the loop i is the number of activities, so this tile takes the next free cell: after
    // six activities in two columns, column 0 of row 3. It is there at the limit too, where
    // onAdd() answers with a warning.
    g->attach(*addTile(tileHeight_), i % grid.columns, i / grid.columns);
    pack_start(*g, false, false);
    show_all();
  }

 private:
  // A tile of the sheet: icon, name and pencil in one row. Whether it is selected is fixed when it
  // is made and copied into the painter, so a new choice shows after the next rebuild().
  Gtk::Widget* option(const ActivityItem& item, double height) {
    const bool selected = item.key == selected_;
    auto* tile = Gtk::make_managed<AspectSurface>(height, Gtk::ORIENTATION_HORIZONTAL, 10);
    tile->set_name("activity-option-" + item.key);
    tile->setPadding({14, 0, 8, 0});
    tile->setShadowClip(12);
    const Color c = item.color;
    tile->setPainter([selected, c](cairo_t* cr, double w, double h) {
      if (selected) {
        canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(14),
                          BoxShadow{c.withOpacity(0.22), 12, 0, 3, 0});
        // The inset of 0.75 is half the border's width. The same path is then painted three times,
        // in this order: the opaque panel colour, a tint of the activity's colour over it, and the
        // border last so that no fill covers it.
        canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 14);
        canvas::setColour(cr, palette::kPanel);
        cairo_fill_preserve(cr);
        canvas::setColour(cr, c.withOpacity(0.18));
        cairo_fill_preserve(cr);
        canvas::setColour(cr, c.withOpacity(0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      } else {
        canvas::borderedRect(cr, w, h, 14, palette::kSurface, palette::kTileBorder);
      }
    });
    auto* icon =
        Gtk::make_managed<GlyphIcon>(activityIconGlyph(item.iconName), 20, selected ? c : kGrey);
    icon->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*icon, false, false);
    auto* name = label(item.label, 14, selected ? 700 : 500, selected ? kWhite : kGrey, true);
    name->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*name, true, true);
    auto* pencil = Gtk::make_managed<Surface>();
    pencil->set_name("activity-edit-" + item.key);
    pencil->setPadding({8, 8, 8, 8});
    pencil->set_valign(Gtk::ALIGN_CENTER);
    auto* pg = Gtk::make_managed<GlyphIcon>(kPencilGlyph, 14,
                                            selected ? c.withOpacity(0.8) : kGrey.withOpacity(0.5));
    pencil->box().pack_start(*pg, false, false);
    // Copies the whole item, since the reference belongs to the loop in rebuild() and the tap
    // comes long after that loop has ended.
    pencil->setOnTap([this, item] { onEdit(item); });
    tile->box().pack_end(*pencil, false, false);
    tile->setOnTap([this, key = item.key] { onTap(key); });
    return tile;
  }

  // A tile of the dialog: icon and pencil at the top, the name at the bottom. Unlike the sheet's
  // tile it also reacts to the pointer, so its painter and hover handler hold the tile itself and
  // ask it for its state.
  Gtk::Widget* card(const ActivityItem& item, double height) {
    const bool selected = item.key == selected_;
    auto* tile = Gtk::make_managed<AspectSurface>(height, Gtk::ORIENTATION_VERTICAL, 0);
    tile->set_name("activity-card-" + item.key);
    tile->setPadding({14, 14, 10, 14});
    tile->setHoverable(true);
    const Color c = item.color;
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    auto* iconTile = Gtk::make_managed<Surface>();
    iconTile->set_size_request(38, 38);
    iconTile->setPainter([c](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      canvas::setColour(cr, c.withOpacity(0.14));
      cairo_fill(cr);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(activityIconGlyph(item.iconName), 19, c);
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    iconTile->box().pack_start(*icon, true, true);
    top->pack_start(*iconTile, false, false);
    auto* edit = Gtk::make_managed<Surface>();
    edit->set_name("activity-edit-" + item.key);
    edit->setPadding({7, 7, 7, 7});
    edit->set_valign(Gtk::ALIGN_START);
    auto* pg = Gtk::make_managed<GlyphIcon>(kPencilGlyph, 14, selected ? c : kGrey);
    edit->box().pack_start(*pg, false, false);
    edit->setHoverable(true);
    edit->setPainter([edit](cairo_t* cr, double w, double h) {
      if (!edit->hovered()) return;
      canvas::roundedRect(cr, 0, 0, w, h, 8);
      canvas::setColour(cr, palette::kWhiteA22);
      cairo_fill(cr);
    });
    edit->setOnTap([this, item] { onEdit(item); });
    OverlayHost::attachTooltip(*edit, "Editar atividade");
    // Shown while the card is hovered or selected; it fades out otherwise.
    auto* fade =
        Gtk::make_managed<AnimatedOpacity>(std::chrono::milliseconds(140), selected ? 1.0 : 0.0);
    fade->add(*edit);
    top->pack_end(*fade, false, false);
    tile->box().pack_start(*top, false, false);
    auto* name = label(item.label, 14.5, selected ? 700 : 500, selected ? kWhite : kGrey, true);
    name->set_halign(Gtk::ALIGN_START);
    name->set_valign(Gtk::ALIGN_END);
    tile->box().pack_end(*name, false, false);
    // Selection wins over hover: a selected card looks the same with the pointer on it. The hover
    // state is read at each draw, so the handler below has to queue one.
    tile->setPainter([tile, selected, c](cairo_t* cr, double w, double h) {
      Color fill = palette::kSurface, border = palette::kTileBorder;
      double bw = 1;
      if (selected) {
        fill = Color::lerp(palette::kPanel, c, 0.16);
        border = c.withOpacity(0.35);
        bw = 1.5;
      } else if (tile->hovered()) {
        fill = palette::kGrey2C;
        border = c.withOpacity(0.45);
      }
      canvas::roundedRect(cr, bw / 2, bw / 2, w - bw, h - bw, 16);
      canvas::setColour(cr, fill);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, border);
      cairo_set_line_width(cr, bw);
      cairo_stroke(cr);
    });
    tile->signalHover().connect([tile, fade, name, selected](bool on) {
      fade->setOpacity(on || selected ? 1.0 : 0.0);
      if (!selected) applyLabelStyle(*name, LabelStyle{14.5, 500, on ? kWhite : kGrey});
      // The style applied on hover says nothing about ellipsizing, so it is set again here to keep
      // long names cut instead of widening the card.
      name->set_ellipsize(Pango::ELLIPSIZE_END);
      tile->queue_draw();
    });
    tile->setOnTap([this, key = item.key] { onTap(key); });
    return tile;
  }

  // The last tile of both layouts, a column in the dialog and a row in the sheet. It stands for no
  // activity, so it has no selected look.
  Gtk::Widget* addTile(double height) {
    auto* tile = Gtk::make_managed<AspectSurface>(
        height, dialog_ ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
    tile->set_name("activity-add");
    tile->setHoverable(true);
    auto* inner = Gtk::make_managed<Gtk::Box>(
        dialog_ ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
    inner->set_halign(Gtk::ALIGN_CENTER);
    inner->set_valign(Gtk::ALIGN_CENTER);
    auto* plus = Gtk::make_managed<GlyphIcon>(kPlusGlyph, dialog_ ? 22 : 18, kPurple);
    plus->set_halign(Gtk::ALIGN_CENTER);
    inner->pack_start(*plus, false, false);
    inner->pack_start(*label(dialog_ ? "Nova atividade" : "Nova", 14, 600, kPurple), false, false);
    tile->box().pack_start(*inner, true, true);
    const bool dialog = dialog_;
    tile->setPainter([tile, dialog](cairo_t* cr, double w, double h) {
      // One-off: a hovered tile.
      const Color fill = tile->hovered() ? Color(0xFF262029) : palette::kGrey1F;
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, dialog ? 16 : 14);
      canvas::setColour(cr, fill);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, kPurple.withOpacity(dialog ? 0.35 : 0.25));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    tile->setOnTap([this] { onAdd(); });
    return tile;
  }

  // Marks the choice first and closes later. closing_ is set at once, so a second tap, or one on a
  // pencil or the add tile, changes nothing during the wait.
  void onTap(const std::string& key) {
    if (closing_) return;
    selected_ = key;
    closing_ = true;
    // Not from inside the tapped tile's own handler: the rebuild replaces it.
    beforeNextFrame([alive = widgetLifetime(*this), this] {
      if (alive) rebuild();
    });
    // The tapped tile shows as chosen for a moment before the selector closes with it.
    Clock::instance().schedule(std::chrono::milliseconds(150),
                               [alive = widgetLifetime(*this), this] {
                                 // The selector may have been dismissed during the wait, and then
                                 // this must not be touched.
                                 if (!alive) return;
                                 // The result is a copy of the key, because closing can take this
                                 // body and selected_ with it.
                                 OverlayHost::closeModalOf(*this, std::string(selected_));
                               });
  }

  // The form opens after the selector has gone, on the screen that opened it.
  void handOver(std::optional<ActivityItem> item) {
    // Copied into locals because the callback below runs after the selector has closed: it must
    // not reach back into this.
    auto context = context_;
    auto* widget = contextWidget_;
    closing_ = true;
    OverlayHost::closeModalOf(*this);
    beforeNextFrame([context, widget, item] {
      // The observer is tested first, since the pointer may only be used while the opener exists.
      // An opener that is gone or no longer on screen gets no form.
      if (!context || !widget->get_mapped()) return;
      CustomActivityFormSheet::show(*widget, item);
    });
  }

  void onEdit(const ActivityItem& item) {
    if (closing_) return;
    handOver(item);
  }

  void onAdd() {
    if (closing_) return;
    auto& service = UserActivityService::instance();
    // At the limit closing_ stays false, so the selector remains open and usable under the
    // warning.
    if (service.totalCount() < UserActivityService::kMaxActivities) {
      handOver(std::nullopt);
      return;
    }
    AppMessageOptions o;
    o.duration = std::chrono::seconds(2);
    AppMessage::warning(*this, kLimitText, o);
  }

  // Worked out once by show() and used again by each rebuild(), so tiles keep their height while
  // the catalogue changes.
  double tileHeight_;
  LifetimeObserver context_;
  Gtk::Widget* contextWidget_;
  std::string selected_;
  bool dialog_;
  bool closing_ = false;
  // Declared last and so destroyed first, before the other members that rebuild() reads.
  Subscription catalogueSub_;
};

}  // namespace activity_selector_detail

PushResult ActivitySelectorSheet::show(Gtk::Widget& context, const std::string& currentKey) {
  const bool dialog = DesktopDialog::applies(context);
  // The tiles' width from the body's width (the dialog's 640 less its insets, the sheet's 560
  // less its padding), their height from the grid's aspect.
  const double windowW = responsiveFor(context).width();
  const auto grid = dialog ? activity_form::kDialogGrid : activity_form::kSheetGrid;
  const double bodyW = dialog ? 640 - 48 : std::min(560.0, windowW) - 40;
  const double gap = dialog ? 12 : 10;
  // The gaps between columns come off before the division. Dialog: (592 - 24) / 3 is about 189.3,
  // and over 1.45 that gives a height of 131. Sheet in a window of 560 or more: (520 - 10) / 2 =
  // 255, and over 2.4 that gives 106.
  const double tileW = (bodyW - gap * (grid.columns - 1)) / grid.columns;
  // The floor of 48 takes over in very narrow windows: at 250 wide a tile is 100 wide and would be
  // just under 42 high.
  auto* body = Gtk::make_managed<SelectorBody>(context, currentKey, dialog,
                                               std::max(48.0, tileW / grid.aspect));
  if (dialog) {
    DesktopDialogConfig config;
    config.icon = kTagGlyph;
    config.accent = kPurple;
    config.title = "Qual é a sua atividade?";
    config.subtitle = "Isso ajuda a organizar seu histórico";
    config.child = body;
    // The same 640 that bodyW starts from above; the tile heights are right only while the two
    // agree.
    config.maxWidth = 640;
    config.scrollable = true;
    // The limit note lives in the footer; shown while no activity can be added.
    auto* note = label(kLimitText, 12.5, 400, kMuted);
    note->set_name("activity-limit-note");
    // Without this a show_all() on the dialog would reveal the note while there is still room for
    // more activities.
    note->set_no_show_all(true);
    note->set_visible(!UserActivityService::instance().canAddMore());
    // From here on rebuild() shows and hides the note as the catalogue changes.
    body->footer = note;
    config.footerLeading = note;
    auto* d = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *d, true);
  }
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sheet->set_name("activity-selector");
  sheet->setPadding({20, 12, 20, 24});
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    // The shape reaches 24 below the sheet, as far as its corner radius, so the lower corners fall
    // outside and just the upper two look round.
    canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
    canvas::setColour(cr, palette::kGrey1C);
    cairo_fill(cr);
  });
  sheet->box().pack_start(*body, false, false);
  sheet->show_all();
  SheetOptions options;
  // Has to match the 560 in bodyW above, or the tiles lose their aspect.
  options.maxWidth = 560;
  return OverlayHost::of(context)->showSheet(*sheet, options);
}

}  // namespace pexaro
