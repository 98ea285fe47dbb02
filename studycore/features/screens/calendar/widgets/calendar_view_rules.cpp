#include "features/screens/calendar/widgets/calendar_view_rules.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <map>

#include <fmt/format.h>

#include "core/theme/app_theme.h"

namespace pexaro {

using namespace palette;

namespace {

constexpr std::array<const char*, 12> kCalMonthsLong{
    "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
constexpr std::array<const char*, 12> kCalMonthsShort{
    "jan.", "fev.", "mar.", "abr.", "mai.", "jun.", "jul.", "ago.", "set.", "out.", "nov.", "dez."};
constexpr std::array<const char*, 7> kCalWeekdaysLong{
    "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
    "sexta-feira",   "sábado",      "domingo"};
constexpr std::array<const char*, 7> kCalWeekdaysShort{"seg.", "ter.", "qua.", "qui.",
                                                       "sex.", "sáb.", "dom."};

std::string calDays(int64_t n) {
  return std::to_string(n) + (n == 1 ? " dia" : " dias");
}

std::string calTwo(int v) {
  return fmt::format("{:02d}", v);
}

struct CalDate {
  int year, month, day;
  bool operator==(const CalDate&) const = default;
};
CalDate calDateOf(const DateTime& t) {
  auto f = t.toLocal().fields();
  return {f.year, f.month, f.day};
}

}  // namespace

const CalendarTypeLook& calendarTypeLook(CalendarEventType type) {
  static const CalendarTypeLook kLooks[] = {
      {"Inscrição", "Inscrições", palette::kVividGreen, 0xE307, "Período para se inscrever"},
      {"Prova", "Provas", palette::kVividRed, 0xE234, "Dia de fazer a prova"},
      // One-off: the event kinds' own hues.
      {"Gabarito", "Gabaritos", Color(0xFFFF9100), 0xE0C1, "Divulgação do gabarito oficial"},
      {"Resultado", "Resultados", palette::kVividBlue, 0xE373, "Divulgação dos resultados"},
      {"Recurso", "Recursos", Color(0xFFD500F9), 0xE212, "Prazo para pedir revisão"},
      {"Outro", "Outros", palette::kGrey9E, 0xE2B9, "Outras datas importantes"},
  };
  return kLooks[static_cast<int>(type)];
}

std::optional<CalendarUrgency> calendarUrgency(const CalendarEvent& e) {
  const int64_t s = e.daysUntilStart(), end = e.daysUntilEnd();
  const bool active = e.isCurrentlyActive();
  auto days = [](const char* head, int64_t n) { return head + calDays(n); };
  switch (e.type) {
    case CalendarEventType::inscricao:
      if (active && end == 0) return CalendarUrgency{"Inscrição encerra hoje", kRed, true};
      if (active && end > 3)
        return CalendarUrgency{days("Inscrição aberta por mais ", end), kGreen, false};
      if (active) return CalendarUrgency{days("Inscrição fecha em ", end), kOrange, false};
      if (s >= 1) return CalendarUrgency{days("Abre em ", s), kAccentGold, false};
      return std::nullopt;
    case CalendarEventType::prova:
      if (s == 0) return CalendarUrgency{"Prova hoje", kRed, true};
      if (s >= 1 && s <= 7) return CalendarUrgency{days("Prova em ", s), kOrange, false};
      return std::nullopt;
    case CalendarEventType::gabarito:
      if (s >= 1 && s <= 3) return CalendarUrgency{"Gabarito em breve", kAccentGold, false};
      return std::nullopt;
    case CalendarEventType::resultado:
      if (s >= 1 && s <= 5) return CalendarUrgency{days("Resultado sai em ", s), kLightBlue, false};
      return std::nullopt;
    case CalendarEventType::recurso:
      if (active) return CalendarUrgency{"Prazo de recurso ativo", kLightPurple, false};
      return std::nullopt;
    case CalendarEventType::outro:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<CalendarBanner> calendarBanner(const CalendarEvent& e) {
  const int64_t s = e.daysUntilStart(), end = e.daysUntilEnd();
  const bool active = e.isCurrentlyActive();
  // One-off: the urgency steps.
  const Color red(palette::kVividRed), orange(0xFFFF6D00), amber(0xFFFFC107),
      blue(palette::kVividBlue);
  switch (e.type) {
    case CalendarEventType::inscricao:
      if (end < 0) return CalendarBanner{"Inscrições encerradas", palette::kGrey9E, kCalClosedIcon};
      if (active && end == 0)
        return CalendarBanner{"Inscrições encerram hoje!", red, kCalFlameIcon};
      if (active && end <= 3)
        return CalendarBanner{"Inscrições encerram em " + calDays(end) + "!", orange,
                              kCalFlameIcon};
      if (active && end <= 7)
        return CalendarBanner{"Faltam " + std::to_string(end) + " dias para encerrar", amber,
                              kCalHourglassIcon};
      if (active)
        return CalendarBanner{"Inscrições abertas · " + std::to_string(end) + " dias restantes",
                              palette::kVividGreen, kCalOpenIcon};
      if (s > 0) return CalendarBanner{"Inscrições abrem em " + calDays(s), blue, kCalUpcomingIcon};
      return std::nullopt;
    case CalendarEventType::prova: {
      if (end < 0) return std::nullopt;
      const char32_t examIcon = calendarTypeLook(CalendarEventType::prova).icon;
      if (active && e.isMultiDay()) return CalendarBanner{"Prova em andamento", red, examIcon};
      if (active) return CalendarBanner{"Prova hoje!", red, examIcon};
      if (s == 1) return CalendarBanner{"Prova amanhã!", orange, kCalFlameIcon};
      if (s >= 2 && s <= 7)
        return CalendarBanner{"Prova em " + std::to_string(s) + " dias", amber, kCalHourglassIcon};
      return std::nullopt;
    }
    case CalendarEventType::resultado: {
      const char32_t icon = calendarTypeLook(CalendarEventType::resultado).icon;
      if (active && !e.isMultiDay()) return CalendarBanner{"Resultado publicado hoje!", blue, icon};
      if (end >= 0 && s == 0) return CalendarBanner{"Resultado sai hoje!", blue, icon};
      if (end >= 0 && s >= 1 && s <= 3)
        return CalendarBanner{"Resultado em " + calDays(s), blue, icon};
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::string calendarCountdownHeadline(const CalendarEvent& e) {
  if (e.isCurrentlyActive())
    return e.type == CalendarEventType::inscricao ? "INSCRIÇÕES ABERTAS" : "ACONTECENDO AGORA";
  switch (e.type) {
    case CalendarEventType::inscricao:
      return "ABRE A INSCRIÇÃO";
    case CalendarEventType::prova:
      return "SUA PRÓXIMA PROVA";
    case CalendarEventType::gabarito:
      return "SAI O GABARITO";
    case CalendarEventType::resultado:
      return "SAI O RESULTADO";
    default:
      return "PRÓXIMO NA AGENDA";
  }
}

int64_t calendarRemainingUs(const CalendarEvent& e) {
  return std::max<int64_t>(0, e.startDate.epochUs() - DateTime::now().epochUs());
}

std::vector<CalendarClockUnit> calendarClockUnits(int64_t remainingUs) {
  const int64_t total = std::max<int64_t>(0, remainingUs) / 1'000'000;
  const int64_t days = total / 86400;
  const int h = static_cast<int>(total % 86400 / 3600);
  const int m = static_cast<int>(total % 3600 / 60);
  const int s = static_cast<int>(total % 60);
  std::vector<CalendarClockUnit> out;
  if (days > 0) out.push_back({std::to_string(days), days == 1 ? "dia" : "dias", false});
  out.push_back({calTwo(h), "h", false});
  out.push_back({calTwo(m), "min", false});
  out.push_back({calTwo(s), "seg", true});
  return out;
}

CalendarLiveShare calendarLiveShare(const CalendarEvent& e) {
  CalendarLiveShare out;
  const int64_t duration = e.durationDays();
  const int64_t left = e.daysUntilEnd();
  if (duration > 1)
    out.share =
        std::clamp(static_cast<double>(duration - left) / static_cast<double>(duration), 0.0, 1.0);
  else
    out.share = 1;
  out.late = out.share >= 0.8;
  if (left <= 0)
    out.text = "Encerra hoje";
  else if (left == 1)
    out.text = "Resta 1 dia";
  else
    out.text = "Restam " + std::to_string(left) + " dias";
  return out;
}

std::string calendarAgendaSummary(const CalendarController& c) {
  const auto upcoming = c.upcomingEvents();
  const size_t n = upcoming.size();
  if (n == 0) return "Nada bate com esses filtros.";
  const size_t live = c.happeningNow().size();
  const size_t exams = static_cast<size_t>(
      std::count_if(upcoming.begin(), upcoming.end(),
                    [](const CalendarEvent& e) { return e.type == CalendarEventType::prova; }));
  std::string out = n == 1 ? "1 data pela frente" : std::to_string(n) + " datas pela frente";
  if (exams > 0) out += exams == 1 ? " · 1 é prova" : " · " + std::to_string(exams) + " são provas";
  if (live > 0) out += " · " + std::to_string(live) + " rolando agora";
  return out + ".";
}

std::string calendarClosingRowText(int64_t d) {
  if (d <= 0) return "último dia";
  if (d == 1) return "fecha amanhã";
  return "faltam " + std::to_string(d) + " dias";
}

std::string calendarClosingCardText(int64_t d) {
  if (d <= 0) return "Último dia!";
  if (d == 1) return "Fecha amanhã";
  return "Fecha em " + std::to_string(d) + " dias";
}

std::string calendarOpenInscriptionsText(size_t count) {
  if (count == 1) return "Tem 1 inscrição aberta";
  return "Tem " + std::to_string(count) + " inscrições abertas";
}

CalendarToast calendarToggleToast(CalendarNotificationToggleResult result, CalendarEventType type) {
  using R = CalendarNotificationToggleResult;
  switch (result) {
    case R::unsupported:
      return {CalendarToast::Kind::info, "Só no app do celular",
              "Aqui não dá pra agendar lembrete. No celular dá."};
    case R::permissionDenied:
      return {CalendarToast::Kind::warning, "Preciso da permissão",
              "Libera notificação do Pexaro nos ajustes do aparelho e tenta de novo."};
    case R::disabled:
      return {CalendarToast::Kind::info, "Lembrete desligado", "Não te aviso mais sobre esse."};
    case R::enabled:
      break;
  }
  const char* text = "Te aviso quando esse evento estiver chegando.";
  if (type == CalendarEventType::inscricao)
    text = "Te aviso quando abrir, 3 dias antes de fechar, na véspera e no último dia.";
  else if (type == CalendarEventType::prova)
    text = "Te aviso 7, 3 e 1 dia antes, e no dia da prova.";
  else if (type == CalendarEventType::resultado)
    text = "Te aviso no dia em que sair o resultado.";
  return {CalendarToast::Kind::info, "Pode deixar", text};
}

std::string ptMonthLong(int month) {
  return kCalMonthsLong[static_cast<size_t>(std::clamp(month, 1, 12) - 1)];
}
std::string ptMonthShort(int month) {
  return kCalMonthsShort[static_cast<size_t>(std::clamp(month, 1, 12) - 1)];
}
std::string ptWeekdayLong(int weekday) {
  return kCalWeekdaysLong[static_cast<size_t>(std::clamp(weekday, 1, 7) - 1)];
}
std::string ptWeekdayShort(int weekday) {
  return kCalWeekdaysShort[static_cast<size_t>(std::clamp(weekday, 1, 7) - 1)];
}

std::string capitalizeFirst(const std::string& text) {
  if (text.empty()) return text;
  const char* next = g_utf8_next_char(text.c_str());
  const size_t len = static_cast<size_t>(next - text.c_str());
  gchar* up = g_utf8_strup(text.c_str(), static_cast<gssize>(len));
  std::string out = std::string(up) + text.substr(len);
  g_free(up);
  return out;
}

std::string ptLongDate(const DateTime& t) {
  auto f = t.toLocal().fields();
  return fmt::format("{} de {} de {}", f.day, ptMonthLong(f.month), f.year);
}
std::string ptDayMonth(const DateTime& t) {
  auto f = t.toLocal().fields();
  return fmt::format("{} de {}", f.day, ptMonthLong(f.month));
}
std::string ptMonthYear(const DateTime& t) {
  auto f = t.toLocal().fields();
  return fmt::format("{} de {}", ptMonthLong(f.month), f.year);
}

std::string calendarCardDateRange(const CalendarEvent& e) {
  const CalDate a = calDateOf(e.startDate), b = calDateOf(e.endDate);
  if (a == b) return fmt::format("{:02d}/{:02d}", a.day, a.month);
  if (a.day == b.day && a.month == b.month)
    return fmt::format("{:02d}/{:02d}/{} - {:02d}/{:02d}/{}", a.day, a.month, a.year, b.day,
                       b.month, b.year);
  return fmt::format("{:02d}/{:02d} - {:02d}/{:02d}", a.day, a.month, b.day, b.month);
}

std::string calendarDetailDate(const CalendarEvent& e) {
  const CalDate a = calDateOf(e.startDate), b = calDateOf(e.endDate);
  if (a == b) return ptLongDate(e.startDate);
  if (a.year == b.year && a.month == b.month)
    return fmt::format("{}\u2013{} de {} de {}", a.day, b.day, ptMonthLong(a.month), a.year);
  return ptDayMonth(e.startDate) + " \u2013 " + ptLongDate(e.endDate);
}

std::string calendarDetailTime(const CalendarEvent& e) {
  auto hm = [](const DateTime& t) {
    auto f = t.toLocal().fields();
    return fmt::format("{:02d}:{:02d}", f.hour, f.minute);
  };
  const std::string a = hm(e.startDate), b = hm(e.endDate);
  return a == b ? a : a + " \u2013 " + b;
}

std::string calendarMonthLabel(const DateTime& t) {
  auto f = t.toLocal().fields();
  return capitalizeFirst(ptMonthLong(f.month)) + " " + std::to_string(f.year);
}

std::string calendarMonthDivider(const DateTime& t, int currentYear) {
  auto f = t.toLocal().fields();
  std::string out = capitalizeFirst(ptMonthLong(f.month));
  if (f.year != currentYear) out += " " + std::to_string(f.year);
  return out;
}

std::string calendarFreeDayText(const DateTime& day) {
  return "Nada marcado em " + ptDayMonth(day);
}

std::string calendarDayHeading(const DateTime& day) {
  auto f = day.toLocal().fields();
  return capitalizeFirst(ptWeekdayLong(f.weekday)) + ", " + ptDayMonth(day);
}

std::vector<CalendarEventType> calendarMarkerTypes(const std::vector<CalendarEvent>& events) {
  std::vector<CalendarEventType> out;
  for (const auto& e : events) {
    if (std::find(out.begin(), out.end(), e.type) != out.end()) continue;
    out.push_back(e.type);
    if (out.size() == 3) break;
  }
  return out;
}

std::vector<std::vector<int>> calendarMonthRows(int year, int month) {
  const int64_t first = daysFromCivil(year, month, 1);
  const int weekday = civilFromDays(first).weekday;  // 1 = Monday
  const int nextYear = month == 12 ? year + 1 : year;
  const int nextMonth = month == 12 ? 1 : month + 1;
  const int days = static_cast<int>(daysFromCivil(nextYear, nextMonth, 1) - first);
  std::vector<std::vector<int>> rows;
  int day = 1 - (weekday - 1);
  while (day <= days) {
    std::vector<int> row;
    for (int i = 0; i < 7; ++i, ++day) row.push_back(day >= 1 && day <= days ? day : 0);
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {
std::map<CalendarEventType, int> calUpcomingByType(const CalendarController& c) {
  std::map<CalendarEventType, int> counts;
  for (const auto& e : c.upcomingEvents()) ++counts[e.type];
  return counts;
}
}  // namespace

std::vector<CalendarTypeEntry> calendarTypeRail(const CalendarController& c) {
  auto counts = calUpcomingByType(c);
  std::vector<CalendarTypeEntry> types;
  for (CalendarEventType t : kCalendarTypes) {
    const int n = counts.count(t) ? counts[t] : 0;
    if (n == 0 && c.typeFilter() != t) continue;
    types.push_back({t, n > 0 ? std::optional<int>(n) : std::nullopt, c.typeFilter() == t});
  }
  if (types.empty()) return {};
  std::vector<CalendarTypeEntry> out{{std::nullopt, std::nullopt, !c.typeFilter()}};
  out.insert(out.end(), types.begin(), types.end());
  return out;
}

std::vector<CalendarTypeEntry> calendarFilterRailTypes(const CalendarController& c) {
  auto counts = calUpcomingByType(c);
  int total = 0;
  for (auto& [t, n] : counts) total += n;
  std::vector<CalendarTypeEntry> out{{std::nullopt, total, !c.typeFilter()}};
  for (CalendarEventType t : kCalendarTypes)
    if (counts.count(t)) out.push_back({t, counts[t], c.typeFilter() == t});
  return out;
}

CalendarOlympiadRail calendarOlympiadRail(const CalendarController& c) {
  CalendarOlympiadRail rail;
  rail.options = c.olympiadOptions();
  std::map<std::string, int> upcoming;
  for (const auto& e : c.events()) {
    if (e.isExpired() || (c.typeFilter() && e.type != *c.typeFilter())) continue;
    ++rail.all;
    if (e.olympiad) ++upcoming[e.olympiadId];
  }
  for (auto& o : rail.options) {
    auto it = upcoming.find(o.olympiad.id);
    o.count = it == upcoming.end() ? 0 : it->second;
  }
  return rail;
}

std::optional<CalendarIdleInscriptions> calendarIdleInscriptions(const CalendarController& c) {
  auto open = c.openInscriptions();
  if (open.empty()) return std::nullopt;
  return CalendarIdleInscriptions{calendarOpenInscriptionsText(open.size()), std::move(open)};
}

std::vector<CalendarMetaChip> calendarMetaChips(const CalendarEvent& e) {
  std::vector<CalendarMetaChip> out;
  if (e.isFree)
    out.push_back({kCalFreeIcon, "Gratuito", palette::kVividGreen});
  else
    out.push_back({kCalPaidIcon, "Pago", kErrorRed});
  if (e.isNational) out.push_back({kCalNationalIcon, "Nacional", palette::kVividBlue});
  if (e.inscAluno)
    out.push_back({kCalStudentIcon, "Inscrição: Aluno", kLightPurple});
  else
    out.push_back({kCalSchoolIcon, "Inscrição: Escola", kLightPurple});
  return out;
}

bool calendarWebAddress(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const bool web =
      scheme &&
      (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
      host && *host;
  g_uri_unref(uri);
  return web;
}

}  // namespace pexaro
