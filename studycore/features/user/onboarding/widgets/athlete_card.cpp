#include "features/user/onboarding/widgets/athlete_card.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/separator.h>

#include <cmath>
#include <functional>

#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/user/profile_backend.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/unicode_trim.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "features/user/onboarding/models/choice_rules.h"
#include "features/user/onboarding/models/onboarding_motion.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

using namespace onboarding_kit;

namespace athlete_card_view {

// A gold ring around a purple disc with the avatar, the initials or a fallback icon.
class Medallion : public Gtk::Overlay {
 public:
  // With the glow the widget asks for 16 more pixels than the disc, 8 on a side: a 60 disc sits in
  // a 76 box. The content is picked once, here, so new data needs a new Medallion.
  Medallion(const AthleteCardData& data, double size, bool glow) : size_(size), glow_(glow) {
    set_size_request(static_cast<int>(size + (glow ? 16 : 0)),
                     static_cast<int>(size + (glow ? 16 : 0)));
    set_halign(Gtk::ALIGN_CENTER);
    set_valign(Gtk::ALIGN_CENTER);
    disc_.set_size_request(static_cast<int>(size), static_cast<int>(size));
    disc_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      paint(cr->cobj());
      return false;
    });
    add(disc_);
    std::string initials = data.initials();
    // An avatar wins over initials, and initials over the icon. At size 60 the avatar is 54 across
    // and fits the inner disc of 57 that paint() draws.
    if (data.avatarConfig) {
      UserAvatarOptions o;
      o.avatarConfig = data.avatarConfig;
      auto* avatar = Gtk::make_managed<UserAvatarWidget>(
          profile_backend::currentUserId().value_or(""), initials, size * 0.9, o);
      avatar->set_halign(Gtk::ALIGN_CENTER);
      avatar->set_valign(Gtk::ALIGN_CENTER);
      add_overlay(*avatar);
    } else if (!initials.empty()) {
      auto* l = styledLabel(initials, {size * 0.36, 700, palette::kWhite});
      l->set_halign(Gtk::ALIGN_CENTER);
      l->set_valign(Gtk::ALIGN_CENTER);
      add_overlay(*l);
    } else {
      auto* i = Gtk::make_managed<GlyphIcon>(0xE19F, size * 0.42, palette::kWhite);
      i->set_halign(Gtk::ALIGN_CENTER);
      i->set_valign(Gtk::ALIGN_CENTER);
      add_overlay(*i);
    }
  }

 private:
  // The radius comes from size_ and not from the allocation, so extra room stays outside the ring
  // for the glow. At size 60 the gold disc has radius 30 and the purple one 28.5, which leaves a
  // ring 1.5 wide.
  void paint(cairo_t* c) {
    double w = disc_.get_allocated_width(), h = disc_.get_allocated_height();
    double cx = w / 2, cy = h / 2, r = size_ / 2;
    if (glow_)
      canvas::boxShadow(c, cx - r, cy - r, 2 * r, 2 * r, canvas::Radii::all(r),
                        BoxShadow{kGold.withOpacity(0.35), 18, 0, 0, 0});
    cairo_pattern_t* ring = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(ring, 0, 0xF6 / 255.0, 0xDE / 255.0, 0x8A / 255.0);
    cairo_pattern_add_color_stop_rgb(ring, 1, 0xB8 / 255.0, 0x8A / 255.0, 0x1E / 255.0);
    cairo_arc(c, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(c, ring);
    cairo_fill(c);
    // The context holds its own reference to a source pattern, so this gives up just the one made
    // here.
    cairo_pattern_destroy(ring);
    double inner = r * 0.95;
    cairo_pattern_t* disc =
        cairo_pattern_create_linear(cx - inner, cy - inner, cx + inner, cy + inner);
    cairo_pattern_add_color_stop_rgb(disc, 0, 0xA8 / 255.0, 0x5C / 255.0, 0xC2 / 255.0);
    cairo_pattern_add_color_stop_rgb(disc, 1, 0x4A / 255.0, 0x1F / 255.0, 0x5E / 255.0);
    cairo_arc(c, cx, cy, inner, 0, 2 * M_PI);
    cairo_set_source(c, disc);
    cairo_fill(c);
    cairo_pattern_destroy(disc);
  }
  Gtk::DrawingArea disc_;
  double size_;
  bool glow_;
};

// A name made up only of trimmed characters comes out empty, and refresh() then treats it as not
// filled in.
std::string trimName(const std::string& text) {
  return trimUnicode(text);
}

Gtk::Label* pending(const std::string& text) {
  auto* l = styledLabel(text, {13, 400, kGrey});
  l->set_ellipsize(Pango::ELLIPSIZE_END);
  auto attrs = Pango::AttrList();
  auto italic = Pango::Attribute::create_attr_style(Pango::STYLE_ITALIC);
  attrs.insert(italic);
  l->set_attributes(attrs);
  return l;
}

// GTK honours the two-line limit only on a label that both wraps and ellipsizes, so the three
// settings belong together.
Gtk::Label* value(const std::string& text) {
  LabelStyle st{13, 500, palette::kWhite};
  st.wrap = true;
  auto* l = styledLabel(text, st);
  l->set_lines(2);
  l->set_ellipsize(Pango::ELLIPSIZE_END);
  return l;
}

// Shows at most five tags and a count of the rest: seven olympiads give five pills and "+2". The
// limit of six children per line is those five plus the counter, and the minimum of one lets the
// tags stack when the card is narrow.
Gtk::Widget* tagsOf(const AthleteCardData& d) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(5);
  flow->set_row_spacing(5);
  flow->set_min_children_per_line(1);
  flow->set_max_children_per_line(6);
  flow->set_homogeneous(false);
  // The tags only show: no Tab stop on them (GTK's flow box makes one per child).
  tabThroughFlow(*flow);
  for (size_t i = 0; i < d.olympiads.size() && i < 5; ++i) {
    const auto& t = d.olympiads[i];
    flow->add(*pill(t.label, t.color, t.color.withOpacity(0.14), t.color.withOpacity(0.45), 11));
  }
  if (d.olympiads.size() > 5)
    flow->add(*styledLabel("+" + std::to_string(d.olympiads.size() - 5), {12, 600, kLightGrey}));
  return flow;
}

}  // namespace athlete_card_view
using namespace athlete_card_view;

// ---- StrengthDots --------------------------------------------------------------------------

StrengthDots::StrengthDots(int count)
    : count_(-1),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      motion_(std::make_unique<StrengthDotsMotion>(*ticks_, count)) {
  // Room for six fully lit bars, 10 wide with five gaps of 3, so 75 in all. Unlit bars are
  // narrower, and the request stays the same while they grow.
  set_size_request(6 * 10 + 5 * 3, 10);
  set_valign(Gtk::ALIGN_CENTER);
  motion_->signalChanged().connect([this] { queue_draw(); });
  // count_ starts at -1, so a count from 0 up gets past the equality check and the tooltip and
  // accessible name are set from the start.
  setCount(count);
}

// Defined here because the header only forward-declares the ticker and motion types, and
// unique_ptr needs them complete to delete them.
StrengthDots::~StrengthDots() = default;

// The same count returns early, which lets callers pass the current one on any refresh. The bars
// carry no text, so the tooltip and the accessible name state the count in words.
void StrengthDots::setCount(int count) {
  if (count == count_) return;
  count_ = count;
  motion_->setCount(count);
  std::string label = std::to_string(count) + " de 6 itens do cartão preenchidos";
  set_tooltip_text(label);
  get_accessible()->set_name(label);
}

bool StrengthDots::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  double x = 0, y = (get_allocated_height() - 6) / 2.0;
  // x is carried along because a bar's width depends on how lit it is. With strengths 1, 0.5 and 0
  // the first three bars are 10, 8 and 6 wide and start at 0, 13 and 24.
  for (int k = 0; k < 6; ++k) {
    const double lit = motion_->lit(k);
    const double w = 6 + 4 * lit;
    canvas::roundedRect(c, x, y, w, 6, 3);
    canvas::setColour(c, Color::lerp(palette::kDivider, kGold, lit));
    cairo_fill(c);
    x += w + 3;
  }
  return true;
}

// ---- AthleteCard ---------------------------------------------------------------------------

namespace athlete_card_view {

// The tint and border of the line being answered, at strength t (0 to 1).
void paintHighlight(cairo_t* c, double w, double h, double radius, double t) {
  // At zero strength nothing is drawn, so a line that is not highlighted shows the card behind it.
  if (t <= 0) return;
  canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, radius);
  canvas::setColour(c, kPurple.withOpacity(0.16 * t));
  // The path is kept for the border stroke below.
  cairo_fill_preserve(c);
  canvas::setColour(c, kPurple.withOpacity(0.5 * t));
  cairo_stroke(c);
}

// The old content is destroyed first, so a slot holds one child at a time. GTK widgets start
// hidden, and this one arrives after build() has shown the tree, so it has to be shown here.
void setSlot(Gtk::Box& slot, Gtk::Widget* content) {
  destroyChildren(slot);
  slot.pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  slot.show_all_children();
}

}  // namespace athlete_card_view

// A row keeps its widgets; only the value inside its slot is made anew, and only when it changes.
struct AthleteCard::Row {
  // Row does not delete these widgets. It points at them so that refresh() and repaintLines() can
  // reach them inside the card's tree.
  Surface* surface = nullptr;
  GlyphIcon* icon = nullptr;
  CrossFade* fade = nullptr;
  Gtk::Box* valueSlot = nullptr;
  Gtk::Label* pending = nullptr;
  std::string key;  // what the value slot shows; empty while the pending text is up
};

// motion_ has to exist before build() runs, since the row icons take their first colour from its
// highlight. It is given the same readiness and step as the card.
AthleteCard::AthleteCard(const AthleteCardData& data, std::optional<int> step)
    : Surface(Gtk::ORIENTATION_VERTICAL, 14),
      data_(data),
      step_(step),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      motion_(std::make_unique<AthleteCardMotion>(*ticks_, data.ready(), step)) {
  set_name("athlete-card");
  setPadding(EdgeInsets{22, 20, 22, 22});
  setShadowClip(48);
  setPainter([this](cairo_t* c, double w, double h) {
    const double gold = motion_->gold();
    // Remembered so that the change handler can tell whether the gold has moved since the last
    // paint. The starting value of -1 makes a change that comes before the first paint redraw the
    // whole card.
    paintedGold_ = gold;
    // A repaint inside the card (the light band while saving) cannot reach the glow, and its
    // blur is the costliest part of the card.
    double x0, y0, x1, y1;
    // The clip tells how much is being redrawn. On a card of 400 by 500, a clip from (22, 60) to
    // (378, 90) lies inside the 2 pixel margin and skips the shadow; one that starts at 0 draws
    // it.
    cairo_clip_extents(c, &x0, &y0, &x1, &y1);
    if (x0 < 2 || y0 < 2 || x1 > w - 2 || y1 > h - 2)
      canvas::boxShadow(
          c, 0, 0, w, h, canvas::Radii::all(25.6),
          BoxShadow{Color::lerp(kPurple, kGold, gold).withOpacity(0.22), 40, 0, 16, 0});
    // Border: the purple one, with the gold gradient fading in over it as the card gets ready.
    canvas::roundedRect(c, 0, 0, w, h, 25.6);
    // At full gold the opaque gradient covers the shape, so the purple is left out. The path is
    // kept for the clip in the gold branch.
    if (gold < 1) {
      canvas::setColour(c, kPurple.withOpacity(0.45));
      cairo_fill_preserve(c);
    }
    if (gold > 0) {
      cairo_save(c);
      // The clip confines the paint below to the card's outline, and it also uses up the path.
      // Painting with alpha is what fades the whole gradient by one number.
      cairo_clip(c);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
      cairo_pattern_add_color_stop_rgb(g, 0, 0xF6 / 255.0, 0xDE / 255.0, 0x8A / 255.0);
      cairo_pattern_add_color_stop_rgb(g, 0.5, 0xB8 / 255.0, 0x8A / 255.0, 0x1E / 255.0);
      cairo_pattern_add_color_stop_rgb(g, 1, 0xFF / 255.0, 0xB3 / 255.0, 0x00 / 255.0);
      cairo_set_source(c, g);
      cairo_paint_with_alpha(c, gold);
      cairo_pattern_destroy(g);
      cairo_restore(c);
    }
    // When gold is 0 the outline is still the current path, because only the clip above consumes
    // it. Without this the inner shape would be added to it and the fill would reach over the
    // border.
    cairo_new_path(c);
    // The body covers all but a 1.6 wide rim of the shape beneath, and that rim is the visible
    // border. The radius drops from 25.6 to 24 by the same amount, which keeps the two corners
    // concentric.
    canvas::roundedRect(c, 1.6, 1.6, w - 3.2, h - 3.2, 24);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0x2A / 255.0, 0x16 / 255.0, 0x33 / 255.0);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0x14 / 255.0, 0x0C / 255.0, 0x19 / 255.0);
    cairo_set_source(c, bg);
    cairo_fill_preserve(c);
    cairo_pattern_destroy(bg);
    // Interlaced rings at the top right, clipped by the card.
    cairo_save(c);
    cairo_clip(c);
    // On a card 400 wide ox is 266. The upper rings are then centred at x 296, 354 and 412 on the
    // top edge itself, and the lower two at 325 and 383, 30 below it, so the clip cuts the drawing
    // at the top and the right.
    double ox = w + 36 - 170, oy = -30;
    canvas::setColour(c, kGold.withOpacity(0.08));
    cairo_set_line_width(c, 3);
    for (auto [x, y] :
         {std::pair{30.0, 30.0}, {88.0, 30.0}, {146.0, 30.0}, {59.0, 60.0}, {117.0, 60.0}}) {
      // Starts a fresh subpath; otherwise cairo would join the end of one circle to the start of
      // the next with a line.
      cairo_new_sub_path(c);
      cairo_arc(c, ox + x, oy + y, 26, 0, 2 * M_PI);
    }
    // One stroke for the five rings keeps the translucent gold even where they cross. Separate
    // strokes would add up there.
    cairo_stroke(c);
    cairo_restore(c);
  });
  motion_->signalChanged().connect([this] {
    // The frame and its glow only need a repaint while the gold moves; a highlight moving
    // between lines repaints those lines.
    if (motion_->gold() != paintedGold_)
      queue_draw();
    else
      repaintLines();
  });
  // build() has to come first: it makes the slots and rows that refresh() fills through plain
  // pointers.
  build();
  refresh();
}

AthleteCard::~AthleteCard() = default;

Surface& AthleteCard::line(int i) {
  return i <= 0 ? *identity_ : *rows_.at(static_cast<size_t>(std::min(i, 5) - 1))->surface;
}

// The tint is read by each line's painter, but a row's icon is a widget with a colour of its own
// and has to be given the new one. Line i uses rows_[i - 1] unchecked, so kLines may not exceed
// the number of rows plus the identity.
void AthleteCard::repaintLines() {
  for (int i = 0; i < AthleteCardMotion::kLines; ++i) {
    const double t = motion_->highlight(i);
    if (i > 0)
      rows_[static_cast<size_t>(i - 1)]->icon->setColour(Color::lerp(kGrey, kLightPurple, t));
    line(i).queue_draw();
  }
}

// The data and the step are stored before refresh() because it reads both. The motion then gets
// its new targets, so the frame and highlights move while the content is already in place.
void AthleteCard::update(const AthleteCardData& data, std::optional<int> step) {
  data_ = data;
  step_ = step;
  refresh();
  motion_->setReady(data_.ready());
  motion_->setStep(step_);
}

// Meant to run once, since it appends to the card and to rows_. What depends on the answers is
// left as an empty slot for refresh().
void AthleteCard::build() {
  // The card owns the meter through dots_, unlike the managed widgets around it, which their
  // containers own.
  dots_ = std::make_unique<StrengthDots>(data_.filled());
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*Gtk::make_managed<GlyphIcon>(0xE617, 16, kGold), Gtk::PACK_SHRINK);
  header->pack_start(*styledLabel("CARTÃO DE ATLETA", {11, 700, kGold, 2.0}), Gtk::PACK_SHRINK);
  header->pack_end(*dots_, Gtk::PACK_SHRINK);
  box().pack_start(*header, Gtk::PACK_SHRINK);

  // Identity.
  identity_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 14);
  identity_->setPadding(EdgeInsets::all(8));
  identity_->setPainter([this](cairo_t* c, double w, double h) {
    paintHighlight(c, w, h, 14, motion_->highlight(0));
  });
  medallionSlot_ = Gtk::make_managed<Gtk::Box>();
  identity_->box().pack_start(*medallionSlot_, Gtk::PACK_SHRINK);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  names->set_valign(Gtk::ALIGN_CENTER);
  name_ = Gtk::make_managed<CrossFade>(std::chrono::milliseconds(200));
  nameSlot_ = Gtk::make_managed<Gtk::Box>();
  auto* pendingName = styledLabel("Seu nome aqui", {18, 700, kGrey});
  pendingName->set_ellipsize(Pango::ELLIPSIZE_END);
  namePending_ = pendingName;
  // Both faces of the name are in the fade from the start; refresh() only chooses which one shows.
  name_->add(*namePending_);
  name_->add(*nameSlot_);
  names->pack_start(*name_, Gtk::PACK_SHRINK);
  handleSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  names->pack_start(*handleSlot_, Gtk::PACK_SHRINK);
  identity_->box().pack_start(*names, Gtk::PACK_EXPAND_WIDGET);
  box().pack_start(*identity_, Gtk::PACK_SHRINK);

  auto* divider = Gtk::make_managed<Gtk::DrawingArea>();
  divider->set_size_request(-1, 1);
  // The captured pointer is to the widget that owns this handler, so it stays valid for as long as
  // the handler can run.
  divider->signal_draw().connect([divider](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), palette::kWhiteA1F);
    cr->rectangle(0, 0, divider->get_allocated_width(), 1);
    cr->fill();
    return true;
  });
  box().pack_start(*divider, Gtk::PACK_SHRINK);

  struct Line {
    char32_t icon;
    const char* label;
    const char* pendingText;
  };
  int step = 1;
  for (auto [icon, label, pendingText] :
       {Line{0xE111, "Estado", "Brasil todo"},
        Line{0xE373, "Competições", "Escolha pelo menos uma"}, Line{0xE36F, "Nível", "A definir"},
        Line{0xE180, "Objetivos", "A definir"}, Line{0xE087, "Meta diária", "A definir"}}) {
    auto row = std::make_unique<Row>();
    auto* r = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    r->setPadding(EdgeInsets::symmetric(10, 8));
    // step is captured by value, so each row keeps its own line number while the loop goes on
    // counting.
    r->setPainter([this, step](cairo_t* c, double w, double h) {
      paintHighlight(c, w, h, 12, motion_->highlight(step));
    });
    row->surface = r;
    row->icon = Gtk::make_managed<GlyphIcon>(
        icon, 15, Color::lerp(kGrey, kLightPurple, motion_->highlight(step)));
    row->icon->set_valign(Gtk::ALIGN_START);
    row->icon->set_margin_top(2);
    r->box().pack_start(*row->icon, Gtk::PACK_SHRINK);
    auto* l = styledLabel(label, {12.5, 500, kGrey});
    // The same requested width on the labels lines the values up in a column.
    l->set_size_request(92, -1);
    l->set_valign(Gtk::ALIGN_START);
    l->set_margin_top(1);
    r->box().pack_start(*l, Gtk::PACK_SHRINK);
    // Pending text and value stacked at the top left, cross-fading when one replaces the other.
    row->fade = Gtk::make_managed<CrossFade>(std::chrono::milliseconds(220));
    row->fade->set_valign(Gtk::ALIGN_START);
    row->pending = pending(pendingText);
    row->valueSlot = Gtk::make_managed<Gtk::Box>();
    row->fade->add(*row->pending);
    row->fade->add(*row->valueSlot);
    r->box().pack_start(*row->fade, Gtk::PACK_EXPAND_WIDGET);
    box().pack_start(*r, Gtk::PACK_SHRINK);
    rows_.push_back(std::move(row));
    ++step;
  }
  show_all_children();
}

// Safe to call with unchanged data: a slot whose key matches the last one keeps its widgets, and
// with them any animation they are running.
void AthleteCard::refresh() {
  const auto& d = data_;
  dots_->setCount(d.filled());

  // An empty step compares unequal to 0, so the glow needs the identity to be the line being
  // answered.
  const bool glow = step_ == 0;
  // The key joins the kind of content, the initials and the glow. Moving from step 0 to 1 turns
  // "initials:AB|glow" into "initials:AB", and the medallion is remade without its glow.
  std::string initials = d.initials();
  std::string medallionKey =
      (d.avatarConfig ? "avatar:" : "initials:") + initials + (glow ? "|glow" : "");
  if (medallionKey != medallionKey_) {
    medallionKey_ = medallionKey;
    destroyChildren(*medallionSlot_);
    medallionSlot_->pack_start(*Gtk::make_managed<Medallion>(d, 60, glow), Gtk::PACK_SHRINK);
    medallionSlot_->show_all_children();
  }

  std::string name = trimName(d.name.value_or(""));
  // An emptied name leaves the old label in its slot, so there is still something to fade out as
  // the placeholder comes in.
  if (name != shownName_ && !name.empty()) {
    auto* l = styledLabel(name, {18, 700, palette::kWhite});
    l->set_ellipsize(Pango::ELLIPSIZE_END);
    setSlot(*nameSlot_, l);
  }
  // Recorded for an empty name too, so typing the same name again counts as a change.
  shownName_ = name;
  name_->show(name.empty() ? *namePending_ : static_cast<Gtk::Widget&>(*nameSlot_));

  std::string user = trimName(d.username.value_or(""));
  // The bar keeps the key from being empty when neither part is filled in. It therefore differs
  // from the initial handleKey_, and the first pass puts up the placeholder handle.
  std::string handleKey = user + "|" + d.stateCode.value_or("");
  if (handleKey != handleKey_) {
    handleKey_ = handleKey;
    destroyChildren(*handleSlot_);
    auto* handle = user.empty() ? styledLabel("@seu_usuario", {13, 500, kGrey})
                                : styledLabel("@" + user, {13, 500, kLightPurple});
    handle->set_ellipsize(Pango::ELLIPSIZE_END);
    handleSlot_->pack_start(*handle, Gtk::PACK_SHRINK);
    if (d.stateCode)
      handleSlot_->pack_start(
          *pill(*d.stateCode, kGold, kGold.withOpacity(0.14), kGold.withOpacity(0.4), 10),
          Gtk::PACK_SHRINK);
    handleSlot_->show_all_children();
  }

  // Each row: its pending text, or a key for its value and how to make it.
  auto setRow = [](Row& row, const std::string& key, const std::function<Gtk::Widget*()>& make) {
    if (key.empty()) {
      // The old value stays in its slot while it fades out.
      row.fade->show(*row.pending);
    } else {
      if (key != row.key) setSlot(*row.valueSlot, make());
      row.fade->show(*row.valueSlot);
    }
    // Going back to pending clears the key, so picking the same answer later makes its value anew.
    row.key = key;
  };
  // The prefix keeps the key non-empty once there is a state code, whatever the state's text is.
  // The text falls back to the code when there is no name.
  setRow(*rows_[0], d.stateCode ? "s:" + d.state.value_or(*d.stateCode) : std::string(),
         [&] { return value(d.state.value_or(*d.stateCode)); });
  // No olympiads leaves the key empty and the pending text up. Tags labelled A and B give "A|B|",
  // so adding, removing or reordering them remakes the row.
  std::string tagsKey;
  for (const auto& t : d.olympiads) tagsKey += t.label + "|";
  setRow(*rows_[1], tagsKey, [&] { return tagsOf(d); });
  setRow(*rows_[2], d.experience ? d.experience->value : std::string(), [&] {
    Color tier = choices::tierColour(d.experience->value);
    auto* tv = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    tv->pack_start(*Gtk::make_managed<GlyphIcon>(d.experience->icon, 14, tier), Gtk::PACK_SHRINK);
    tv->pack_start(*styledLabel(d.experience->shortText, {13, 600, tier}), Gtk::PACK_SHRINK);
    return tv;
  });
  std::string joined;
  // The separator goes before all but the first goal. The joined text serves as both the key and
  // what the row shows.
  for (size_t i = 0; i < d.goals.size(); ++i) joined += (i ? " · " : "") + d.goals[i]->shortText;
  setRow(*rows_[3], joined, [&] { return value(joined); });
  // Suppose the card opens without a daily time and level 3 is then chosen: shownIntensity_ is 0,
  // so the new bars start from 0 and light up. On the first pass it is still -1, and with an
  // unchanged level there is nothing to ease, so -1 is passed and the bars appear at their level.
  const int intensity = d.dailyTime ? OnboardingOptions::intensityOf(d.dailyTime->value) : 0;
  const int fromIntensity =
      shownIntensity_ >= 0 && shownIntensity_ != intensity ? shownIntensity_ : -1;
  // Has to follow the comparison above, which needs the previous level.
  shownIntensity_ = intensity;
  setRow(*rows_[4], d.dailyTime ? d.dailyTime->value : std::string(), [&] {
    auto* iv = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    iv->pack_start(*Gtk::make_managed<IntensityBars>(intensity, 14, fromIntensity),
                   Gtk::PACK_SHRINK);
    iv->pack_start(*styledLabel(d.dailyTime->shortText, {13, 500, palette::kWhite}),
                   Gtk::PACK_SHRINK);
    return iv;
  });
}

// ---- AthleteCardStrip ----------------------------------------------------------------------

AthleteCardStrip::AthleteCardStrip(const AthleteCardData& data)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 12), data_(data) {
  set_name("athlete-card-strip");
  setPadding(EdgeInsets::symmetric(12, 10));
  setPainter([](cairo_t* c, double w, double h) {
    // The half-pixel inset puts the 1 wide border on whole pixels, so it stays sharp.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 16);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0x2A / 255.0, 0x16 / 255.0, 0x33 / 255.0);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0x14 / 255.0, 0x0C / 255.0, 0x19 / 255.0);
    cairo_set_source(c, bg);
    cairo_fill_preserve(c);
    cairo_pattern_destroy(bg);
    canvas::setColour(c, kPurple.withOpacity(0.4));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  build();
}

void AthleteCardStrip::update(const AthleteCardData& data) {
  data_ = data;
  build();
}

void AthleteCardStrip::build() {
  // The meter outlives the rebuild so that a new count can animate from the old one. It has to
  // leave its parent before destroyChildren(), which would otherwise take it down with the rest.
  if (!dots_)
    dots_ = std::make_unique<StrengthDots>(data_.filled());
  else if (auto* parent = dots_->get_parent())
    parent->remove(*dots_);
  destroyChildren(box());
  box().pack_start(*Gtk::make_managed<Medallion>(data_, 34, false), Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  text->set_valign(Gtk::ALIGN_CENTER);
  std::string first = data_.firstName();
  auto* n = styledLabel(first.empty() ? "Seu cartão" : first, {14, 700, palette::kWhite});
  n->set_ellipsize(Pango::ELLIPSIZE_END);
  text->pack_start(*n, Gtk::PACK_SHRINK);
  auto* s = styledLabel(data_.stripSummary(), {12, 500, kLightGrey});
  s->set_ellipsize(Pango::ELLIPSIZE_END);
  text->pack_start(*s, Gtk::PACK_SHRINK);
  box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  // On the first build the meter already has this count and the call does nothing; on later ones
  // this is where the change starts.
  dots_->setCount(data_.filled());
  box().pack_end(*dots_, Gtk::PACK_SHRINK);
  show_all_children();
}

}  // namespace pexaro
