/*
 * Builds the performance section of a profile out of a PerformanceBreakdown. The owner first gets
 * verdict cards for the strongest and weakest slice, then everyone gets one card per dimension,
 * with its slices drawn as accuracy bars. Data flows one way, from the breakdown through
 * performanceSection into the card builders, and a tap on the weakness card hands its slice back
 * through the practise callback. Two widgets adapt to their width: they decide while being
 * allocated, but change their contents through beforeNextFrame, because changing children or text
 * during an allocation would ask for a new layout in the middle of the current one.
 */
#include <algorithm>

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/interaction.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/matched_height_row.h"
#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {

using namespace profile_tokens;
namespace pv = profile_view;

namespace {

LabelStyle sliceStyle(double size, int weight, Color colour) {
  LabelStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  return s;
}

// The strength card is plain. The weakness card becomes tappable and gains its "Revise" line when
// a callback was given; with an empty `practise` it falls back to the plain card at the end.
Gtk::Widget* perfVerdictCard(const PerformanceSlice& slice, bool strength,
                             const std::function<void(const PerformanceSlice&)>& practise) {
  const Color tone = strength ? palette::kSuccess : palette::kWarning;
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(strength ? 0xE191 : 0xE193, 15, tone),
                   Gtk::PACK_SHRINK);
  LabelStyle ls = sliceStyle(12, 700, tone);
  ls.letterSpacing = 0.3;
  head->pack_start(*styledLabel(strength ? "Seu forte" : "Atenção aqui", ls), Gtk::PACK_SHRINK);
  col->pack_start(*head, Gtk::PACK_SHRINK);
  LabelStyle ns = sliceStyle(16, 600, palette::kWhite);
  ns.lineHeight = 1.25;
  auto* name = styledLabel(slice.name, ns);
  name->set_line_wrap(true);
  // GtkLabel honours a line limit when wrapping and ellipsizing are both on, so these three calls
  // belong together.
  name->set_lines(2);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_xalign(0);
  name->set_margin_top(8);
  col->pack_start(*name, Gtk::PACK_SHRINK);
  auto* line = styledLabel(std::to_string(pv::roundPct(slice.accuracyPct)) + "% de acerto em " +
                               std::to_string(slice.totalAttempts) + " questões",
                           sliceStyle(12, 400, kSoft));
  line->set_xalign(0);
  line->set_margin_top(4);
  col->pack_start(*line, Gtk::PACK_SHRINK);
  if (!strength && practise) {
    auto* go = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    go->set_margin_top(12);
    // A slice without a short name uses its full name here, and the ellipsis below copes with the
    // length.
    auto* l = styledLabel("Revise " + slice.olympiadShortName.value_or(slice.name),
                          sliceStyle(14, 600, tone));
    l->set_ellipsize(Pango::ELLIPSIZE_END);
    go->pack_start(*l, Gtk::PACK_SHRINK);
    go->pack_start(*Gtk::make_managed<GlyphIcon>(0xE049, 14, tone), Gtk::PACK_SHRINK);
    col->pack_start(*go, Gtk::PACK_SHRINK);
    // Callback and slice are captured by value, since the tap comes long after the references
    // passed in may have gone.
    auto* card = profileTappableCard(
        *col, [practise, slice] { practise(slice); }, tone);
    card->set_name("performance-weakness");
    return card;
  }
  auto* card = profileCard(*col, std::nullopt, tone.withOpacity(0.25));
  // The plain weakness card carries the same widget name as the tappable one, so a lookup by name
  // finds either.
  card->set_name(strength ? "performance-strength" : "performance-weakness");
  return card;
}

Gtk::Widget* perfSliceBar(const PerformanceSlice& s) {
  // Under 5 attempts the sample counts as too small: the count becomes a text and the bar a fixed
  // stub, while the percentage is still shown.
  const bool few = s.totalAttempts < 5;
  const Color c = pv::accuracyColour(s.totalAttempts, s.accuracyPct);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* name = styledLabel(s.name, sliceStyle(14, 500, palette::kWhite));
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_xalign(0);
  // The short name stands in when the full one does not fit its line.
  if (s.olympiadShortName) {
    // Copies, because the handler runs for as long as the label lives and `s` is just a reference.
    const std::string full = s.name, shortName = *s.olympiadShortName;
    name->signal_size_allocate().connect([name, full, shortName](Gtk::Allocation& a) {
      // Measures the full name and not the text on show; measuring the current text would make the
      // choice depend on the previous one, and the label could flip between both names.
      auto layout = name->create_pango_layout(full);
      int w = 0, h = 0;
      layout->get_pixel_size(w, h);
      const std::string want = w > a.get_width() ? shortName : full;
      // A text that is already right is left alone. This ends the cycle, as set_text can queue
      // another allocation that comes back here.
      if (name->get_text() != want)
        beforeNextFrame([name, want, alive = widgetLifetime(*name)] {
          // The callback runs after this allocation, when the label may already be destroyed,
          // hence the check.
          if (alive) name->set_text(want);
        });
    });
  }
  row->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  auto* pct =
      styledLabel(std::to_string(pv::roundPct(s.accuracyPct)) + "%", sliceStyle(14, 700, c));
  pct->set_margin_start(8);
  row->pack_start(*pct, Gtk::PACK_SHRINK);
  auto* count = styledLabel(
      few ? std::string("(poucas questões)") : "(" + std::to_string(s.totalAttempts) + ")",
      sliceStyle(12, 400, kMuted));
  count->set_margin_start(6);
  row->pack_start(*count, Gtk::PACK_SHRINK);
  col->pack_start(*row, Gtk::PACK_SHRINK);
  // 3 attempts give 0.06 whatever the accuracy; 20 attempts at 72.5% give 0.725. The clamp keeps
  // odd percentages inside the bar.
  const double fill = few ? 0.06 : std::clamp(s.accuracyPct / 100.0, 0.0, 1.0);
  col->pack_start(*Gtk::make_managed<AppProgressBar>(fill, c, 6), Gtk::PACK_SHRINK);
  return col;
}

Gtk::Widget* perfDimensionBlock(const PerformanceDimension& d) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  auto* title = styledLabel(d.title, sliceStyle(14, 600, kSoft));
  title->set_xalign(0);
  title->set_margin_bottom(4);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  // Sorted on a copy, best accuracy first, since the dimension is const. The stable sort keeps
  // ties in their given order: 65, 80, 80 becomes 80, 80, 65 with the two 80s unswapped.
  std::vector<PerformanceSlice> slices = d.slices;
  std::stable_sort(slices.begin(), slices.end(),
                   [](const auto& a, const auto& b) { return a.accuracyPct > b.accuracyPct; });
  for (const auto& s : slices) col->pack_start(*perfSliceBar(s), Gtk::PACK_SHRINK);
  return profileCard(*col);
}

// Two verdicts side by side from 420 px, stacked below.
class PerfVerdictRow : public Gtk::Box {
 public:
  // Both cards sit together in either `row_` or `column_`, the two pages of `stack_`, and `side_`
  // records which. They start in the column; the allocation handler moves them once the real width
  // is known.
  PerfVerdictRow(Gtk::Widget& a, Gtk::Widget& b)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), row_({1, 1}, 12) {
    a_ = &a;
    b_ = &b;
    pack_start(stack_, Gtk::PACK_SHRINK);
    stack_.add(row_);
    stack_.add(column_);
    column_.set_spacing(12);
    place(false);
    signal_size_allocate().connect([this](Gtk::Allocation& al) {
      // 420 px goes side by side, 419 stays stacked.
      const bool side = al.get_width() >= 420;
      if (side == side_) return;
      // Drops a move still waiting, so at most one is outstanding.
      pending_.disconnect();
      pending_ = beforeNextFrame([this, side] { place(side); });
    });
    show_all();
  }
  // The waiting callback captures `this`, so it must not outlive the row.
  ~PerfVerdictRow() override { pending_.disconnect(); }

 private:
  void place(bool side) {
    side_ = side;
    for (Gtk::Widget* w : {a_, b_}) {
      // Removing a managed widget can drop its last reference and destroy it. The extra reference
      // carries it over to the new parent and is given back after packing. On the first call there
      // is no parent to leave.
      w->reference();
      if (auto* p = w->get_parent()) static_cast<Gtk::Container*>(p)->remove(*w);
    }
    if (side) {
      row_.append(*a_);
      row_.append(*b_);
      stack_.set_visible_child(row_);
    } else {
      column_.pack_start(*a_, Gtk::PACK_SHRINK);
      column_.pack_start(*b_, Gtk::PACK_SHRINK);
      stack_.set_visible_child(column_);
    }
    a_->unreference();
    b_->unreference();
    show_all();
  }
  Gtk::Stack stack_;
  MatchedHeightRow row_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Widget *a_ = nullptr, *b_ = nullptr;
  bool side_ = false;
  sigc::connection pending_;
};

}  // namespace

// Without data the empty state replaces the whole section, worded for the owner or for a visitor.
// Visitors get no verdict cards.
Gtk::Widget* performanceSection(const PerformanceBreakdown& b, Color accent, bool owner,
                                std::function<void(const PerformanceSlice&)> onPractise) {
  if (!b.hasAnyData())
    return profileEmptyState(0xE068,
                             owner ? "Responda algumas questões para ver onde você vai melhor."
                                   : "Ainda não há questões suficientes para uma análise.",
                             accent);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  col->set_name("performance-section");
  if (owner) {
    // Either verdict may be absent: two share the adaptive row, a single one takes the full width,
    // and none adds nothing.
    const auto strong = b.strongest(), weak = b.weakest();
    std::vector<Gtk::Widget*> cards;
    if (strong) cards.push_back(perfVerdictCard(*strong, true, onPractise));
    if (weak) cards.push_back(perfVerdictCard(*weak, false, onPractise));
    if (cards.size() == 2)
      col->pack_start(*Gtk::make_managed<PerfVerdictRow>(*cards[0], *cards[1]), Gtk::PACK_SHRINK);
    else if (cards.size() == 1)
      col->pack_start(*cards[0], Gtk::PACK_SHRINK);
  }
  for (const auto& d : b.displayDimensions())
    col->pack_start(*perfDimensionBlock(d), Gtk::PACK_SHRINK);
  col->show_all();
  return col;
}

}  // namespace pexaro
