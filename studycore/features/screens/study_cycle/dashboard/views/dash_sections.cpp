#include "features/screens/study_cycle/dashboard/views/dash_sections.h"

#include <gtkmm/box.h>

#include "core/widgets/dashboard/dash_widgets.h"
#include "features/screens/study_cycle/dashboard/models/dash_detail.h"

namespace pexaro {

namespace {

constexpr char32_t kSecIconPulse = 0xE1B4;        // zap
constexpr char32_t kSecIconConsistency = 0xE2B9;  // calendar-days
constexpr char32_t kSecIconAdherence = 0xE2A3;    // chart-column
constexpr char32_t kSecIconPace = 0xE296;         // hourglass
constexpr char32_t kSecIconGroups = 0xE529;       // layers
constexpr char32_t kSecIconRhythm = 0xE1BF;       // gauge
constexpr char32_t kSecIconSubjects = kDashIconSubject;
constexpr char32_t kSecIconIntents = 0xE0FF;    // layout-grid
constexpr char32_t kSecIconNeglected = 0xE193;  // triangle-alert
constexpr char32_t kSecIconTop = 0xE176;        // star

Gtk::Widget* dsEmptyBody(const Responsive& r, char32_t icon, const std::string& text,
                         double height) {
  return Gtk::make_managed<DashCardEmpty>(r, icon, text, height);
}

}  // namespace

DashCardLook dashCardLook(DashSection section, const StudyCycleDashboard& d, bool wide) {
  switch (section) {
    case DashSection::pulse: {
      const DashWeek* w = d.currentWeek();
      return {kSecIconPulse, "Pulso da semana",
              w ? "semana de " + fmtDayMonth(dashDateOf(w->week_start)) : std::string(),
              Color(0xFF8B45A3)};
    }
    case DashSection::kpis:
      return {0xE2A3, "", "", Color(0xFF8B45A3)};
    case DashSection::consistency:
      return {kSecIconConsistency, "Consistência",
              std::to_string(d.summary.active_days) +
                  (wide ? " dias com estudo · clique num dia" : " dias com estudo no período"),
              Color(0xFFAB68C4)};
    case DashSection::adherence:
      return {
          kSecIconAdherence, "Meta x realizado",
          wide ? "clique numa semana · role para dar zoom" : "toque numa semana para ver o detalhe",
          Color(0xFF8B45A3)};
    case DashSection::pace: {
      const DashPace* p = d.nearestDeadline();
      return {kSecIconPace, "Corrida contra o prazo", p ? p->label : std::string(),
              p ? p->color() : Color(0xFF8B45A3)};
    }
    case DashSection::groups:
      return {kSecIconGroups, "Por grupo",
              wide ? "cada anel é a meta do grupo" : "cada anel é a meta daquele grupo",
              Color(0xFF29B6F6)};
    case DashSection::rhythm:
      return {kSecIconRhythm, "Ritmo da semana",
              wide ? "média por dia ativo" : "média por dia ativo · toque num raio",
              Color(0xFFECC855)};
    case DashSection::subjects:
      return {kSecIconSubjects, "Por matéria",
              wide ? "barra = tempo · traço dourado = meta"
                   : "a barra é o tempo, o traço dourado é a meta",
              Color(0xFF8B45A3)};
    case DashSection::intents:
      return {kSecIconIntents, "Como você estuda",
              wide ? "tempo por intenção do bloco" : "divisão do tempo por intenção do bloco",
              Color(0xFF4CAF50)};
    case DashSection::neglected:
      return {kSecIconNeglected, "Precisa de atenção", "com meta esta semana e pouco tempo",
              Color(0xFFFFA726)};
    case DashSection::top:
      return {kSecIconTop, "Onde você mais investiu", "tempo acumulado desde o começo",
              Color(0xFFECC855)};
  }
  return {};
}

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
  (void)wide;
  (void)d;
  (void)groupFilter;
  (void)taps;
  switch (section) {
    case DashSection::pulse:
      return dsEmptyBody(r, kSecIconPulse, "Nenhum estudo registrado neste período ainda.", 180);
    case DashSection::kpis:
      return Gtk::make_managed<Gtk::Box>();
    case DashSection::consistency:
      return dsEmptyBody(r, kSecIconConsistency, "Nenhum estudo registrado neste período ainda.",
                         140);
    case DashSection::adherence:
      return dsEmptyBody(r, kSecIconAdherence, "Nenhum estudo registrado neste período ainda.",
                         200);
    case DashSection::pace:
      return dsEmptyBody(r, kSecIconPace, "Nenhum estudo registrado neste período ainda.", 140);
    case DashSection::groups:
      return dsEmptyBody(r, kSecIconGroups, "Nenhum grupo com tempo registrado neste período.",
                         140);
    case DashSection::rhythm:
      return dsEmptyBody(r, kSecIconRhythm, "Nenhum estudo registrado neste período ainda.", 180);
    case DashSection::subjects:
      return dsEmptyBody(r, kSecIconSubjects, "Nenhuma matéria com tempo ou meta neste período.",
                         140);
    case DashSection::intents:
      return dsEmptyBody(r, kSecIconIntents,
                         "O recorte por intenção aparece assim que você concluir blocos com tempo "
                         "registrado.",
                         110);
    case DashSection::neglected:
      return dsEmptyBody(r, kSecIconNeglected,
                         "Nada atrasado. Todos os conteúdos com meta desta semana estão em dia.",
                         110);
    case DashSection::top:
      return dsEmptyBody(r, kSecIconTop, "Nenhum conteúdo com tempo registrado ainda.", 140);
  }
  return dsEmptyBody(r, kSecIconPulse, "", 110);
}

}  // namespace pexaro
