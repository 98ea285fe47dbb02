/*
 * Builds the full answer key of an exam as cards and opens it as a desktop dialog or a bottom
 * sheet. showGabaritoSheet picks the container; both containers hold a GabaritoCardList, which
 * pairs each question with the user's answer by question order and makes one GabaritoCard from the
 * pair. The list keeps copies of the questions and answers because it can rebuild its rows after
 * construction, when the dialog's width calls for another column count. The cards themselves keep
 * none of their input and are replaced, not updated.
 */
#include "features/screens/simulations/widgets/history/room/room_gabarito_sheet.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <glibmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/widgets/history/room/room_blocks.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

// Matches by question order, not by position in the vector, so answers may be missing or unsorted.
// The first match wins if an order occurs twice. An empty result means the question was not
// answered.
std::optional<MyAnswer> gabaritoAnswerFor(const std::vector<MyAnswer>& answers, int64_t order) {
  for (const auto& a : answers)
    if (a.questionOrder == order) return a;
  return std::nullopt;
}

}  // namespace

// Reads `row` and `mine` only while building; the widgets hold finished texts and colours, so
// neither argument has to outlive the call. An empty `mine` leaves out the result and the time and
// keeps the border neutral.
GabaritoCard::GabaritoCard(const Responsive& r, const GabaritoQuestion& row,
                           const std::optional<MyAnswer>& mine)
    : Surface(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name("gabarito-card");
  const Color border = !mine ? kHairline : mine->isCorrect ? kGreen : kRed;
  setPadding(EdgeInsets::all(14 * r.scaleFactor()));
  // The painter runs long after the constructor has returned, so it captures the colour by value.
  // The inset of 0.75 is half the 1.5 line width, which keeps the whole stroke inside the widget.
  setPainter([border](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 14);
    canvas::setColour(c, kRaised);
    // Keeps the path, so the stroke below follows the same outline.
    cairo_fill_preserve(c);
    canvas::setColour(c, border.withOpacity(border == kHairline ? 1.0 : 0.55));
    cairo_set_line_width(c, 1.5);
    cairo_stroke(c);
  });
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* badge = Gtk::make_managed<Surface>();
  badge->setPadding(EdgeInsets::symmetric(8, 3));
  badge->setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 7);
    canvas::setColour(c, kPurple.withOpacity(0.16));
    cairo_fill(c);
  });
  auto* n = statsLabel(std::to_string(row.questionOrder), r.text(12), 700, kPurple);
  // An ellipsized label may be squeezed down to dots; the short texts of the card turn that off so
  // they always get their full width.
  n->set_ellipsize(Pango::ELLIPSIZE_NONE);
  badge->box().pack_start(*n, Gtk::PACK_SHRINK);
  badge->set_valign(Gtk::ALIGN_CENTER);
  top->pack_start(*badge, Gtk::PACK_SHRINK);
  auto* keyLabel = statsLabel("Gabarito: ", r.text(11.5), 400, kLightGrey);
  keyLabel->set_ellipsize(Pango::ELLIPSIZE_NONE);
  top->pack_start(*keyLabel, Gtk::PACK_SHRINK);
  top->pack_start(*Gtk::make_managed<StatsChip>(r, row.correctLabel.value_or("?"), kGreen),
                  Gtk::PACK_SHRINK);
  if (mine) {
    const bool right = mine->isCorrect;
    const Color tone = right ? kGreen : kRed;
    auto* result = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    result->set_name("gabarito-result");
    result->set_margin_start(6);
    result->pack_start(*statsIcon(right ? 0xE07C : 0xE084, r.icon(13), tone), Gtk::PACK_SHRINK);
    // A wrong answer names the chosen alternative, such as "Resp: C", or "Resp: ?" when no choice
    // was stored.
    auto* t = statsLabel(
        right ? std::string("Você acertou") : "Resp: " + mine->selectedLabel.value_or("?"),
        r.text(11.5), 600, tone);
    t->set_name("gabarito-result-text");
    result->pack_start(*t, Gtk::PACK_SHRINK);
    top->pack_start(*result, Gtk::PACK_SHRINK);
    // A time of zero or less is treated as not measured and shows nothing.
    if (mine->timeSpentSeconds > 0) {
      auto* time = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 3);
      time->pack_start(*statsIcon(0xE1E0, r.icon(11), kGrey), Gtk::PACK_SHRINK);
      auto* s = statsLabel(fmt::format("{}s", mine->timeSpentSeconds), r.text(11), 400, kGrey);
      s->set_ellipsize(Pango::ELLIPSIZE_NONE);
      s->set_name("gabarito-time");
      time->pack_start(*s, Gtk::PACK_SHRINK);
      top->pack_end(*time, Gtk::PACK_SHRINK);
    }
  }
  box().pack_start(*top, Gtk::PACK_SHRINK);
  // Taken once for the question, so all its alternatives are measured against the same total.
  const int64_t total = gabaritoTotalAnswers(row);
  for (const auto& alt : row.distribution) {
    const int64_t share = gabaritoShare(alt.count, total);
    // Both optionals are tested before the comparison; an answer without a stored choice marks no
    // line.
    const bool choice = mine && mine->selectedLabel && *mine->selectedLabel == alt.label;
    // Being correct is tested before being chosen, so a right choice is green. With key B and
    // choice D, line B is green, line D red and the others grey.
    const Color tone = alt.isCorrect ? kGreen : choice ? kRed : kLightGrey;
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_name("gabarito-line");
    auto* label = statsLabel(alt.label, r.text(12), alt.isCorrect || choice ? 700 : 400, tone);
    label->set_ellipsize(Pango::ELLIPSIZE_NONE);
    // The fixed widths of the label, the percentage and the count leave the bars of all lines the
    // same start and end.
    label->set_size_request(18, -1);
    line->pack_start(*label, Gtk::PACK_SHRINK);
    // The share is a whole percentage and the bar takes a fraction: 37 becomes 0.37. The cast
    // comes before the division, since dividing integers would give 0 for anything below 100.
    auto* bar = Gtk::make_managed<SimStatBar>(static_cast<double>(share) / 100.0,
                                              alt.isCorrect ? kGreen
                                              : choice      ? kRed
                                                            : kGrey,
                                              6);
    bar->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*bar, Gtk::PACK_EXPAND_WIDGET);
    auto* pct = statsLabel(fmt::format("{}%", share), r.text(11.5), 600,
                           alt.isCorrect ? kGreen : kGrey, false, 1);
    pct->set_ellipsize(Pango::ELLIPSIZE_NONE);
    pct->set_size_request(38, -1);
    pct->set_name("gabarito-share");
    line->pack_start(*pct, Gtk::PACK_SHRINK);
    auto* count = statsLabel(std::to_string(alt.count), r.text(10), 400, kGrey, false, 1);
    count->set_ellipsize(Pango::ELLIPSIZE_NONE);
    count->set_size_request(18, -1);
    line->pack_start(*count, Gtk::PACK_SHRINK);
    box().pack_start(*line, Gtk::PACK_SHRINK);
  }
}

// Starts with one column in either mode, because no width is known before the first allocation.
// `columns_` is still 0 here, so the call to build does not return early.
GabaritoCardList::GabaritoCardList(const Responsive& r,
                                   const std::vector<GabaritoQuestion>& gabarito,
                                   const std::vector<MyAnswer>& myAnswers, bool adaptive)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      r_(r),
      gabarito_(gabarito),
      answers_(myAnswers),
      adaptive_(adaptive) {
  set_name("gabarito-list");
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Asks for the full height of the cards where there is room; the vertical scrollbar appears only
  // when less is given.
  scroll->set_propagate_natural_height(true);
  list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(10 * r.scaleFactor()));
  list_->set_border_width(static_cast<guint>(statsPx(16 * r.scaleFactor())));
  scroll->add(*list_);
  pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  build(1);
}

// Rounds up, so a last row that is not full still counts: 7 questions in 2 columns give (7 + 1) /
// 2 = 4 rows. An empty key gives 0.
int GabaritoCardList::rows() const {
  const int n = static_cast<int>(gabarito_.size());
  return columns_ <= 1 ? n : (n + columns_ - 1) / columns_;
}

// Replaces all rows. `columns` must be at least 1, since it is also the step of the loop over the
// questions.
void GabaritoCardList::build(int columns) {
  // Several rebuilds queued for the same count do the work once.
  if (columns == columns_) return;
  columns_ = columns;
  // get_children returns a separate vector, so removing while looping is fine. The rows are
  // managed, so removal from the list also frees them and their cards.
  for (auto* c : list_->get_children()) list_->remove(*c);
  for (std::size_t i = 0; i < gabarito_.size(); i += static_cast<std::size_t>(columns)) {
    auto* row =
        Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, statsPx(10 * r_.scaleFactor()));
    row->set_name("gabarito-row");
    row->set_homogeneous(true);
    for (int k = 0; k < columns; ++k) {
      const std::size_t idx = i + static_cast<std::size_t>(k);
      if (idx < gabarito_.size()) {
        auto* card = Gtk::make_managed<GabaritoCard>(
            r_, gabarito_[idx], gabaritoAnswerFor(answers_, gabarito_[idx].questionOrder));
        // A shorter card keeps its own height beside a taller neighbour.
        card->set_valign(Gtk::ALIGN_START);
        row->pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
      } else {
        // Fills the place after the last question. The row is homogeneous, so without this box a
        // lone card would stretch over the full width.
        auto* empty = Gtk::make_managed<Gtk::Box>();
        empty->set_name("gabarito-empty-half");
        row->pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
      }
    }
    list_->pack_start(*row, Gtk::PACK_SHRINK);
  }
  // Rows added after the list was first shown would otherwise stay hidden.
  list_->show_all();
}

void GabaritoCardList::on_size_allocate(Gtk::Allocation& a) {
  Gtk::Box::on_size_allocate(a);
  if (!adaptive_) return;
  const int want = gabaritoDialogColumns(a.get_width());
  // Swapping children in the middle of an allocation would disturb the layout pass under way, so
  // the rebuild is put off. Comparing first avoids queuing one on each pass.
  if (want != columns_) beforeNextFrame([this, want] { build(want); });
}

GabaritoSheet::GabaritoSheet(const Responsive& r, const std::vector<GabaritoQuestion>& gabarito,
                             const std::vector<MyAnswer>& myAnswers, double windowHeight)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("gabarito-sheet");
  // A window 900 high gives 765; below about 235 the floor of 200 takes over.
  const double cap = std::max(200.0, 0.85 * windowHeight);
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
    canvas::setColour(c, kCardFace);
    cairo_fill(c);
    // The grab handle is 40 by 4, centred, and ends 12 from the top; the header's top margin of 26
    // keeps clear of it.
    canvas::roundedRect(c, w / 2 - 20, 8, 40, 4, 2);
    canvas::setColour(c, kHoverGrey);
    cairo_fill(c);
  });
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->set_margin_top(26);
  header->set_margin_start(18);
  header->set_margin_end(18);
  header->set_margin_bottom(12);
  header->pack_start(*statsIcon(0xE219, r.icon(18), kGold), Gtk::PACK_SHRINK);
  header->pack_start(*statsLabel("Gabarito", r.text(17), 800, kWhite), Gtk::PACK_EXPAND_WIDGET);
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("gabarito-close");
  // The handler belongs to the button it captures, so the pointer stays valid for as long as a tap
  // can arrive.
  close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
  close->box().pack_start(*statsIcon(0xE1B2, r.icon(20), kGrey), Gtk::PACK_SHRINK);
  header->pack_end(*close, Gtk::PACK_SHRINK);
  panel->box().pack_start(*header, Gtk::PACK_SHRINK);
  panel->box().pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  // The sheet stays at one column whatever its width.
  auto* list = Gtk::make_managed<GabaritoCardList>(r, gabarito, myAnswers, false);
  panel->box().pack_start(*list, Gtk::PACK_EXPAND_WIDGET);
  panel->set_size_request(-1, statsPx(cap));
  pack_start(*panel, Gtk::PACK_EXPAND_WIDGET);
}

// The result is managed: it has to be handed on to be shown, as showGabaritoSheet does, and is not
// deleted by the caller.
DesktopDialog* gabaritoDialog(const Responsive& r, const std::vector<GabaritoQuestion>& gabarito,
                              const std::vector<MyAnswer>& myAnswers) {
  int64_t correct = 0;
  for (const auto& a : myAnswers) correct += a.isCorrect ? 1 : 0;
  // Counts stored answers, with or without a choice, but not more than there are questions: 12
  // answers to 10 questions count as 10. At 0 the score pill is left out.
  const auto answered = std::clamp<int64_t>(static_cast<int64_t>(myAnswers.size()), 0,
                                            static_cast<int64_t>(gabarito.size()));
  DesktopDialogConfig c;
  c.icon = 0xE219;
  c.accent = kGold;
  c.title = "Gabarito";
  c.subtitle = fmt::format("{} questões", gabarito.size());
  if (answered > 0) {
    auto* pill = Gtk::make_managed<StatsChip>(
        r, fmt::format("Você acertou {} de {}", correct, answered), kGreen);
    pill->set_name("gabarito-score-pill");
    c.headerTrailing = pill;
  }
  c.child = Gtk::make_managed<GabaritoCardList>(r, gabarito, myAnswers, true);
  c.maxWidth = 1040;
  c.maxHeight = 820;
  // The list brings its own scrolled window and its own border, so the dialog adds neither
  // scrolling nor padding.
  c.scrollable = false;
  c.bodyPadding = EdgeInsets{};
  c.palette = DesktopDialogPalette::dark();
  return Gtk::make_managed<DesktopDialog>(c);
}

// The container is chosen once, on opening. Both lists copy their data, so the caller's vectors
// may go away after the return.
void showGabaritoSheet(Gtk::Widget& context, const std::vector<GabaritoQuestion>& gabarito,
                       const std::vector<MyAnswer>& myAnswers) {
  const Responsive r = responsiveFor(context);
  if (DesktopDialog::applies(context)) {
    DesktopDialog::show(context, *gabaritoDialog(r, gabarito, myAnswers));
    return;
  }
  auto* host = OverlayHost::of(context);
  // Without an overlay host nothing opens, and the caller is not told.
  if (!host) return;
  SheetOptions o;
  // GabaritoSheet works out its height from the window itself, so the host is given the full
  // height as its limit.
  o.maxHeightFraction = 1.0;
  host->showSheet(
      *Gtk::make_managed<GabaritoSheet>(r, gabarito, myAnswers, windowMetricsOf(context).height),
      o);
}

}  // namespace pexaro
