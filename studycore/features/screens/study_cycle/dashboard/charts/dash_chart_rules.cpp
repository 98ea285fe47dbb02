/*
 * Turns dashboard records into what the charts draw: chart models, fractions, colours and
 * Portuguese texts. The functions are free and keep no state between calls. Lists are cut first,
 * by radialGroups or rankedSubjects, and the shown list then feeds the geometry: the ring count
 * sets the band and the inner radius, while subjectScaleMax gives the one scale that bar fills and
 * target ticks share. In the pace card, paceNewPerWeek drives paceVerdict, and paceStats reuses
 * both so that figure and verdict agree.
 */
#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_format.h"

namespace pexaro::dashcharts {

namespace {

// Rounds to whole tenths before splitting, so a carry reaches the integer part: 2.96 becomes 30
// tenths and reads "3,0".
std::string oneDecimalComma(double v) {
  const double tenths = std::round(v * 10);
  const auto whole = static_cast<long long>(tenths) / 10;
  const auto part = static_cast<long long>(std::abs(tenths)) % 10;
  return std::to_string(whole) + "," + std::to_string(part);
}

// The calendar day as the value reads in its own zone (a UTC midnight stays that day).
DashDate ownDay(const DateTime& t) {
  const CivilDateTime f = t.fields();
  return {f.year, f.month, f.day};
}

std::string roundedText(double v) {
  return std::to_string(static_cast<long long>(std::round(v)));
}

}  // namespace

// ---- Adherence

double adherenceColumnFraction(double availableWidth, std::size_t weeks) {
  // Written as !(x > 0) so that NaN takes the fallback too; the weeks test keeps the division
  // below from dividing by zero. With 1000 px and 10 weeks a slot is 100 px and the result 0.46.
  if (!(availableWidth > 0) || !std::isfinite(availableWidth) || weeks == 0) return 0.62;
  const double slot = availableWidth / static_cast<double>(weeks);
  return std::clamp(46 / slot, 0.12, 0.62);
}

// 230 at scale 1; the limits take over below a scale of about 0.87 and above about 1.3.
double adherenceChartHeight(double scale) {
  return std::clamp(scale * 230, 200.0, 300.0);
}

charts::TooltipContent adherenceTooltip(const DashWeek& week) {
  charts::TooltipContent out;
  out.title = "Semana de " + fmtDayMonth(ownDay(week.week_start));
  out.lines.push_back({kPurple, "Cronômetro " + formatStudyDuration(week.realSeconds())});
  if (week.manual_seconds > 0)
    out.lines.push_back({kLilac, "À mão " + formatStudyDuration(week.manual_seconds)});
  if (week.target_seconds > 0)
    out.lines.push_back({kGold, "Meta " + formatStudyDuration(week.target_seconds)});
  return out;
}

std::optional<std::size_t> adherenceWeekOf(std::optional<std::size_t> pointIndex,
                                           const std::vector<std::size_t>& grouped,
                                           std::size_t weeks) {
  // A point index outranks the group even when it is out of range: index 12 of 10 weeks gives
  // none, without trying the grouped points.
  std::optional<std::size_t> index = pointIndex;
  if (!index && !grouped.empty()) index = grouped.front();
  if (!index || *index >= weeks) return std::nullopt;
  return index;
}

charts::CartesianModel adherenceModel(const std::vector<DashWeek>& weeks, double availableWidth,
                                      bool zoomable) {
  charts::CartesianModel m;
  m.zoomable = zoomable;
  m.columnFraction = adherenceColumnFraction(availableWidth, weeks.size());
  m.valueLabel = [](double hours) {
    return fmtHoursShort(static_cast<std::int64_t>(std::llround(hours * 3600)));
  };
  m.valueStyle = {kGrey, 9.5, 400};
  m.categoryStyle = {kGrey, 9.5, 400};
  m.gridColour = Color(0xFF363640);  // One-off: the chart grid.
  m.gridDash = {4, 4};
  m.trackColour = kPurple;
  m.trackDash = {4, 4};
  m.legendIcon = 9;
  bool manual = false, target = false;
  charts::CartesianSeries timer{.name = "Cronômetro", .colour = kPurple};
  timer.topRadius = 3;
  timer.tappable = true;
  timer.duration = std::chrono::milliseconds(750);
  charts::CartesianSeries hand{.name = "Registrado à mão", .colour = kLilac.withOpacity(0.55)};
  hand.topRadius = 3;
  hand.duration = std::chrono::milliseconds(750);
  charts::CartesianSeries goal{
      .name = "Meta", .kind = charts::SeriesKind::stepLine, .colour = kGold};
  goal.dash = charts::Dash{5, 4};
  goal.lineWidth = 2;
  // Markers are drawn up to 16 weeks; from 17 on the target is a bare line.
  goal.markers = weeks.size() <= 16;
  goal.markerSize = 5;
  goal.markerBorderWidth = 1.5;
  goal.markerBorder = palette::kPageBackground;
  goal.duration = std::chrono::milliseconds(900);
  // Each week adds one entry to the categories and to every series, so a single index names the
  // same week in all of them and in the tooltip. A week without a target adds an empty goal value
  // rather than a zero or a skipped entry, which would shift later weeks.
  for (const auto& w : weeks) {
    m.categories.push_back(fmtDayMonth(ownDay(w.week_start)));
    timer.values.push_back(static_cast<double>(w.realSeconds()) / 3600);
    timer.pointColours.push_back(w.is_current ? std::optional<Color>(kPurple.withOpacity(0.55))
                                              : std::nullopt);
    hand.values.push_back(static_cast<double>(w.manual_seconds) / 3600);
    goal.values.push_back(w.target_seconds >= 1
                              ? std::optional<double>(static_cast<double>(w.target_seconds) / 3600)
                              : std::nullopt);
    manual = manual || w.manual_seconds > 0;
    target = target || w.target_seconds > 0;
  }
  // The timer goes in first and unconditionally, which keeps kAdherenceTimer valid. The target has
  // no fixed place: it is series 2 after a by-hand series and series 1 without one.
  m.series.push_back(std::move(timer));
  if (manual) m.series.push_back(std::move(hand));
  if (target) m.series.push_back(std::move(goal));
  // The tooltip callback may run long after this call, so it owns a copy of the weeks instead of
  // referring to the argument; copies of the callback share that one vector.
  auto shared = std::make_shared<const std::vector<DashWeek>>(weeks);
  m.tooltip = [shared](std::size_t i) {
    const auto week = adherenceWeekOf(i, {}, shared->size());
    return week ? adherenceTooltip((*shared)[*week]) : charts::TooltipContent{};
  };
  return m;
}

// ---- Group rings

std::vector<DashGroup> radialGroups(const std::vector<DashGroup>& groups) {
  // Keeps the first six groups that have a target or time, in the order given. Empty groups are
  // skipped without using up a place.
  std::vector<DashGroup> out;
  for (const auto& g : groups) {
    if (out.size() >= 6) break;
    if (g.target_seconds >= 1 || g.invested_seconds >= 1) out.push_back(g);
  }
  return out;
}

bool radialRingsShown(const std::vector<DashGroup>& shown) {
  return std::any_of(shown.begin(), shown.end(),
                     [](const DashGroup& g) { return g.target_seconds > 0; });
}

double radialBoxHeight(double scale) {
  return std::clamp(scale * 190, 170.0, 240.0);
}

// 13 points per ring within the limits: one ring gets 24, three get 39, and six would need 78 but
// get 58.
double ringBand(std::size_t shown) {
  return std::clamp(static_cast<double>(shown) * 13, 24.0, 58.0);
}

int ringInnerPercent(std::size_t shown) {
  // The 96 is the outer radius that radialModel sets as 0.96, so the two must change together.
  // Three rings give 96 - 39 = 57, six give 38.
  return static_cast<int>(std::round(std::clamp(96 - ringBand(shown), 38.0, 84.0)));
}

// Capped at a full ring, unlike groupPill: 3 h on a 2 h target fills the ring at 100 while the
// pill is formatted from 1.5. Without a target the ring stays at 0.
double ringValue(const DashGroup& group) {
  if (group.target_seconds <= 0) return 0;
  return std::clamp(
      static_cast<double>(group.invested_seconds) / static_cast<double>(group.target_seconds) * 100,
      0.0, 100.0);
}

charts::RadialBarModel radialModel(const std::vector<DashGroup>& shown) {
  charts::RadialBarModel m;
  m.outerRadius = 0.96;
  m.innerRadius = ringInnerPercent(shown.size()) / 100.0;
  m.gap = 0.18;
  m.startAngle = 0;
  m.endAngle = 360;
  m.roundedEnds = true;
  m.track = kTrack.withOpacity(0.55);
  m.duration = std::chrono::milliseconds(900);
  for (const auto& g : shown) m.rings.push_back({ringValue(g), 100, g.color()});
  return m;
}

std::optional<std::string> groupPill(const DashGroup& group) {
  if (group.target_seconds <= 0) return std::nullopt;
  return fmtPercent(static_cast<double>(group.invested_seconds) /
                    static_cast<double>(group.target_seconds));
}

// ---- Intents

IntentLook intentLook(BlockIntent intent) {
  switch (intent) {
    case BlockIntent::teoria:
      return {"Teoria", palette::kInfo};
    case BlockIntent::questoes:
      return {"Questões", kPurple};
    case BlockIntent::revisao:
      return {"Revisão", kGold};
    case BlockIntent::correcao:
      return {"Correção", kOrange};
    case BlockIntent::resumo:
      return {"Resumo", kLilac};
    case BlockIntent::simulado:
      return {"Simulado", kGreen};
  }
  // Reached only by a value outside the enumerators above, which then looks like teoria.
  return {"Teoria", palette::kInfo};
}

std::vector<IntentSegment> intentSegments(const std::vector<DashIntent>& intents) {
  std::vector<IntentSegment> out;
  std::int64_t total = 0;
  // Only positive times count towards the total, matching the entries kept below, so the shares
  // are parts of what is shown.
  for (const auto& i : intents)
    if (i.seconds > 0) total += i.seconds;
  if (total <= 0) return out;
  for (const auto& i : intents) {
    if (i.seconds <= 0) continue;
    // The lower limit of 1 keeps a tiny intent in the bar, so the parts need not add up to 1000: 1
    // s beside 9999 s gives 1 and 1000.
    const double share =
        std::round(static_cast<double>(i.seconds) * 1000 / static_cast<double>(total));
    out.push_back({i.asEnum(), i.seconds, static_cast<int>(std::clamp(share, 1.0, 100000.0))});
  }
  return out;
}

// ---- Pace

double paceNewPerWeek(const DashPace& p) {
  // With no whole week left, all unopened topics count as one week's load: 12 topics over 5 weeks
  // give 2.4, over 0 weeks 12.
  return p.weeks_left > 0 ? static_cast<double>(p.topics_never) / static_cast<double>(p.weeks_left)
                          : static_cast<double>(p.topics_never);
}

PaceVerdict paceVerdict(const DashPace& p) {
  // The order of the cases matters. A past date outranks everything, and the empty group must come
  // before the test for no unopened topics, or it would be congratulated for covering everything.
  // The limits are strict: exactly 7 a week is still orange and exactly 3 still green, while 40
  // topics in 5 weeks give 8 and red.
  const double x = paceNewPerWeek(p);
  if (p.days_until < 0)
    return {kGrey, 0xE063,  // calendar
            "A data desse grupo já passou. Vale definir um novo prazo para o ciclo voltar a "
            "dimensionar as metas."};
  if (p.topics_total == 0)
    return {kGrey, 0xE0F9,  // info
            "Esse grupo ainda não tem conteúdos para acompanhar."};
  if (p.topics_never == 0)
    return {kGreen, kReachedIcon,
            "Você já passou por todos os conteúdos ao menos uma vez. Daqui pra frente é aprofundar "
            "e revisar."};
  if (x > 7)
    return {kRed, 0xE193,  // triangle-alert
            "No prazo atual seriam ~" + roundedText(x) +
                " conteúdos novos por semana. Vale aumentar as horas, cortar conteúdo do fim da "
                "trilha ou rever a data."};
  if (x > 3)
    return {kOrange, 0xE1BF,  // gauge
            "Para cobrir tudo você precisa estrear ~" + roundedText(x) +
                " conteúdos por semana. Dá, mas exige constância, ou mais horas na semana."};
  return {kGreen, 0xE18A,  // thumbs-up
          "Faltam " + std::to_string(p.topics_never) + " conteúdos inéditos em " +
              std::to_string(p.weeks_left) +
              " semanas. É um ritmo confortável, mantendo o plano, dá tempo."};
}

std::vector<PaceStat> paceStats(const DashPace& p) {
  // More unopened topics than topics in total shows 0 seen, not a negative count. The inner max
  // keeps the upper bound from falling below 0, since std::clamp requires ordered bounds.
  const auto seen = std::clamp<std::int64_t>(p.topics_total - p.topics_never, 0,
                                             std::max<std::int64_t>(p.topics_total, 0));
  return {
      {"Já vistos", std::to_string(seen) + "/" + std::to_string(p.topics_total), kGreen},
      {"Nunca abertos", std::to_string(p.topics_never), p.topics_never != 0 ? kOrange : kGreen},
      {"Conteúdos novos/semana", p.topics_never == 0 ? "—" : oneDecimalComma(paceNewPerWeek(p)),
       paceVerdict(p).colour},
  };
}

std::string paceDaysText(const DashPace& p) {
  if (p.days_until < 0) return "A data já passou";
  return std::to_string(p.days_until) + (p.days_until == 1 ? " dia" : " dias");
}

std::string paceSubtitle(const DashPace& p) {
  return p.label + " · " + fmtLongDate(ownDay(p.target_date));
}

std::string paceCoverageText(const DashPace& p) {
  return fmtPercent(p.coverage_ratio) + " da trilha visitada";
}

std::string paceWeeksText(const DashPace& p) {
  return std::to_string(p.weeks_left) + (p.weeks_left == 1 ? " semana" : " semanas") + " restantes";
}

double paceFill(const DashPace& p) {
  // std::clamp would let NaN through, hence the finite test first; an infinite ratio also gives 0,
  // not a full bar.
  return std::isfinite(p.coverage_ratio) ? std::clamp(p.coverage_ratio, 0.0, 1.0) : 0.0;
}

// ---- Subjects

std::vector<DashSubject> rankedSubjects(const std::vector<DashSubject>& subjects,
                                        std::size_t limit) {
  // Takes the first entries that qualify and does not sort, so the ranking is the caller's order.
  std::vector<DashSubject> out;
  for (const auto& s : subjects) {
    if (out.size() >= limit) break;
    if (s.invested_seconds >= 1 || s.target_seconds >= 1) out.push_back(s);
  }
  return out;
}

std::int64_t subjectScaleMax(const std::vector<DashSubject>& shown) {
  // Starting at 1 keeps the divisor positive for an empty list. Targets count as well as time, so
  // a tick beyond its bar still fits the scale.
  std::int64_t m = 1;
  for (const auto& s : shown) m = std::max({m, s.invested_seconds, s.target_seconds});
  return m;
}

// None means there is no target, which subjectColour paints purple; a ratio of 0 means a target
// with no time yet, which is orange.
std::optional<double> subjectRatio(const DashSubject& s) {
  if (s.target_seconds < 1) return std::nullopt;
  return static_cast<double>(s.invested_seconds) / static_cast<double>(s.target_seconds);
}

bool subjectReached(const DashSubject& s) {
  const auto r = subjectRatio(s);
  return r && *r >= 1;
}

Color subjectColour(const DashSubject& s) {
  const auto r = subjectRatio(s);
  if (!r) return kPurple;
  if (*r >= 1) return kGreen;
  // The limit is inclusive: 36 of 60 minutes is purple, 35 is orange.
  if (*r >= 0.6) return kPurple;
  return kOrange;
}

double subjectFill(const DashSubject& s, std::int64_t scaleMax) {
  if (scaleMax <= 0) return 0;
  return std::clamp(static_cast<double>(s.invested_seconds) / static_cast<double>(scaleMax), 0.0,
                    1.0);
}

std::optional<double> subjectTickLeft(const DashSubject& s, std::int64_t scaleMax, double width) {
  if (s.target_seconds < 1 || scaleMax <= 0) return std::nullopt;
  const double at =
      std::clamp(static_cast<double>(s.target_seconds) / static_cast<double>(scaleMax), 0.0, 1.0);
  // Stepping back 1 centres a tick 2 wide on the target. In a bar of 200, a target at half the
  // scale gives 99, and one at the full scale is held at 198 so it stays inside. The max keeps the
  // bounds ordered for widths under 2.
  return std::clamp(at * width - 1, 0.0, std::max(0.0, width - 2));
}

double subjectFillStart(std::size_t index) {
  // Rows start 0.05 apart up to index 8; later rows start together at 0.4.
  return std::min(static_cast<double>(index) * 0.05, 0.4);
}

double subjectFillProgress(std::size_t index, double t) {
  const double start = subjectFillStart(index);
  if (t >= 1) return 1;
  if (t <= start) return 0;
  // Rescales the rest of the intro to 0..1, so all rows finish together at t = 1 whatever their
  // start. The quartic then slows towards the end: row 2 at t = 0.55 has u = 0.5 and is already
  // 0.9375 full. Since start never exceeds 0.4, the divisor is at least 0.6.
  const double u = (t - start) / (1 - start);
  return 1 - std::pow(1 - u, 4);
}

}  // namespace pexaro::dashcharts
