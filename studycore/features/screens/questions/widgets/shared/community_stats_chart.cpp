#include "features/screens/questions/widgets/shared/community_stats_chart.h"

#include <chrono>
#include <cmath>
#include <functional>

#include <glibmm/main.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/tooltip.h>
#include <pangomm/layout.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/shared/question_sheet_frame.h"
#include "features/screens/questions/widgets/shared/question_sheet_rules.h"

namespace pexaro {

namespace {

using canvas::roundedRect;
using canvas::setColour;

constexpr double kCscBarWidth = 28;
constexpr double kCscAxisRoom = 24;

Glib::RefPtr<Pango::Layout> cscLayout(Gtk::Widget& w, const std::string& text, double size,
                                      int weight) {
  auto layout = w.create_pango_layout(text);
  Pango::FontDescription d("Poppins");
  d.set_absolute_size(size * PANGO_SCALE);
  d.set_weight(static_cast<Pango::Weight>(weight));
  layout->set_font_description(d);
  return layout;
}

struct CscColors {
  Color surfaceLight, textPrimary, textSecondary, textTertiary, border, tooltipBg;
};

CscColors cscColors(QuestionsDisplayNotifier& d) {
  return {d.surfaceLight(), d.textPrimary(),   d.textSecondary(),
          d.textTertiary(), d.borderDefault(), d.isDark() ? palette::kSurface : palette::kWhite};
}

// One bar per key over a track reaching the top of the scale; letters underneath.
class CscBars : public Gtk::DrawingArea {
 public:
  CscBars(const CommunityStatsChartInput& in, CscColors colors, std::function<double()> grown)
      : in_(in), c_(colors), grown_(std::move(grown)) {
    set_name("stats-bars");
    set_size_request(-1, 150);
    set_hexpand(true);
    set_has_tooltip(true);
    signal_query_tooltip().connect([this](int x, int, bool, const Glib::RefPtr<Gtk::Tooltip>& tip) {
      int i = barAt(x);
      if (i < 0) return false;
      std::string label = i < static_cast<int>(in_.labels.size()) ? in_.labels[i] : "";
      tip->set_text(
          statsTooltip(label, statsCountOf(in_.stats, in_.ids[i]), in_.stats.total_attempts));
      return true;
    });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    const double plotH = h - kCscAxisRoom;
    const double top = statsAxisTop(statsMaxCount(in_.stats, in_.ids));
    const int n = static_cast<int>(in_.ids.size());
    for (int i = 0; i < n; ++i) {
      double cx = centre(i, w);
      double x = cx - kCscBarWidth / 2;
      roundedRect(c, x, 0, kCscBarWidth, plotH, canvas::Radii{6, 6, 0, 0});
      setColour(c, c_.surfaceLight);
      cairo_fill(c);
      int64_t count = statsCountOf(in_.stats, in_.ids[i]);
      double bh = plotH * std::clamp(count / top, 0.0, 1.0) * grown_();
      auto tone = statsBarTone(in_.ids[i], in_.correctId, in_.selectedId);
      if (bh > 0) {
        roundedRect(c, x, plotH - bh, kCscBarWidth, bh, canvas::Radii{6, 6, 0, 0});
        setColour(c, statsBarColor(tone));
        cairo_fill(c);
      }
      if (i < static_cast<int>(in_.labels.size()) && !in_.labels[i].empty()) {
        bool correct = in_.correctId && in_.ids[i] == *in_.correctId;
        auto layout = cscLayout(*this, in_.labels[i], 12, correct ? 700 : 500);
        int lw = 0, lh = 0;
        layout->get_pixel_size(lw, lh);
        setColour(c, correct ? kSheetGreen : c_.textSecondary);
        cairo_move_to(c, cx - lw / 2.0, plotH + (kCscAxisRoom - lh) / 2.0);
        pango_cairo_show_layout(c, layout->gobj());
      }
    }
    return true;
  }

 private:
  // Bars spread evenly over the width, as a chart's groups are.
  double centre(int i, double w) const {
    const int n = std::max<int>(1, static_cast<int>(in_.ids.size()));
    return w * (i + 0.5) / n;
  }
  int barAt(int x) const {
    const double w = get_allocated_width();
    for (int i = 0; i < static_cast<int>(in_.ids.size()); ++i)
      if (std::abs(x - centre(i, w)) <= kCscBarWidth / 2 + 4) return i;
    return -1;
  }
  CommunityStatsChartInput in_;
  CscColors c_;
  std::function<double()> grown_;
};

// Correct against wrong from the top, with each share written on its section.
class CscRing : public Gtk::DrawingArea {
 public:
  CscRing(const CommunityStats& stats, std::function<double()> grown)
      : stats_(stats), grown_(std::move(grown)) {
    set_name("stats-ring");
    set_size_request(120, 120);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    const double cx = w / 2, cy = h / 2, inner = 18, outer = 58;
    const double total = static_cast<double>(stats_.total_attempts);
    const double right = total > 0 ? stats_.correct_attempts / total : 0;
    StatsRing ring = statsRing(stats_);
    struct Part {
      double share;
      Color colour;
      int percent;
    };
    const Part parts[2] = {{right, kSheetGreen, ring.correctPercent},
                           {1 - right, kSheetRed, ring.wrongPercent}};
    double start = -M_PI / 2;
    const bool both = right > 0 && right < 1;
    const double g = grown_();
    for (const auto& part : parts) {
      if (part.share <= 0 || g <= 0) continue;
      // Growing, the sections sweep out from the top together.
      double sweep = part.share * 2 * M_PI * g;
      // Two points of room between the sections, taken from each end.
      double gapOuter = both ? 1.0 / outer : 0, gapInner = both ? 1.0 / inner : 0;
      double a0 = start, a1 = start + sweep;
      cairo_new_path(c);
      cairo_arc(c, cx, cy, outer, a0 + gapOuter, a1 - gapOuter);
      cairo_arc_negative(c, cx, cy, inner, a1 - gapInner, a0 + gapInner);
      cairo_close_path(c);
      setColour(c, part.colour);
      cairo_fill(c);
      auto layout = cscLayout(*this, std::to_string(part.percent) + "%", 12, 700);
      int lw = 0, lh = 0;
      layout->get_pixel_size(lw, lh);
      double mid = (a0 + a1) / 2, r = (inner + outer) / 2;
      setColour(c, palette::kWhite);
      cairo_move_to(c, cx + r * std::cos(mid) - lw / 2.0, cy + r * std::sin(mid) - lh / 2.0);
      pango_cairo_show_layout(c, layout->gobj());
      start = a1;
    }
    return true;
  }

 private:
  CommunityStats stats_;
  std::function<double()> grown_;
};

Gtk::Widget* cscLegendDot(Color colour, const std::string& label, Color text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
  auto* dot = Gtk::make_managed<Surface>();
  dot->set_size_request(8, 8);
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->setPainter([colour](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    setColour(cr, colour);
    cairo_fill(cr);
  });
  row->pack_start(*dot, Gtk::PACK_SHRINK);
  row->pack_start(*sheetLabel(label, 10, 500, text), Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* cscBarSection(const CscColors& c, Gtk::Widget* bars) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  col->set_hexpand(true);
  col->pack_start(*sheetLabel("Marcações por alternativa", 11, 500, c.textTertiary),
                  Gtk::PACK_SHRINK);
  col->pack_start(*bars, Gtk::PACK_SHRINK);
  return col;
}

Gtk::Widget* cscPieSection(const CscColors& c, Gtk::Widget* ring) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* caption = sheetLabel("Acertos vs Erros", 11, 500, c.textTertiary);
  caption->set_xalign(0.5);
  col->pack_start(*caption, Gtk::PACK_SHRINK);
  ring->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*ring, Gtk::PACK_SHRINK);
  auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  legend->set_halign(Gtk::ALIGN_CENTER);
  legend->pack_start(*cscLegendDot(kSheetGreen, "Acertos", c.textTertiary), Gtk::PACK_SHRINK);
  legend->pack_start(*cscLegendDot(kSheetRed, "Erros", c.textTertiary), Gtk::PACK_SHRINK);
  col->pack_start(*legend, Gtk::PACK_SHRINK);
  return col;
}

}  // namespace

CommunityStatsChart::CommunityStatsChart(CommunityStatsChartInput input,
                                         QuestionsDisplayNotifier& display)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
      input_(std::move(input)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      grow_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(kGrowMs))) {
  set_name("community-stats-chart");
  grow_->signalValue().connect([this] {
    for (auto* w : painted_) w->queue_draw();
  });
  if (input_.stats.total_attempts < 1) return;
  CscColors c = cscColors(display);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* bar = Gtk::make_managed<Surface>();
  bar->set_size_request(3, 14);
  bar->set_valign(Gtk::ALIGN_CENTER);
  bar->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 1.5);
    setColour(cr, kSheetGold);
    cairo_fill(cr);
  });
  header->pack_start(*bar, Gtk::PACK_SHRINK);
  LabelStyle hs;
  hs.size = 12;
  hs.weight = 600;
  hs.letterSpacing = 0.3;
  hs.colour = c.textSecondary;
  header->pack_start(*styledLabel("Estatísticas da Comunidade", hs), Gtk::PACK_SHRINK);
  pack_start(*header, Gtk::PACK_SHRINK);

  // Bars and ring side by side above 500 of width, stacked below.
  auto* area = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  area->set_name("stats-area");
  auto grownOf = [this] { return this->grown(); };
  auto* barChart = Gtk::make_managed<CscBars>(input_, c, grownOf);
  auto* ringChart = Gtk::make_managed<CscRing>(input_.stats, grownOf);
  painted_ = {barChart, ringChart};
  auto* bars = cscBarSection(c, barChart);
  auto* pie = cscPieSection(c, ringChart);
  area->pack_start(*bars, Gtk::PACK_SHRINK);
  area->pack_start(*pie, Gtk::PACK_SHRINK);
  pack_start(*area, Gtk::PACK_SHRINK);
  auto wide = std::make_shared<std::optional<bool>>();
  auto arrange = [area, bars, pie, wide](bool w) {
    *wide = w;
    area->set_orientation(w ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
    // Side by side the bars take what the ring's 180 leave.
    gtk_box_set_child_packing(area->gobj(), bars->gobj(), w, TRUE, 0, GTK_PACK_START);
    gtk_box_set_child_packing(area->gobj(), pie->gobj(), FALSE, FALSE, 0, GTK_PACK_START);
    pie->set_size_request(w ? 180 : -1, -1);
    pie->set_halign(w ? Gtk::ALIGN_END : Gtk::ALIGN_CENTER);
    pie->set_valign(Gtk::ALIGN_START);
  };
  arrange(false);
  signal_size_allocate().connect([this, arrange, wide](Gtk::Allocation& a) {
    bool w = a.get_width() > kStatsBarAreaWide;
    if (*wide == w) return;
    *wide = w;
    // Switching inside an allocation would nest layouts; the next idle turn does it.
    auto alive = widgetLifetime(*this);
    beforeNextFrame([arrange, w, alive] {
      if (alive) arrange(w);
    });
  });

  auto* caption = sheetLabel(statsCaption(input_.stats.total_attempts), 12, 400, c.textTertiary);
  caption->set_name("stats-caption");
  caption->set_xalign(0.5);
  pack_start(*caption, Gtk::PACK_SHRINK);
  show_all();
}

CommunityStatsChart::~CommunityStatsChart() {
  grow_->stop();
  painted_.clear();
}

double CommunityStatsChart::grown() const {
  return curves::easeOutCubic(grow_->value());
}

void CommunityStatsChart::on_map() {
  Gtk::Box::on_map();
  // Once: a chart scrolled out of view and back keeps its full size.
  if (grow_->isDismissed() && !grow_->isAnimating()) grow_->forward();
}

Gtk::Widget* buildCommunityStatsDialog(CommunityStatsChartInput input,
                                       QuestionsDisplayNotifier& display) {
  DesktopDialogConfig c;
  c.icon = kMenuStatsIcon;
  c.accent = kSheetPurple;
  c.title = "Estatísticas da Comunidade";
  c.subtitle = "Como a comunidade respondeu esta questão";
  c.child = Gtk::make_managed<CommunityStatsChart>(std::move(input), display);
  c.maxWidth = 640;
  c.scrollable = true;
  auto p = display.dialogPalette();
  c.palette =
      DesktopDialogPalette{p.surface,       p.border,       p.subtleBorder,   p.primaryText,
                           p.secondaryText, p.tertiaryText, p.pageBackground, p.raisedSurface};
  auto* dialog = Gtk::make_managed<DesktopDialog>(c);
  dialog->set_name("community-stats-dialog");
  dialog->show_all();
  return dialog;
}

Gtk::Widget* buildCommunityStatsSheet(CommunityStatsChartInput input,
                                      QuestionsDisplayNotifier& display, bool enemTitle) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body->set_border_width(20);
  body->pack_start(*Gtk::make_managed<CommunityStatsChart>(std::move(input), display),
                   Gtk::PACK_SHRINK);
  QuestionSheetHeader h;
  h.icon = kMenuStatsIcon;
  h.iconColor = kSheetPurple;
  h.title = enemTitle ? "Estatísticas da comunidade" : "Estatísticas da Comunidade";
  return questionSheetFrame(display, h, *body, "community-stats-sheet");
}

}  // namespace pexaro
