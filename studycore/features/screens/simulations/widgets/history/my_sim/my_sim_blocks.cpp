#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks.h"

#include <fmt/format.h>
#include <gtkmm/flowbox.h>

#include "core/theme/palette.h"
#include "core/utils/tag_label.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"
#include "features/screens/simulations/widgets/history/ui/stats_hero.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

Gtk::Box* mySimColumn(int spacing = 0) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

Gtk::FlowBox* mySimWrap(int spacing) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_homogeneous(false);
  flow->set_column_spacing(spacing);
  flow->set_row_spacing(spacing);
  flow->set_max_children_per_line(30);
  return flow;
}

Gtk::Widget* mySimTakeaway(const Responsive& r, const Takeaway& t, int marginTop = 12) {
  auto* w = StatsTakeaway::of(r, t);
  w->set_margin_top(marginTop);
  return w;
}

Gtk::Widget* mySimComparisonRow(const Responsive& r, const std::string& label, int64_t pct,
                                Color tone, bool emphasis) {
  auto* col = mySimColumn(5);
  col->set_name("my-sim-comparison-row");
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  top->pack_start(
      *statsLabel(label, r.text(12.5), emphasis ? 700 : 400, emphasis ? kWhite : kLightGrey),
      Gtk::PACK_EXPAND_WIDGET);
  auto* v = statsLabel(fmt::format("{}%", pct), r.text(emphasis ? 16 : 13), 800, tone, false, 1);
  v->set_ellipsize(Pango::ELLIPSIZE_NONE);
  top->pack_end(*v, Gtk::PACK_SHRINK);
  col->pack_start(*top, Gtk::PACK_SHRINK);
  col->pack_start(
      *Gtk::make_managed<SimStatBar>(static_cast<double>(pct) / 100.0, tone, emphasis ? 10 : 6),
      Gtk::PACK_SHRINK);
  return col;
}

std::string mySimSeconds(double v) {
  return fmt::format("{}s", statsNearest(v));
}

}  // namespace

Gtk::Widget* mySimHero(const Responsive& r, const MySimView& v) {
  StatsResultHeroArgs a;
  a.scorePct = v.scorePct();
  a.correct = v.correct();
  a.total = v.total();
  a.headline = v.headlineOverride();
  a.subtitle = v.subtitle();
  if (const auto hex = v.heroAccent()) a.accent = Color::parseHex(*hex);
  if (v.insights()) a.xp = v.insights()->run.xpEarned;
  a.facts = mySimHeroFacts(v);
  if (v.stats().leaderboard.size() >= 2) {
    a.markerPct = static_cast<double>(statsNearest(roomAvgScore(v.stats())));
    a.markerLabel = fmt::format("média da sala: {}%", v.roomAvgPct());
  }
  return Gtk::make_managed<StatsResultHero>(r, a);
}

Gtk::Widget* mySimMetrics(const Responsive& r, const MySimView& v) {
  std::vector<StatsMetric> m;
  const auto total = v.total();
  m.push_back({0xE06C,
               "Acertos",
               std::to_string(v.correct()),
               fmt::format("de {}", total),
               kGreen,
               {},
               " pontos",
               false});
  m.push_back({0xE1B2,
               "Erros",
               std::to_string(v.wrong()),
               v.blank() == 0 ? fmt::format("de {}", total) : std::string("respondidas errado"),
               kRed,
               {},
               " pontos",
               false});
  if (v.blank() > 0)
    m.push_back({0xE07E,
                 "Em branco",
                 std::to_string(v.blank()),
                 "sem resposta",
                 kAmber,
                 {},
                 " pontos",
                 false});
  if (v.avgSeconds() > 0)
    m.push_back({0xE296, "Ritmo de leitura", fmt::format("{}s", v.avgSeconds()),
                 "tempo em cima de cada questão", kLightBlue, v.paceDelta(), "s", true});
  const auto L = v.stats().leaderboard.size();
  if (L >= 2)
    m.push_back({0xE1A4, "vs. sala", fmt::format("{}%", v.roomAvgPct()),
                 fmt::format("média dos {}", L), kPurple, v.deltaVsRoom(), " pontos", false});
  if (const auto spare = v.sparePct())
    m.push_back({0xE1E0,
                 "Tempo de sobra",
                 fmt::format("{}%", *spare),
                 "do limite da prova",
                 kGold,
                 {},
                 " pontos",
                 false});
  return Gtk::make_managed<StatsMetricStrip>(r, m, 148);
}

Gtk::Widget* mySimSkills(const Responsive& r, const MySimView& v) {
  auto* col = mySimColumn(8);
  const auto skills = v.skills();
  const std::string axis = v.skillAxisLabel();
  col->pack_start(*Gtk::make_managed<StatsPanelHeader>(
                      r, "Como você foi por " + axis,
                      fmt::format("{} {}s desta prova", skills.size(), axis), 0xE1D0, kPurple),
                  Gtk::PACK_SHRINK);
  const auto measured = v.skillsMeasured();
  for (std::size_t i = 0; i < measured.size(); ++i) {
    const auto& s = measured[i];
    StatsSkillTileArgs a;
    a.tag = s.name;
    a.scorePct = s.pct;
    a.correct = s.correct;
    a.total = s.total;
    if (s.historyPct) a.delta = s.pct - *s.historyPct;
    a.lowSample = s.total < 4;
    a.index = static_cast<int>(i);
    col->pack_start(*Gtk::make_managed<StatsSkillTile>(r, a), Gtk::PACK_SHRINK);
  }
  const auto single = v.skillsSingleTouch();
  if (!single.empty()) {
    auto* box = mySimColumn(6);
    box->set_name("my-sim-single-touch");
    box->pack_start(*statsLabel("Caiu uma vez cada", r.text(11), 500, kGrey), Gtk::PACK_SHRINK);
    auto* chips = mySimWrap(6);
    for (const auto& s : single)
      chips->add(*Gtk::make_managed<StatsChip>(r, tagLabel(s.name), s.correct >= 1 ? kGreen : kRed,
                                               s.correct >= 1 ? 0xE06C : 0xE1B2));
    box->pack_start(*chips, Gtk::PACK_SHRINK);
    col->pack_start(*box, Gtk::PACK_SHRINK);
  }
  col->pack_start(*mySimTakeaway(r, mySimSkillTakeaway(v), 4), Gtk::PACK_SHRINK);
  if (v.insights() && v.insights()->tagsOverlap)
    col->pack_start(*Gtk::make_managed<StatsSampleNote>(r), Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsPanel>(r, *col);
}

Gtk::Widget* mySimReviewList(const Responsive& r, const MySimView& v) {
  auto* col = mySimColumn(8);
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Comece por aqui", std::string("As erradas mais fáceis de recuperar"), 0xE180, kAmber),
      Gtk::PACK_SHRINK);
  const auto list = v.reviewList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& q = list[i];
    const Color tone = mySimReviewTone(q);
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    tile->set_name("my-sim-review-tile");
    tile->setPadding(EdgeInsets::all(10));
    tile->setPainter([tone](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
      canvas::setColour(c, kRaised);
      cairo_fill_preserve(c);
      canvas::setColour(c, tone.withOpacity(0.45));
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    auto* badge = Gtk::make_managed<Surface>();
    badge->set_size_request(34, 34);
    badge->set_valign(Gtk::ALIGN_CENTER);
    badge->setPainter([tone](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h, 9);
      canvas::setColour(c, tone.withOpacity(0.16));
      cairo_fill(c);
    });
    auto* n = statsLabel(std::to_string(q.order), r.text(13), 800, tone, false, 0.5);
    n->set_ellipsize(Pango::ELLIPSIZE_NONE);
    badge->box().pack_start(*n, Gtk::PACK_EXPAND_WIDGET);
    tile->box().pack_start(*badge, Gtk::PACK_SHRINK);
    auto* texts = mySimColumn(2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*statsLabel(q.group ? tagLabel(*q.group) : fmt::format("Questão {}", q.order),
                                  r.text(12.5), 600, kWhite),
                      Gtk::PACK_SHRINK);
    auto* reason = statsLabel(mySimReviewReason(q), r.text(11), 400, kLightGrey, true);
    reason->set_lines(2);
    reason->set_ellipsize(Pango::ELLIPSIZE_END);
    reason->set_name("my-sim-review-reason");
    texts->pack_start(*reason, Gtk::PACK_SHRINK);
    tile->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    auto* right = mySimColumn(4);
    right->set_valign(Gtk::ALIGN_CENTER);
    if (q.correctLabel)
      right->pack_start(*Gtk::make_managed<StatsChip>(r, "Gab. " + *q.correctLabel, kGreen),
                        Gtk::PACK_SHRINK);
    if (q.difficulty) {
      const double d = static_cast<double>(*q.difficulty);
      auto* word = statsLabel(Glib::ustring(difficultyWord(d)).lowercase(), r.text(10.5), 600,
                              difficultyColour(d), false, 1);
      word->set_ellipsize(Pango::ELLIPSIZE_NONE);
      right->pack_start(*word, Gtk::PACK_SHRINK);
    }
    tile->box().pack_end(*right, Gtk::PACK_SHRINK);
    col->pack_start(*Gtk::make_managed<SimEntrance>(*tile, static_cast<int>(i), 10, 0),
                    Gtk::PACK_SHRINK);
  }
  if (const auto t = mySimClutchTakeaway(v))
    col->pack_start(*mySimTakeaway(r, *t, 4), Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsPanel>(r, *col, std::nullopt, kAmber);
}

Gtk::Widget* mySimPace(const Responsive& r, const MySimView& v) {
  auto* col = mySimColumn(0);
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Ritmo de leitura, questão a questão",
          std::string("Verde acertou · vermelho errou · cinza em branco"), 0xE1E0, kLightBlue),
      Gtk::PACK_SHRINK);
  col->pack_start(
      *Gtk::make_managed<StatsQuestionBarChart>(
          r, mySimTimePoints(v), mySimSeconds, std::nullopt, static_cast<double>(v.avgSeconds()),
          fmt::format("sua média {}s", v.avgSeconds()), r.width() >= 600 ? 210 : 170),
      Gtk::PACK_SHRINK);
  std::vector<Gtk::Widget*> legend{Gtk::make_managed<StatsLegendDot>(r, kGreen, "acertou"),
                                   Gtk::make_managed<StatsLegendDot>(r, kRed, "errou")};
  if (v.blank() > 0) legend.push_back(Gtk::make_managed<StatsLegendDot>(r, kGrey, "em branco"));
  if (v.isMultiplayer())
    legend.push_back(Gtk::make_managed<StatsLegendDot>(r, kRaised, "sombra = tempo da sala"));
  col->pack_start(*statsLegendRow(legend), Gtk::PACK_SHRINK);
  col->pack_start(*mySimTakeaway(r, mySimPaceTakeaway(v)), Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsPanel>(r, *col);
}

Gtk::Widget* mySimTrend(const Responsive& r, const MySimView& v) {
  auto* col = mySimColumn(0);
  const auto points = mySimTrendPoints(v);
  Gtk::Widget* trailing = nullptr;
  if (v.insights() && v.insights()->personal.isNewRecord)
    trailing = Gtk::make_managed<StatsChip>(r, "RECORDE", kGold, 0xE373);
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Sua evolução", fmt::format("{} simulados · o dourado é este", points.size()), 0xE2A5,
          kGold, trailing),
      Gtk::PACK_SHRINK);
  col->pack_start(
      *Gtk::make_managed<StatsTrendChart>(r, points, kPurple, r.width() >= 600 ? 210 : 180, "%"),
      Gtk::PACK_SHRINK);
  col->pack_start(*mySimTakeaway(r, mySimTrendTakeaway(v)), Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsPanel>(r, *col);
}

Gtk::Widget* mySimExpectation(const Responsive& r, const MySimView& v) {
  auto* col = mySimColumn(10);
  const int64_t e = v.insights() ? v.insights()->difficulty.expectedPct.value_or(0) : 0;
  const int64_t d = mySimExpectationDelta(v).value_or(0);
  const bool onTarget = d >= 0;
  const auto avg = v.avgDifficulty();
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Contra o esperado",
          avg ? "Dificuldade média " + statsDecimal(*avg) + " de 10"
              : std::string("Quanto a prova costuma render"),
          0xE180, onTarget ? kGreen : kAmber, Gtk::make_managed<StatsDeltaChip>(r, d, " pontos")),
      Gtk::PACK_SHRINK);
  col->pack_start(*mySimComparisonRow(r, "Você", v.scorePct(), statsScoreColor(v.scorePct()), true),
                  Gtk::PACK_SHRINK);
  col->pack_start(*mySimComparisonRow(r, "Esperado nesta prova", e, kGrey, false),
                  Gtk::PACK_SHRINK);
  if (v.stats().leaderboard.size() >= 2)
    col->pack_start(*mySimComparisonRow(r, "Média da sala", v.roomAvgPct(), kPurple, false),
                    Gtk::PACK_SHRINK);
  const auto buckets = mySimDifficultyBuckets(v);
  if (buckets.size() >= 2) {
    col->pack_start(*Gtk::make_managed<StatsDifficultyChart>(r, buckets, 200), Gtk::PACK_SHRINK);
    col->pack_start(
        *statsLegendRow({Gtk::make_managed<StatsLegendDot>(r, kGold, "você"),
                         Gtk::make_managed<StatsLegendDot>(r, kGrey, "esperado", true)}),
        Gtk::PACK_SHRINK);
  }
  col->pack_start(*mySimTakeaway(r, mySimExpectationTakeaway(v), 2), Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsPanel>(r, *col, std::nullopt,
                                       onTarget ? std::optional<Color>(kGreen) : std::nullopt);
}

// ---- Question map and detail

MySimQuestionMap::MySimQuestionMap(const Responsive& r, const MySimView& v)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), r_(r), questions_(v.questions()) {
  set_name("my-sim-question-map");
  auto* col = mySimColumn(0);
  col->pack_start(
      *Gtk::make_managed<StatsPanelHeader>(
          r, "Mapa da prova", fmt::format("{} questões · toque para ver o detalhe", v.total()),
          0xE1D0, kPurple),
      Gtk::PACK_SHRINK);
  col->pack_start(
      *Gtk::make_managed<StatsQuestionGrid>(
          r, mySimQuestionCells(v), [this](const QuestionCell& c) { openDetail(c.number); }),
      Gtk::PACK_SHRINK);
  if (const auto t = mySimGoldFrameTakeaway(v))
    col->pack_start(*mySimTakeaway(r, *t), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<StatsPanel>(r, *col), Gtk::PACK_SHRINK);
}

void MySimQuestionMap::openDetail(int64_t number) {
  if (questions_.empty()) return;
  auto it = std::find_if(questions_.begin(), questions_.end(),
                         [number](const MySimQuestion& q) { return q.order == number; });
  const MySimQuestion& q = it == questions_.end() ? questions_.front() : *it;
  const Responsive r = responsiveFor(*this);
  if (DesktopDialog::applies(*this)) {
    DesktopDialog::show(*this, *mySimQuestionDialog(r, q));
    return;
  }
  if (auto* host = OverlayHost::of(*this)) {
    SheetOptions o;
    host->showSheet(*Gtk::make_managed<MySimQuestionSheet>(r, q), o);
  }
}

MySimQuestionSheet::MySimQuestionSheet(const Responsive& r, const MySimQuestion& q)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("my-sim-question-sheet");
  const auto state = questionState(q);
  const Color tone = questionStateTone(state);
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  card->setPadding(EdgeInsets::all(18));
  card->setPainter([tone](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h + 20, canvas::Radii{22, 22, 0, 0});
    canvas::setColour(c, kCardFace);
    cairo_fill_preserve(c);
    canvas::setColour(c, tone.withOpacity(0.6));
    cairo_set_line_width(c, 1.5);
    cairo_stroke(c);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(40, 40);
  badge->setPainter([tone](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 10);
    canvas::setColour(c, tone.withOpacity(0.16));
    cairo_fill(c);
  });
  auto* n = statsLabel(std::to_string(q.order), r.text(15), 900, tone, false, 0.5);
  n->set_ellipsize(Pango::ELLIPSIZE_NONE);
  badge->box().pack_start(*n, Gtk::PACK_EXPAND_WIDGET);
  head->pack_start(*badge, Gtk::PACK_SHRINK);
  auto* title = statsLabel(q.group ? tagLabel(*q.group) : fmt::format("Questão {}", q.order),
                           r.text(16), 900, kWhite);
  title->set_name("my-sim-sheet-title");
  head->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("my-sim-sheet-close");
  close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
  close->box().pack_start(*statsIcon(0xE1B2, r.icon(20), kGrey), Gtk::PACK_SHRINK);
  head->pack_end(*close, Gtk::PACK_SHRINK);
  card->box().pack_start(*head, Gtk::PACK_SHRINK);
  for (const auto& f : questionFacts(q, true)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("my-sim-fact-row");
    row->pack_start(*statsLabel(f.label, r.text(12.5), 400, kLightGrey), Gtk::PACK_EXPAND_WIDGET);
    auto* value = statsLabel(f.value, r.text(12.5), 700, kWhite, false, 1);
    value->set_ellipsize(Pango::ELLIPSIZE_NONE);
    row->pack_end(*value, Gtk::PACK_SHRINK);
    card->box().pack_start(*row, Gtk::PACK_SHRINK);
  }
  pack_start(*card, Gtk::PACK_SHRINK);
}

DesktopDialog* mySimQuestionDialog(const Responsive& r, const MySimQuestion& q) {
  const auto state = questionState(q);
  DesktopDialogConfig c;
  c.icon = state == QuestionState::blank ? 0xE07E : state == QuestionState::right ? 0xE07C : 0xE084;
  c.accent = questionStateTone(state);
  c.title = fmt::format("Questão {}", q.order);
  c.subtitle = questionStateText(state) + (q.group ? " · " + tagLabel(*q.group) : std::string());
  const auto facts = questionFacts(q, false);
  auto* grid = Gtk::make_managed<StatsFlowGrid>(
      [](double w) {
        return FlowLayout{3, (w - 20) / 3};
      },
      10);
  grid->set_name("my-sim-dialog-facts");
  for (const auto& f : facts) {
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 4);
    tile->set_name("my-sim-fact-tile");
    tile->setPadding(EdgeInsets::all(12));
    tile->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, palette::kRaisedSurface);
      cairo_fill(cr);
    });
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    top->pack_start(*statsIcon(0xE0F9, 12, kGrey), Gtk::PACK_SHRINK);
    top->pack_start(*statsLabel(f.label, r.text(11), 400, kLightGrey), Gtk::PACK_EXPAND_WIDGET);
    tile->box().pack_start(*top, Gtk::PACK_SHRINK);
    tile->box().pack_start(*statsLabel(f.value, r.text(15), 900, kWhite), Gtk::PACK_SHRINK);
    grid->append(*tile);
  }
  c.child = grid;
  c.maxWidth = 600;
  c.scrollable = true;
  c.palette = DesktopDialogPalette::dark();
  return Gtk::make_managed<DesktopDialog>(c);
}

// ---- Layouts

MySimViewLayout::MySimViewLayout(const Responsive& r, const MySimView& v,
                                 std::vector<Gtk::Widget*> extra)
    : wide_(r.width() >= 1024) {
  set_name("my-sim-view");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  const double pad = 16 * r.scaleFactor();
  auto enter = [](Gtk::Widget& w, int i) { return Gtk::make_managed<SimEntrance>(w, i, 16, 0); };
  if (!wide_) {
    auto* column = mySimColumn();
    column->set_name("my-sim-mobile-layout");
    column->set_border_width(static_cast<guint>(statsPx(pad)));
    std::vector<Gtk::Widget*> items{mySimHero(r, v), mySimMetrics(r, v)};
    if (!v.skills().empty()) items.push_back(mySimSkills(r, v));
    if (!v.reviewList().empty()) items.push_back(mySimReviewList(r, v));
    if (v.hasExpectation()) items.push_back(mySimExpectation(r, v));
    if (!v.timedQuestions().empty()) items.push_back(mySimPace(r, v));
    items.push_back(Gtk::make_managed<MySimQuestionMap>(r, v));
    if (v.hasTrend()) items.push_back(mySimTrend(r, v));
    for (auto* e : extra) items.push_back(e);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) column->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
      column->pack_start(*enter(*items[i], static_cast<int>(i)), Gtk::PACK_SHRINK);
    }
    add(*column);
    return;
  }
  auto* page = mySimColumn();
  page->set_name("my-sim-desktop-layout");
  page->set_border_width(static_cast<guint>(statsPx(pad)));
  page->pack_start(*enter(*mySimHero(r, v), 0), Gtk::PACK_SHRINK);
  page->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
  page->pack_start(*enter(*mySimMetrics(r, v), 1), Gtk::PACK_SHRINK);
  page->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
  std::vector<Gtk::Widget*> left, right;
  if (v.hasExpectation()) left.push_back(mySimExpectation(r, v));
  if (v.hasTiming()) left.push_back(mySimPace(r, v));
  left.push_back(Gtk::make_managed<MySimQuestionMap>(r, v));
  for (auto* e : extra) left.push_back(e);
  if (v.hasSkills()) right.push_back(mySimSkills(r, v));
  if (!v.reviewList().empty()) right.push_back(mySimReviewList(r, v));
  if (v.hasTrend()) right.push_back(mySimTrend(r, v));
  auto build = [&](const std::vector<Gtk::Widget*>& blocks, int base, const char* name) {
    auto* col = mySimColumn();
    col->set_name(name);
    for (std::size_t p = 0; p < blocks.size(); ++p) {
      if (p > 0) col->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
      col->pack_start(*enter(*blocks[p], base + static_cast<int>(p)), Gtk::PACK_SHRINK);
    }
    return col;
  };
  auto* split = Gtk::make_managed<StatsFlexRow>(std::vector<double>{6, 5}, pad);
  split->append(*build(left, 2, "my-sim-left-column"));
  split->append(*build(right, 3, "my-sim-right-column"));
  page->pack_start(*split, Gtk::PACK_SHRINK);
  add(*Gtk::make_managed<MaxWidthBox>(*page, 1240));
}

}  // namespace pexaro
