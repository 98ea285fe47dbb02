/*
 * Builds the pickers of the avatar editor: a bar of tab pills and, for the chosen tab, a page of
 * thumbnail grids, colour swatches and shape cards. The choices live in AvatarEditorController;
 * taps write to it, and closures read it back to decide what looks selected. After a change,
 * updateSelection runs those closures again, while showTab rebuilds the page only when its key of
 * tab, style and thumbnail base differs. Grids keep recipes for tiles instead of fixed tiles, so a
 * new width can lay them out again in other columns.
 */
#include "features/user/avatar/avatar_option_tabs.h"

#include <atkmm/object.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/theme/app_theme.h"
#include "core/user/avatar_builder.h"
#include "core/user/avatar_svg_view.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/avatar/avatar_editor_controller.h"

namespace pexaro {

using namespace avatar_editor;

namespace {

constexpr Color kTabAccent{palette::kBrandPurple};
constexpr Color kTileGround{palette::kGrey20};
constexpr Color kTileBorder{palette::kTileBorder};
// Shared by the tile frame and the swatch ring, so both kinds of selection fade at the same pace.
constexpr auto kSelectAnim = std::chrono::milliseconds(140);

void drawCheck(cairo_t* cr, double cx, double cy, double size, Color colour) {
  cairo_save(cr);
  canvas::setColour(cr, colour);
  cairo_set_line_width(cr, std::max(1.5, size * 0.16));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, cx - size * 0.4, cy);
  cairo_line_to(cr, cx - size * 0.12, cy + size * 0.28);
  cairo_line_to(cr, cx + size * 0.42, cy - size * 0.3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Three quarters of a circle, from the top clockwise to the left side. It is a still mark: nothing
// here turns it.
void drawSpinnerMark(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_set_line_width(cr, 2);
  canvas::setColour(cr, kTabAccent.withOpacity(0.6));
  cairo_arc(cr, cx, cy, r, -M_PI / 2, M_PI);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// One thumbnail: the avatar zoomed on its part, the caption under it.
class OptionTile : public Surface {
 public:
  // The selected closure is already called in here, so whatever it captures must be ready before
  // the tile is made. The frame starts at its end value, not at 0, so a selected tile made again
  // by a new layout shows up selected without replaying the animation.
  OptionTile(std::string caption, bool none, double zoom, double fx, double fy,
             std::function<bool()> selected, std::function<void()> onTap)
      : Surface(Gtk::ORIENTATION_VERTICAL, 4),
        caption_(std::move(caption)),
        none_(none),
        zoom_(zoom),
        fx_(fx),
        fy_(fy),
        selected_(std::move(selected)) {
    set_name("avatar-option-tile");
    box().pack_start(canvas_, Gtk::PACK_SHRINK);
    label_.set_ellipsize(Pango::ELLIPSIZE_END);
    // Together with the ellipsis this keeps a long caption from widening the tile; the real width
    // comes from setSide.
    label_.set_max_width_chars(1);
    label_.set_xalign(0.5);
    box().pack_start(label_, Gtk::PACK_SHRINK);
    setOnTap(std::move(onTap));
    canvas_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      paint(cr->cobj());
      return true;
    });
    loader_.keepPrevious = true;
    loader_.onChanged = [this] { canvas_.queue_draw(); };
    // A failed load takes away the waiting mark in paint, leaving the plain ground, until
    // setAddress is called again.
    loader_.onError = [this] {
      failed_ = true;
      canvas_.queue_draw();
    };
    ticks_ = tickerProviderFor(*this);
    on_ = selected_();
    frame_ = std::make_unique<ImplicitValue>(*ticks_, kSelectAnim, on_ ? 1.0 : 0.0);
    frame_->signalValue().connect([this] { canvas_.queue_draw(); });
    OverlayHost::attachTooltip(*this, caption_, std::chrono::milliseconds(500));
    get_accessible()->set_name(caption_);
    get_accessible()->set_role(Atk::ROLE_TOGGLE_BUTTON);
    updateLabel();
  }

  void setSide(int side) {
    side_ = side;
    canvas_.set_size_request(side, side);
    label_.set_size_request(side, -1);
  }
  void setAddress(const std::string& address) {
    // Cleared before the load starts, so that an error reported during setAddress itself would not
    // be wiped.
    failed_ = false;
    loader_.setAddress(address);
  }
  bool hasPicture() const { return loader_.picture() != nullptr; }
  // Runs on each tile after a change, so it returns early when nothing differs; only the tile that
  // lost the selection and the one that gained it animate and restyle their label.
  void refreshSelection() {
    bool on = selected_();
    if (on == on_) return;
    on_ = on;
    frame_->setTarget(on ? 1.0 : 0.0);
    updateLabel();
  }

 private:
  void updateLabel() {
    applyLabelStyle(label_, {11, on_ ? 700 : 500, on_ ? palette::kWhite : palette::kSecondaryText,
                             0, 0, false, true, 0.5});
    label_.set_text(caption_);
    auto acc = get_accessible();
    acc->set_description(on_ ? "selecionado" : "");
  }

  // Layers from back to front: ground, picture or waiting mark, the shade and sign of a "none"
  // tile, the frame, the badge. The rounded clip holds only for the ground, picture and shade; it
  // is lifted before the frame so the stroke keeps its full width at the corners.
  void paint(cairo_t* cr) {
    const double s = side_;
    const double t = frame_->value();
    const double radius = 14;
    cairo_save(cr);
    canvas::roundedRect(cr, 0, 0, s, s, radius);
    cairo_clip(cr);
    canvas::setColour(cr, kTileGround);
    cairo_paint(cr);
    if (const auto& p = loader_.picture()) {
      // The picture is drawn larger than the tile and shifted so that the point at (1 + focus) / 2
      // of its size falls on the tile's centre. With s = 100, zoom 2 and fx = 0.5, big is 200 and
      // x0 is 50 - 100 * 1.5 = -100, so the point 150 px into the picture, 75% across, sits at 50.
      // A focus of 0 centres the picture.
      const double big = s * zoom_;
      const double x0 = s / 2 - big / 2 * (1 + fx_), y0 = s / 2 - big / 2 * (1 + fy_);
      p->paint(cr, x0, y0, big);
    } else if (!failed_) {
      drawSpinnerMark(cr, s / 2, s / 2, s * 0.12);
    }
    if (none_) {
      canvas::setColour(cr, palette::kBlack.withOpacity(0.55));
      cairo_paint(cr);
    }
    cairo_restore(cr);
    if (none_) {
      // A "none" sign: a ring crossed by a bar.
      const double r = s * 0.16;
      cairo_save(cr);
      canvas::setColour(cr, palette::kWhite.withOpacity(0.85));
      cairo_set_line_width(cr, std::max(2.0, s * 0.035));
      cairo_arc(cr, s / 2, s / 2, r, 0, 2 * M_PI);
      cairo_stroke(cr);
      cairo_move_to(cr, s / 2 - r * 0.7, s / 2 + r * 0.7);
      cairo_line_to(cr, s / 2 + r * 0.7, s / 2 - r * 0.7);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    // Frame: grey at rest, the accent with a glow when selected.
    cairo_save(cr);
    // The glow goes under the frame line. Its strength follows t, so it fades in with the frame
    // colour and with the line width, which grows from 1 to 2.5.
    if (t > 0) {
      canvas::setColour(cr, kTabAccent.withOpacity(0.35 * t));
      cairo_set_line_width(cr, 6);
      canvas::roundedRect(cr, 1.5, 1.5, s - 3, s - 3, radius);
      cairo_stroke(cr);
    }
    canvas::setColour(cr, Color::lerp(kTileBorder, kTabAccent, t));
    cairo_set_line_width(cr, 1 + 1.5 * t);
    canvas::roundedRect(cr, 1, 1, s - 2, s - 2, radius - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (t > 0.01) {
      // The badge keeps 5 px from the top and right edges: on a 64 px tile its centre is at (50,
      // 14). Disc and check share the opacity t, so they fade together.
      const double r = 9, cx = s - r - 5, cy = r + 5;
      cairo_save(cr);
      cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
      canvas::setColour(cr, kTabAccent.withOpacity(t));
      cairo_fill(cr);
      drawCheck(cr, cx, cy, r * 1.1, palette::kWhite.withOpacity(t));
      cairo_restore(cr);
    }
  }

  std::string caption_;
  bool none_;
  double zoom_, fx_, fy_;
  std::function<bool()> selected_;
  Gtk::DrawingArea canvas_;
  Gtk::Label label_;
  AvatarSvgLoader loader_;
  // Only a starting value: ThumbGrid::layout calls setSide on each tile right after making it.
  int side_ = 64;
  bool on_ = false, failed_ = false;
  // Declared before frame_, which is built on *ticks_. Members are destroyed in reverse order, so
  // the animated value goes before the provider it uses; ColourSwatch keeps the same order.
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> frame_;
};

// Round swatches that wrap to new lines.
class ColourSwatch : public Surface {
 public:
  // The hex comes without the leading "#", which is added only for the tooltip and the accessible
  // name. As in OptionTile, the closure is called here and the ring starts at its end value.
  ColourSwatch(std::string hex, double size, std::function<bool()> selected,
               std::function<void()> onTap)
      : hex_(std::move(hex)), size_(size), selected_(std::move(selected)) {
    set_name("avatar-colour-swatch");
    area_.set_size_request(static_cast<int>(size_), static_cast<int>(size_));
    box().pack_start(area_, Gtk::PACK_SHRINK);
    setOnTap(std::move(onTap));
    area_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      paint(cr->cobj());
      return true;
    });
    ticks_ = tickerProviderFor(*this);
    on_ = selected_();
    ring_ = std::make_unique<ImplicitValue>(*ticks_, kSelectAnim, on_ ? 1.0 : 0.0);
    ring_->signalValue().connect([this] { area_.queue_draw(); });
    set_tooltip_text("#" + hex_);
    get_accessible()->set_name("Cor #" + hex_);
    get_accessible()->set_role(Atk::ROLE_TOGGLE_BUTTON);
  }
  void refreshSelection() {
    bool on = selected_();
    if (on == on_) return;
    on_ = on;
    ring_->setTarget(on ? 1.0 : 0.0);
    get_accessible()->set_description(on ? "selecionada" : "");
  }

 private:
  void paint(cairo_t* cr) {
    const double s = size_, t = ring_->value(), c = s / 2;
    auto argb = hexColor(hex_);
    // A text that hexColor can't read still gives a visible grey disc.
    Color fill = argb ? Color(*argb) : palette::kTertiaryText;
    // The disc shrinks as the ring thickens. For a 40 px swatch its radius goes from 19 to 17,
    // while the ring goes from 19 to 20 at rest to 16.5 to 19.5 when selected, so the two always
    // meet or overlap and no gap shows between them.
    cairo_arc(cr, c, c, c - 1 - 2 * t, 0, 2 * M_PI);
    canvas::setColour(cr, fill);
    cairo_fill(cr);
    // Thin grey ring at rest, a thick white one when selected.
    cairo_set_line_width(cr, 1 + 2 * t);
    canvas::setColour(cr, Color::lerp(palette::kGrey5A, palette::kWhite, t));
    cairo_arc(cr, c, c, c - 0.5 - 1.5 * t, 0, 2 * M_PI);
    cairo_stroke(cr);
    if (t > 0.01) drawCheck(cr, c, c, s * 0.4, Color(checkMarkColour(hex_)).withOpacity(t));
  }
  std::string hex_;
  double size_;
  std::function<bool()> selected_;
  Gtk::DrawingArea area_;
  bool on_ = false;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> ring_;
};

// Adds one updater per swatch to the caller's list. The updaters hold bare pointers to swatches
// owned by the returned row, so the list must be emptied whenever the row is deleted, as rebuild
// does.
Gtk::FlowBox* colourRow(const std::vector<std::string>& colours, double size,
                        std::function<std::optional<std::string>()> selectedColour,
                        std::function<void(const std::string&)> pick,
                        std::vector<std::function<void()>>& updaters) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_name("avatar-colour-row");
  // The box's own selection is off, because the selected look comes from the controller through
  // each swatch.
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_homogeneous(false);
  flow->set_column_spacing(10);
  flow->set_row_spacing(10);
  flow->set_min_children_per_line(1);
  // Raises GTK's default limit of 7 per line, so that in wide windows the width decides where the
  // swatches wrap.
  flow->set_max_children_per_line(30);
  flow->set_hexpand(true);
  for (const auto& hex : colours) {
    // The closures copy hex, since they run long after this call and must not depend on the list
    // passed in.
    auto* swatch = Gtk::make_managed<ColourSwatch>(
        hex, size, [selectedColour, hex] { return sameColour(hex, selectedColour()); },
        [pick, hex] { pick(hex); });
    flow->add(*swatch);
    updaters.push_back([swatch] { swatch->refreshSelection(); });
  }
  return flow;
}

}  // namespace

// Tiles flowing left to right in rows; a new layout makes the tiles again (their pictures come
// from memory by then).
class ThumbGrid : public Gtk::Box {
 public:
  using Maker = std::function<OptionTile*()>;
  ThumbGrid() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, kGridRowGap) { set_name("avatar-thumb-grid"); }
  // Only stores the recipe; no tile exists until layout runs. Add all the tiles before the first
  // layout, because a later call with the same columns and side returns early and would not show a
  // new one.
  void addTile(Maker maker) { makers_.push_back(std::move(maker)); }
  void layout(int width) {
    GridLayout g = gridLayout(width);
    // Most window resizes change neither the columns nor the tile side, and then the tiles stay as
    // they are.
    if (laidOut_ && g.columns == layout_.columns && g.side == layout_.side) return;
    laidOut_ = true;
    layout_ = g;
    // A row owns its tiles, so deleting it frees them too. Until tiles_ is cleared below it points
    // at freed widgets, so nothing in between may read it.
    for (auto* row : rows_) {
      remove(*row);
      delete row;
    }
    rows_.clear();
    tiles_.clear();
    Gtk::Box* row = nullptr;
    for (std::size_t i = 0; i < makers_.size(); ++i) {
      // Starts a row at each multiple of the column count: 7 tiles in 3 columns open rows at 0, 3
      // and 6, the last with a single tile. The column count must be at least 1, or this divides
      // by zero.
      if (i % static_cast<std::size_t>(g.columns) == 0) {
        row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, kGridGap);
        rows_.push_back(row);
        pack_start(*row, Gtk::PACK_SHRINK);
      }
      OptionTile* tile = makers_[i]();
      tile->setSide(g.side);
      row->pack_start(*tile, Gtk::PACK_SHRINK);
      tiles_.push_back(tile);
    }
    show_all();
  }
  const std::vector<OptionTile*>& tiles() const { return tiles_; }

 private:
  std::vector<Maker> makers_;
  std::vector<OptionTile*> tiles_;
  std::vector<Gtk::Box*> rows_;
  GridLayout layout_;
  bool laidOut_ = false;
};

Gtk::Widget* avatarEyebrow(const std::string& text) {
  // Upper-cased as Unicode text, because a byte-wise conversion would miss accented letters such
  // as the "ç" in Portuguese titles.
  std::string upper = Glib::ustring(text).uppercase();
  auto* l = styledLabel(upper, {11, 700, palette::kTertiaryText, 1.6});
  l->set_halign(Gtk::ALIGN_START);
  return l;
}

// A tap only reports the tab through onSelect; the pill changes its look when the owner calls
// setSelected. The casts from i rely on the Tab values running from 0 to kTabCount - 1 in display
// order.
AvatarOptionsTabBar::AvatarOptionsTabBar(std::function<void(Tab)> onSelect) {
  set_name("avatar-options-tab-bar");
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  set_propagate_natural_height(true);
  row_.set_halign(Gtk::ALIGN_START);
  row_.set_margin_start(16);
  row_.set_margin_end(16);
  row_.set_margin_top(10);
  row_.set_margin_bottom(10);
  for (int i = 0; i < kTabCount; ++i) {
    const Tab tab = static_cast<Tab>(i);
    auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    s->set_name(std::string("avatar-tab-") + tabLabel(tab));
    s->setPadding(EdgeInsets::symmetric(16, 9));
    s->box().pack_start(*Gtk::make_managed<GlyphIcon>(tabIcon(tab), 16, palette::kSecondaryText),
                        Gtk::PACK_SHRINK);
    s->box().pack_start(*styledLabel(tabLabel(tab), {13, 600, palette::kSecondaryText}),
                        Gtk::PACK_SHRINK);
    s->setHoverable(true);
    s->setOnTap([onSelect, tab] { onSelect(tab); });
    s->get_accessible()->set_name(tabLabel(tab));
    row_.pack_start(*s, Gtk::PACK_SHRINK);
    tabs_.push_back(s);
  }
  add(row_);
  // Must come after the loop, since setSelected indexes all kTabCount pills.
  setSelected(Tab::face);
}

void AvatarOptionsTabBar::setSelected(Tab tab) {
  selected_ = tab;
  for (int i = 0; i < kTabCount; ++i) {
    Surface* s = tabs_[static_cast<std::size_t>(i)];
    const bool on = static_cast<Tab>(i) == tab;
    // The painter holds its own copy of on, so each selection change needs a new painter. Hover is
    // read while painting instead, so it needs none.
    s->setPainter([on, s](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(
          cr, on ? kTabAccent : (s->hovered() ? palette::kRaisedSurface : palette::kSurface));
      cairo_fill(cr);
    });
    auto children = s->box().get_children();
    // Relies on the order in which the constructor packed the pill: icon first, label second. Any
    // extra child would leave both with their old colours.
    if (children.size() == 2) {
      if (auto* icon = dynamic_cast<GlyphIcon*>(children[0]))
        icon->setColour(on ? palette::kWhite : palette::kSecondaryText);
      if (auto* label = dynamic_cast<Gtk::Label*>(children[1]))
        applyLabelStyle(*label,
                        {13, on ? 700 : 600, on ? palette::kWhite : palette::kSecondaryText});
    }
    s->queue_draw();
  }
}

// The page stays empty until showTab is called. It keeps a reference to the controller, and so do
// its closures through a pointer, so the controller must outlive the page.
AvatarTabPage::AvatarTabPage(AvatarEditorController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 26), controller_(controller) {
  set_name("avatar-tab-page");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(8);
  set_margin_bottom(32);
}

AvatarTabPage::~AvatarTabPage() = default;

// Counts only grid tiles, so it is 0 on the background tab, which has swatches and cards but no
// grid.
int AvatarTabPage::tileCount() const {
  int n = 0;
  for (auto* g : grids_) n += static_cast<int>(g->tiles().size());
  return n;
}

int AvatarTabPage::tilesWithPicture() const {
  int n = 0;
  for (auto* g : grids_)
    for (auto* t : g->tiles()) n += t->hasPicture() ? 1 : 0;
  return n;
}

// The thumbnail base is part of the key because each tile's address is worked out once, when the
// page is built; with another base the old addresses would show the wrong avatar. If only the
// selection moved, the key matches and the widgets stay.
void AvatarTabPage::showTab(Tab tab) {
  const std::string key = std::to_string(static_cast<int>(tab)) + "|" + controller_.currentStyle() +
                          "|" + controller_.thumbBase().dump();
  if (key == builtKey_) {
    updateSelection();
    return;
  }
  tab_ = tab;
  builtKey_ = key;
  rebuild();
}

// Swatches and shape cards live as long as the page content, so stored updaters can point at them.
// Tiles are replaced by every new layout, so they are reached through their grid each time.
void AvatarTabPage::updateSelection() {
  for (auto& u : selectionUpdaters_) u();
  for (auto* g : grids_)
    for (auto* t : g->tiles()) t->refreshSelection();
}

// Takes off the side margins: 400 gives 368. Called before showTab it finds no grids and just
// remembers the width for rebuild.
void AvatarTabPage::setAvailableWidth(int width) {
  width = std::max(width - get_margin_start() - get_margin_end(), 1);
  if (width == width_) return;
  width_ = width;
  for (auto* g : grids_) g->layout(width_);
}

// The lists are emptied along with the widgets they point into; an updater left over would call a
// deleted swatch or card on the next selection change.
void AvatarTabPage::rebuild() {
  for (auto* child : get_children()) {
    remove(*child);
    delete child;
  }
  grids_.clear();
  selectionUpdaters_.clear();
  if (tab_ == Tab::background) {
    pack_start(*backgroundPage(), Gtk::PACK_SHRINK);
  } else {
    for (const Part& part : partsFor(tab_, controller_.currentStyle()))
      pack_start(*partView(part), Gtk::PACK_SHRINK);
  }
  // The width is still 0 if setAvailableWidth has not run yet. The grids are then laid out for 1
  // px and again once the real width arrives.
  for (auto* g : grids_) g->layout(std::max(width_, 1));
  show_all();
}

// Shows one of three forms, checked in this order: a note alone, a colour row, or a thumbnail
// grid. The closures capture the controller and copies of the keys, never the Part, which need not
// outlive this call.
Gtk::Widget* AvatarTabPage::partView(const Part& part) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("avatar-part");
  box->pack_start(*avatarEyebrow(part.title), Gtk::PACK_SHRINK);
  AvatarEditorController* c = &controller_;
  if (part.note) {
    auto* note = styledLabel(*part.note, {13, 400, palette::kSecondaryText, 0, 1.4, true});
    note->set_max_width_chars(60);
    box->pack_start(*note, Gtk::PACK_SHRINK);
    return box;
  }
  if (!part.colours.empty()) {
    const std::string key = part.optionKey;
    box->pack_start(*colourRow(
                        part.colours, 40, [c, key] { return c->optionOf(key); },
                        [c, key](const std::string& hex) { c->setOption(key, Json::array({hex})); },
                        selectionUpdaters_),
                    Gtk::PACK_SHRINK);
    return box;
  }
  auto* grid = Gtk::make_managed<ThumbGrid>();
  const std::string key = part.optionKey;
  const std::optional<std::string> prob = part.probabilityKey;
  // Gives none when the part has no probability key, or when the value is missing or not an
  // integer. None equals neither 0 nor 100, so in the last two cases no tile of the part is
  // marked.
  auto probValue = [c, prob]() -> std::optional<int64_t> {
    if (!prob) return std::nullopt;
    Json options = c->currentOptions();
    auto it = options.find(*prob);
    if (it == options.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
  };
  auto addTile = [&](const std::optional<std::string>& id, const std::string& caption) {
    // "Nenhum" needs a probability of exactly 0, a normal option exactly 100 plus a matching id. A
    // stored 50 therefore marks nothing.
    std::function<bool()> selected;
    if (!id)
      selected = [probValue] { return probValue() == 0; };
    else
      selected = [c, key, prob, probValue, id] {
        if (prob && probValue() != 100) return false;
        return c->optionOf(key) == *id;
      };
    // Picking an option also turns the part on with 100, or it might stay hidden. Picking "Nenhum"
    // only writes 0 and leaves the option's own value alone.
    auto tap = [c, key, prob, id] {
      if (prob) c->setOption(*prob, id ? 100 : 0);
      if (id) c->setOption(key, Json::array({*id}));
    };
    const std::string address = buildAvatarUri(c->thumbWith(key, id, prob), c->userId());
    const double zoom = part.zoom, fx = part.focusX, fy = part.focusY;
    // Captures everything by copy: layout calls this later, and again for each new arrangement,
    // when the locals here are gone. The address is reused as it is, so a new layout asks for the
    // same picture.
    grid->addTile([=]() {
      auto* tile = Gtk::make_managed<OptionTile>(caption, !id, zoom, fx, fy, selected, tap);
      tile->setAddress(address);
      return tile;
    });
  };
  if (prob) addTile(std::nullopt, "Nenhum");
  for (const auto& o : part.options) addTile(o.id, humanize(o.id, o.label));
  // The grid is still empty here; rebuild lays out all grids once every part is in place.
  grids_.push_back(grid);
  box->pack_start(*grid, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* AvatarTabPage::backgroundPage() {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  page->set_name("avatar-background-page");
  AvatarEditorController* c = &controller_;
  page->pack_start(*avatarEyebrow("Cor de fundo"), Gtk::PACK_SHRINK);
  page->pack_start(
      *colourRow(
          avatar::backgroundColors(), 48,
          [c]() -> std::optional<std::string> {
            const Json& cfg = c->config();
            auto it = cfg.find("backgroundColor");
            if (it == cfg.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
          },
          [c](const std::string& hex) { c->setBackgroundColor(hex); }, selectionUpdaters_),
      Gtk::PACK_SHRINK);
  auto* shapeHeading = avatarEyebrow("Formato");
  shapeHeading->set_margin_top(14);
  page->pack_start(*shapeHeading, Gtk::PACK_SHRINK);
  auto* shapes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  shapes->set_name("avatar-shape-picker");
  const auto& choices = shapeChoices();
  for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
    const ShapeChoice choice = choices[static_cast<std::size_t>(i)];
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
    card->set_name(std::string("avatar-shape-") + choice.label);
    card->set_size_request(104, -1);
    card->setPadding(EdgeInsets::symmetric(8, 12));
    auto* sample = Gtk::make_managed<Gtk::DrawingArea>();
    sample->set_size_request(34, 34);
    sample->set_halign(Gtk::ALIGN_CENTER);
    // Scales the radius from a 100-unit side to the 34 px sample: 50 becomes 17, half the side,
    // which draws a circle.
    const double r = choice.radius * 34.0 / 100.0;
    sample->signal_draw().connect([r](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::roundedRect(cr->cobj(), 0, 0, 34, 34, r);
      canvas::setColour(cr->cobj(), palette::kLightPurple);
      cairo_fill(cr->cobj());
      return true;
    });
    card->box().pack_start(*sample, Gtk::PACK_SHRINK);
    auto* label =
        styledLabel(choice.label, {12, 600, palette::kSecondaryText, 0, 0, false, false, 0.5});
    card->box().pack_start(*label, Gtk::PACK_SHRINK);
    card->setHoverable(true);
    card->setOnTap([c, choice] { c->setRadius(choice.radius); });
    card->get_accessible()->set_name(choice.label);
    // Run once now for the first look and kept for later selection changes. The comparison works
    // by position, so i must stay the index of the choice in shapeChoices.
    auto update = [c, card, label, i] {
      const bool on = selectedShape(c->currentRadius()) == i;
      card->setPainter([on](cairo_t* cr, double w, double h) {
        // Inset by half of the 1.5 px outline, so the selected stroke is not cut off at the card's
        // edge.
        canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 14);
        canvas::setColour(cr, on ? kTabAccent.withOpacity(0.18) : palette::kSurface);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, on ? 1.5 : 1);
        canvas::setColour(cr, on ? kTabAccent : palette::kOutline);
        cairo_stroke(cr);
      });
      applyLabelStyle(*label, {12, on ? 700 : 600, on ? palette::kWhite : palette::kSecondaryText,
                               0, 0, false, false, 0.5});
      card->queue_draw();
    };
    update();
    selectionUpdaters_.push_back(update);
    shapes->pack_start(*card, Gtk::PACK_SHRINK);
  }
  page->pack_start(*shapes, Gtk::PACK_SHRINK);
  // The style is part of the key in showTab, so switching styles rebuilds this page and adds or
  // drops the credit.
  if (controller_.currentStyle() == avatar::portraitStyle()) {
    auto* credit = styledLabel(portraitCredit(), {11, 400, palette::kTertiaryText, 0, 1.4, true});
    credit->set_name("avatar-credit");
    credit->set_max_width_chars(70);
    credit->set_margin_top(20);
    page->pack_start(*credit, Gtk::PACK_SHRINK);
  }
  return page;
}

}  // namespace pexaro
