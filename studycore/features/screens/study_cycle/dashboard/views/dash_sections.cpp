/*
 * Turns a dashboard snapshot and a section into what a card needs: its heading from dashCardLook,
 * its body widget from dashSectionBody. Both views make the two calls with the same section, so
 * the two switches must stay in step when a section is added. dashMobileSections decides which
 * sections the narrow column shows and in what order; the wide grid lays out its own rows. Nothing
 * is stored here: each call reads the snapshot again and hands back fresh values or managed
 * widgets.
 */
#include "features/screens/study_cycle/dashboard/views/dash_sections.h"

#include <gtkmm/box.h>

#include "core/theme/palette.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "features/screens/study_cycle/dashboard/cards/consistency_heatmap.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"
#include "features/screens/study_cycle/dashboard/cards/hero_pulse.h"
#include "features/screens/study_cycle/dashboard/cards/topic_lists.h"
#include "features/screens/study_cycle/dashboard/cards/weekday_clock.h"
#include "features/screens/study_cycle/dashboard/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/charts/breakdown_charts.h"
#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"
#include "features/screens/study_cycle/dashboard/models/dash_detail.h"

namespace pexaro {

namespace {

// Headings take their icons from these names; the pulse icon also serves the empty body, and the
// rhythm icon is passed on to the clock.
constexpr char32_t kSecIconPulse = cycleicons::kPulseCard;
constexpr char32_t kSecIconConsistency = cycleicons::kConsistencyCard;
constexpr char32_t kSecIconAdherence = dashcharts::kAdherenceIcon;
constexpr char32_t kSecIconPace = dashcharts::kPaceIcon;
constexpr char32_t kSecIconGroups = dashcharts::kGroupsIcon;
constexpr char32_t kSecIconRhythm = cycleicons::kWeekday;
constexpr char32_t kSecIconSubjects = kDashIconSubject;
constexpr char32_t kSecIconIntents = dashcharts::kIntentsIcon;
constexpr char32_t kSecIconNeglected = cycleicons::kNeglectedCard;
constexpr char32_t kSecIconTop = cycleicons::kTopTopicsCard;

Gtk::Widget* dsEmptyBody(const Responsive& r, char32_t icon, const std::string& text,
                         double height) {
  return Gtk::make_managed<DashCardEmpty>(r, icon, text, height);
}

}  // namespace

// `wide` changes only wording here, mostly click against tap; icon, title and accent are the same
// in both views.
DashCardLook dashCardLook(DashSection section, const StudyCycleDashboard& d, bool wide) {
  switch (section) {
    case DashSection::pulse: {
      // There may be no current week. The subtitle is then an empty string, not a date taken from
      // a null pointer.
      const DashWeek* w = d.currentWeek();
      return {kSecIconPulse, "Pulso da semana",
              w ? "semana de " + fmtDayMonth(dashDateOf(w->week_start)) : std::string(),
              palette::kBrandPurple};
    }
    // Neither view frames the key figures in a card: the narrow one builds a pager and the wide
    // one a grid. This case is here so the switch covers the whole enum.
    case DashSection::kpis:
      return {0xE2A3, "", "", palette::kBrandPurple};
    case DashSection::consistency:
      return {kSecIconConsistency, "Consistência",
              std::to_string(d.summary.active_days) +
                  (wide ? " dias com estudo · clique num dia" : " dias com estudo no período"),
              palette::kLightPurple};
    case DashSection::adherence:
      return {
          kSecIconAdherence, "Meta x realizado",
          wide ? "clique numa semana · role para dar zoom" : "toque numa semana para ver o detalhe",
          palette::kBrandPurple};
    case DashSection::pace: {
      // The nearest deadline gives both the subtitle and the accent, so the card takes that
      // deadline's colour; with none it falls back to the brand purple.
      const DashPace* p = d.nearestDeadline();
      return {kSecIconPace, "Corrida contra o prazo", p ? p->label : std::string(),
              p ? p->color() : palette::kBrandPurple};
    }
    case DashSection::groups:
      return {kSecIconGroups, "Por grupo",
              wide ? "cada anel é a meta do grupo" : "cada anel é a meta daquele grupo",
              palette::kInfo};
    case DashSection::rhythm:
      return {kSecIconRhythm, "Ritmo da semana",
              wide ? "média por dia ativo" : "média por dia ativo · toque num raio",
              palette::kAccentGold};
    case DashSection::subjects:
      return {kSecIconSubjects, "Por matéria",
              wide ? "barra = tempo · traço dourado = meta"
                   : "a barra é o tempo, o traço dourado é a meta",
              palette::kBrandPurple};
    case DashSection::intents:
      return {kSecIconIntents, "Como você estuda",
              wide ? "tempo por intenção do bloco" : "divisão do tempo por intenção do bloco",
              palette::kSuccess};
    case DashSection::neglected:
      return {kSecIconNeglected, "Precisa de atenção", "com meta esta semana e pouco tempo",
              palette::kWarning};
    case DashSection::top:
      return {kSecIconTop, "Onde você mais investiu", "tempo acumulado desde o começo",
              palette::kAccentGold};
  }
  // Reached only by a value outside the enum; the result has icon 0 and empty texts.
  return {};
}

// Five sections are always listed and six depend on data, so the column has between 5 and 11
// cards. The push order is the order on screen, and the view uses positions in this vector as row
// indexes.
std::vector<DashSection> dashMobileSections(const StudyCycleDashboard& d) {
  std::vector<DashSection> out;
  if (d.currentWeek()) out.push_back(DashSection::pulse);
  out.push_back(DashSection::kpis);
  out.push_back(DashSection::consistency);
  out.push_back(DashSection::adherence);
  if (d.nearestDeadline()) out.push_back(DashSection::pace);
  if (!d.groups.empty()) out.push_back(DashSection::groups);
  out.push_back(DashSection::rhythm);
  if (!d.subjects.empty()) out.push_back(DashSection::subjects);
  if (!d.intents.empty()) out.push_back(DashSection::intents);
  out.push_back(DashSection::neglected);
  if (!d.top.empty()) out.push_back(DashSection::top);
  return out;
}

Gtk::Widget* dashSectionBody(DashSection section, const Responsive& r, const StudyCycleDashboard& d,
                             bool wide, const std::optional<std::string>& groupFilter,
                             const DashTaps& taps) {
  (void)groupFilter;
  // A case that lacks its data breaks out of the switch and ends at the shared empty body, so the
  // caller gets a widget to pack even when the list of sections and the snapshot disagree.
  switch (section) {
    case DashSection::pulse: {
      const DashWeek* w = d.currentWeek();
      if (!w) break;
      auto* pulse = Gtk::make_managed<HeroPulse>(r, *w, d.streak, wide);
      pulse->set_halign(Gtk::ALIGN_FILL);
      return pulse;
    }
    case DashSection::kpis:
      return Gtk::make_managed<Gtk::Box>();
    case DashSection::consistency:
      return Gtk::make_managed<ConsistencyHeatmap>(r, d.days, d.range_from, d.today, wide,
                                                   taps.day);
    case DashSection::adherence:
      return Gtk::make_managed<AdherenceChart>(r, d.weeks, wide, taps.week);
    case DashSection::pace:
      // The wide view asks for this card only when a deadline exists, and the narrow list leaves
      // it out otherwise; the check keeps the dereference valid for other callers.
      if (const DashPace* p = d.nearestDeadline()) return Gtk::make_managed<PaceCard>(r, *p);
      break;
    case DashSection::groups:
      return Gtk::make_managed<GroupRadialChart>(r, d.groups, taps.group);
    case DashSection::rhythm:
      return Gtk::make_managed<WeekdayClock>(r, d.weekday, kSecIconRhythm);
    case DashSection::subjects:
      return Gtk::make_managed<SubjectRanking>(r, d.subjects, wide ? 7 : 8, taps.subject);
    case DashSection::intents:
      return Gtk::make_managed<IntentSplit>(r, d.intents);
    case DashSection::neglected:
      // Both views replace the other four taps with their own handlers, but openQueue arrives here
      // as the screen passed it in.
      return Gtk::make_managed<NeglectedTopicsList>(r, d.neglected, taps.openQueue);
    case DashSection::top:
      return Gtk::make_managed<TopTopicsList>(r, d.top);
  }
  // Common end for a pulse without a week, a pace without a deadline and a value outside the enum.
  return dsEmptyBody(r, kSecIconPulse, "Nenhum estudo registrado neste período ainda.", 110);
}

}  // namespace pexaro
