/*
 * Builds the panel, the section header and the two hover-aware tap areas out of Surface, which
 * supplies padding, painter, tap and hover handling. The header assembles its row once from the
 * arguments and creates a link button only when it has both a label and a callback. Hovering feeds
 * an animated value: the link turns it into arrow margins, while the tappable area hands it to the
 * content it was given. Both kinds of animation start at 0, the resting look.
 */
#include "features/screens/simulations/widgets/shared/sim_blocks.h"

#include <gtkmm/label.h>

#include <chrono>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

constexpr Color kSimPanelFill{palette::kPanel};
constexpr Color kSimPanelBorder{palette::kTileBorder};
constexpr Color kSimMuted{palette::kGrey9E};
constexpr char32_t kSimArrowRight = 0xE049;  // Lucide "arrow-right"
constexpr double kSimArrowSize = 13;

}  // namespace

// ---- SimPanel ----

SimPanel::SimPanel(int padding, int spacing) : Surface(Gtk::ORIENTATION_VERTICAL, spacing) {
  set_name("sim-panel");
  setPadding(EdgeInsets::all(padding));
  setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 20, kSimPanelFill, kSimPanelBorder);
  });
}

// ---- SimSectionHeader ----

SimSectionHeader::SimSectionHeader(SimSectionHeaderArgs args)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10) {
  set_name("sim-section-header");
  // A zero code point means no icon, and then no space is reserved for one.
  if (args.icon) {
    auto* icon = Gtk::make_managed<GlyphIcon>(args.icon, 17, args.iconColour);
    icon->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*icon, Gtk::PACK_SHRINK);
  }
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  title_ = styledLabel(args.title, {16, 700, palette::kWhite, 0, 0, false, true});
  title_->set_single_line_mode(true);
  line->pack_start(*title_, Gtk::PACK_SHRINK);
  // A missing count and a count of 0 both leave the pill out, so count_ stays null and callers of
  // countLabel() have to check it.
  if (args.count && *args.count > 0) {
    auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    pill->setPadding(EdgeInsets::symmetric(8, 2));
    pill->set_valign(Gtk::ALIGN_CENTER);
    // The colour is captured by value because args is gone by the time the pill is painted.
    pill->setPainter([colour = args.iconColour](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 999, colour.withOpacity(0.16), colour.withOpacity(0.30));
    });
    count_ = styledLabel(std::to_string(*args.count), {11, 700, args.iconColour});
    pill->box().pack_start(*count_, Gtk::PACK_SHRINK);
    line->pack_start(*pill, Gtk::PACK_SHRINK);
  }
  texts->pack_start(*line, Gtk::PACK_SHRINK);
  if (args.subtitle) {
    auto* sub = styledLabel(*args.subtitle, {12, 400, kSimMuted, 0, 0, false, true});
    sub->set_single_line_mode(true);
    texts->pack_start(*sub, Gtk::PACK_SHRINK);
  }
  // The texts take the spare width, which pushes the tag and the link to the right edge.
  pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  if (args.trailing) {
    args.trailing->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*args.trailing, Gtk::PACK_SHRINK);
  }
  if (args.actionLabel && args.onAction) {
    link_ = Gtk::make_managed<SimLinkButton>(*args.actionLabel, std::move(args.onAction));
    link_->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*link_, Gtk::PACK_SHRINK);
  }
  show_all();
}

// ---- SimLinkButton ----

SimLinkButton::SimLinkButton(const std::string& label, std::function<void()> onTap, Color colour)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 4),
      colour_(colour),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("sim-link-button");
  setPadding(EdgeInsets::symmetric(6, 4));
  // An opaque tap area: the painter fills nothing visible but the whole box takes the pointer.
  setOnTap(std::move(onTap));
  setHoverable(true);
  label_ = styledLabel(label, {13, 600, colour});
  box().pack_start(*label_, Gtk::PACK_SHRINK);
  arrow_ = Gtk::make_managed<GlyphIcon>(kSimArrowRight, kSimArrowSize, colour);
  arrow_->set_valign(Gtk::ALIGN_CENTER);
  // Room for the slide, so the arrow never leaves the tap area.
  arrow_->set_margin_end(static_cast<int>(kSimArrowSize / 5 + 1));
  box().pack_start(*arrow_, Gtk::PACK_SHRINK);
  slide_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(160), 0.0);
  slide_->signalValue().connect([this] {
    // The two margins add up to 3 px at both ends of the slide, so the button keeps its width
    // while the arrow moves. At value 0 they are 0 and 3; halfway 1.3 + 0.5 is cut to 1, leaving
    // 2; at value 1 they are 3 and 0.
    const int shift = static_cast<int>(slide_->value() * kSimArrowSize / 5 + 0.5);
    arrow_->set_margin_start(shift);
    arrow_->set_margin_end(static_cast<int>(kSimArrowSize / 5 + 1) - shift);
  });
  signalHover().connect([this](bool hovered) { applyHover(hovered); });
  show_all();
}

// Defined here, where the ticker type that the header forward-declares is complete, as unique_ptr
// needs for deletion. Members go in reverse order of declaration, so slide_ is destroyed before
// the ticks_ it runs on.
SimLinkButton::~SimLinkButton() = default;

double SimLinkButton::slide() const {
  return slide_->value();
}

// The colours switch at once; only the arrow's position eases towards its new target.
void SimLinkButton::applyHover(bool hovered) {
  const Color shown = hovered ? palette::kWhite : colour_;
  applyLabelStyle(*label_, {13, 600, shown});
  arrow_->setColour(shown);
  slide_->setTarget(hovered ? 1.0 : 0.0);
}

// ---- SimTappable ----

SimTappable::SimTappable(Builder builder, std::function<void()> onTap,
                         std::chrono::milliseconds duration)
    : Surface(Gtk::ORIENTATION_VERTICAL, 0), enabled_(bool(onTap)) {
  set_name("sim-tappable");
  // Attached before the builder runs, since the builder receives a reference to this look and its
  // painters may keep it.
  hover_ = &LookMotion::attach(*this, "hover", duration, curves::easeOut, 0);
  // enabled_ was read from onTap in the initialiser list, before the move below empties the
  // callback.
  if (enabled_) {
    setOnTap(std::move(onTap));
    setHoverable(true);
    signalHover().connect([this](bool hovered) { hover_->setTarget(hovered ? 1 : 0); });
  }
  // A builder may return null, which leaves the area empty.
  if (Gtk::Widget* content = builder(*hover_)) {
    box().pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
    content->show_all();
  }
}

SimTappable::~SimTappable() {
  // The content's painters and steps read the look, which goes with this widget.
  for (auto* child : box().get_children()) {
    box().remove(*child);
    delete child;
  }
}

}  // namespace pexaro
