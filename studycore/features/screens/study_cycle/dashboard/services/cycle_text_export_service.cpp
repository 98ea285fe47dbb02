/*
 * Turns one loaded dashboard into a report to read or a JSON document to process. Both builders
 * walk the same sections of the dashboard and share the date helper, but they treat gaps
 * differently: the text leaves out empty sections and meaningless lines, while the JSON keeps its
 * keys and writes null, zero or an empty array. Durations are worded in the text and stay raw
 * seconds in the JSON. Neither builder changes the dashboard or keeps state between calls.
 */
#include "features/screens/study_cycle/dashboard/services/cycle_text_export_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_format.h"

namespace pexaro {

namespace {

using OJson = nlohmann::ordered_json;

// Counted in characters, not bytes: the rules are box-drawing glyphs.
size_t glyphs(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each code point counts
  // once: "─" takes three bytes but adds 1. A combining mark would count as a character of its
  // own.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Takes a string rather than a char because one box-drawing glyph spans several bytes.
std::string repeat(const char* glyph, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += glyph;
  return out;
}

constexpr size_t kRule = 39;

// Fills the title line up to the rule width. "── RESUMO " is 10 characters, so 29 dashes follow to
// reach 39. A title that is already 39 or longer gets none; without that test the unsigned
// subtraction would wrap to a huge count.
std::string header(const std::string& name) {
  std::string s = "── " + name + " ";
  const size_t n = glyphs(s);
  return s + repeat("─", n < kRule ? kRule - n : 0);
}

std::string percentOf(double ratio) {
  return fmtPercent(ratio);
}

std::string dateOf(const DateTime& d) {
  return StudyDay::iso(d);
}

// A share of a target below 1 has no meaning, so it becomes JSON null instead of a division by
// zero. The casts keep the fraction: 5400 of 7200 gives 0.75, where integer division would give 0.
OJson ratioOrNull(int64_t part, int64_t whole) {
  if (whole < 1) return nullptr;
  return static_cast<double>(part) / static_cast<double>(whole);
}

// The switch has no default, so compilers that warn about unhandled enumerators can point here
// when an intent is added. The return after it covers a value outside the enumerators.
std::string intentLabel(BlockIntent intent) {
  switch (intent) {
    case BlockIntent::teoria:
      return "Estudar teoria";
    case BlockIntent::questoes:
      return "Resolver questões";
    case BlockIntent::revisao:
      return "Revisar";
    case BlockIntent::correcao:
      return "Corrigir erros";
    case BlockIntent::resumo:
      return "Fazer resumo";
    case BlockIntent::simulado:
      return "Simulado";
  }
  return "Estudar teoria";
}

// Pads by characters, so accented text still lines up. At width 6 a 4-character string gets two
// spaces in front, and one of 6 or more is returned whole, never cut. The comparison also keeps
// the unsigned subtraction from wrapping.
std::string padLeft(const std::string& s, size_t width) {
  const size_t n = glyphs(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

// One digit after a dot, whatever the locale: 7 topics over 3 weeks print as "2.3".
std::string oneDecimal(double v) {
  return fmt::format("{:.1f}", v);
}

}  // namespace

std::string cycleExportFileBase(DashboardRange range) {
  return "ciclo_" + std::to_string(dashboardRangeWeeks(range)) + "sem";
}

// Appends line by line to one string, in a fixed order of sections. Each list section is guarded
// by its own emptiness test, so no title appears without rows, and each closes with a blank line
// that separates it from the next.
std::string CycleTextExportService::buildText(const StudyCycleDashboard& d, DashboardRange range,
                                              const std::optional<std::string>& userName) {
  const DashSummary& s = d.summary;
  const DashTotals& t = s.totals;
  std::string out;
  auto line = [&out](const std::string& l) { out += l + "\n"; };
  line(repeat("═", kRule));
  line("  CICLO DE ESTUDOS — Pexaro");
  line(repeat("═", kRule));
  // A missing name and an empty one are treated alike here: the line is left out.
  if (userName && !userName->empty()) line("Aluno: " + *userName);
  line("Período: " + std::string(dashboardRangeLabel(range)) + " (desde " + dateOf(d.range_from) +
       ")");
  // Uses the dashboard's own day, not the device clock, so an older dashboard shows the day its
  // figures belong to.
  line("Gerado em: " + dateOf(d.today));
  line("");
  line(header("RESUMO"));
  line("Tempo total.........: " + formatStudyDuration(t.invested_seconds));
  // The manual time is part of the invested total, so the timer's share is the difference: 10 h in
  // total with 2 h manual leaves 8 h. Without manual time the split would only repeat the total
  // and is skipped.
  if (t.manual_seconds > 0) {
    line("  no cronômetro.....: " + formatStudyDuration(t.invested_seconds - t.manual_seconds));
    line("  registrado à mão..: " + formatStudyDuration(t.manual_seconds));
  }
  // Without a target there is nothing to adhere to, so both lines go together.
  if (t.target_seconds > 0) {
    line("Meta somada.........: " + formatStudyDuration(t.target_seconds));
    line("Aderência...........: " + fmtPercent(s.adherence));
  }
  line("Blocos..............: " + std::to_string(t.blocks_done) + " de " +
       std::to_string(t.blocks_planned));
  if (t.blocks_skipped > 0) line("Blocos descartados..: " + std::to_string(t.blocks_skipped));
  line("Metas de conteúdo...: " + std::to_string(t.topics_completed));
  line("Sessões.............: " + std::to_string(t.sessions_count));
  line("Dias com estudo.....: " + std::to_string(s.active_days));
  // The guard prevents an integer division by zero on a period with no study. The average drops
  // the fraction of a second: 10000 s over 3 days gives 3333 s.
  if (s.active_days > 0)
    line("Média por dia ativo.: " + formatStudyDuration(t.invested_seconds / s.active_days));
  line("Sequência atual.....: " + std::to_string(d.streak.current) + " dias (recorde " +
       std::to_string(d.streak.longest) + ")");
  if (s.xp > 0) line("XP do ciclo.........: " + std::to_string(s.xp));
  line("");

  if (!d.weeks.empty()) {
    line(header("SEMANA A SEMANA"));
    for (const DashWeek& w : d.weeks) {
      std::string l = dateOf(w.week_start);
      if (w.is_current) l += " (em curso)";
      // Padding to 6 characters keeps the columns after the duration aligned for durations of up
      // to that length.
      l += "  " + padLeft(formatStudyDuration(w.invested_seconds), 6) + "  ";
      // Weeks without a target say so in words, which also keeps the division below away from
      // zero. The cast makes it a floating-point ratio: 5400 s against 7200 s is 0.75.
      if (w.target_seconds < 1)
        l += "sem meta";
      else
        l += "meta " + formatStudyDuration(w.target_seconds) + " · " +
             percentOf(static_cast<double>(w.invested_seconds) / w.target_seconds);
      l += "  · " + std::to_string(w.blocks_done) + "/" + std::to_string(w.blocks_planned) +
           " blocos";
      line(l);
    }
    line("");
  }
  if (!d.groups.empty()) {
    line(header("POR GRUPO"));
    for (const DashGroup& g : d.groups) {
      std::string l = g.label + ": " + formatStudyDuration(g.invested_seconds);
      // A group without a target keeps its row and its time and only loses the percentage; the
      // subjects below follow the same rule.
      if (g.target_seconds >= 1)
        l += " · " + percentOf(static_cast<double>(g.invested_seconds) / g.target_seconds) +
             " da meta";
      line(l);
    }
    line("");
  }
  if (!d.subjects.empty()) {
    line(header("POR MATÉRIA"));
    for (const DashSubject& sub : d.subjects) {
      std::string l = sub.name + ": " + formatStudyDuration(sub.invested_seconds);
      if (sub.target_seconds >= 1)
        l += " · " + percentOf(static_cast<double>(sub.invested_seconds) / sub.target_seconds);
      l += " · " + std::to_string(sub.topics_completed) + "/" + std::to_string(sub.topics_total) +
           " conteúdos";
      line(l);
    }
    line("");
  }
  if (!d.intents.empty()) {
    line(header("POR INTENÇÃO"));
    // Goes through the enum to get a Portuguese label, while the JSON writes the stored intent
    // value itself.
    for (const DashIntent& i : d.intents)
      line(intentLabel(i.asEnum()) + ": " + formatStudyDuration(i.seconds));
    line("");
  }
  if (!d.neglected.empty()) {
    line(header("PRECISA DE ATENÇÃO"));
    for (const DashTopic& topic : d.neglected) {
      std::string when;
      // The flag is tested first, because a topic that was never opened has no day to count from.
      // If the flag is off but the day count is still unavailable, the line shows "?" instead of
      // dereferencing an empty optional.
      if (topic.never_studied) {
        when = "nunca aberto";
      } else {
        const auto days = topic.daysSinceStudied();
        when = "há " + (days ? std::to_string(*days) : std::string("?")) + " dias";
      }
      line(topic.name + " (" + topic.subject_name + ") — " + when);
    }
    line("");
  }
  // Needs no emptiness test: each deadline is a complete block with its own title, so an empty
  // list prints nothing.
  for (const DashPace& p : d.pace) {
    line("── PRAZO: " + p.label + " ──");
    line("Data..............: " + dateOf(p.target_date) + " (" + std::to_string(p.days_until) +
         " dias)");
    // Seen topics are the total minus those never opened: 40 with 12 unopened gives 28.
    // Inconsistent counts are held between 0 and the total. The inner max keeps the upper bound
    // from falling below the lower one, for which std::clamp is undefined.
    const int64_t seen = std::clamp<int64_t>(p.topics_total - p.topics_never, 0,
                                             std::max<int64_t>(0, p.topics_total));
    line("Conteúdos vistos..: " + std::to_string(seen) + "/" + std::to_string(p.topics_total) +
         " (" + percentOf(p.coverage_ratio) + ")");
    line("Nunca abertos.....: " + std::to_string(p.topics_never));
    // Spreads the unopened topics over the weeks left: 12 over 4 weeks gives "3.0". With no week
    // left the whole remainder counts as one week's load, so 12 stays "12.0" and nothing is
    // divided by zero. The JSON applies the same rule in "topics_per_week_needed", without
    // rounding.
    if (p.topics_never > 0) {
      const double perWeek = p.weeks_left > 0 ? static_cast<double>(p.topics_never) / p.weeks_left
                                              : static_cast<double>(p.topics_never);
      line("Estreias/semana...: " + oneDecimal(perWeek));
    }
    line("");
  }
  line(repeat("─", kRule));
  line(std::string("Gerado pelo Pexaro · ") + kWebAddress);
  return out;
}

// Builds the document top down; the ordered JSON type writes keys in insertion order, so moving an
// assignment changes the output. Renaming or retyping a key changes what readers of this schema
// receive.
std::string CycleTextExportService::buildJson(const StudyCycleDashboard& d, DashboardRange range,
                                              const std::optional<std::string>& userName) {
  const DashSummary& s = d.summary;
  const DashTotals& t = s.totals;
  OJson doc;
  doc["schema"] = kSchema;
  doc["generated_at"] = DateTime::now().toLocal().toIso();
  // A default-constructed value is JSON null. The parentheses matter: with braces, a single value
  // can be taken as an initializer list and become a one-element array. Unlike the text, an empty
  // name is still written, as "".
  doc["user"] = userName ? OJson(*userName) : OJson();
  // A braced list whose elements are all pairs starting with a string becomes a JSON object. The
  // records below rely on the same rule.
  doc["range"] = OJson{{"weeks", dashboardRangeWeeks(range)},
                       {"label", std::string(dashboardRangeLabel(range))},
                       {"from", dateOf(d.range_from)},
                       {"to", dateOf(d.today)},
                       {"group_id", d.group_id ? OJson(*d.group_id) : OJson()}};
  OJson summary;
  summary["invested_seconds"] = t.invested_seconds;
  summary["manual_seconds"] = t.manual_seconds;
  summary["target_seconds"] = t.target_seconds;
  // Null keeps "no adherence known" apart from a real 0.
  summary["adherence"] = s.adherence ? OJson(*s.adherence) : OJson();
  summary["blocks_done"] = t.blocks_done;
  summary["blocks_planned"] = t.blocks_planned;
  summary["blocks_skipped"] = t.blocks_skipped;
  summary["topics_completed"] = t.topics_completed;
  summary["sessions_count"] = t.sessions_count;
  summary["active_days"] = s.active_days;
  // Zero, not null, when no day was active. The int64_t literal is there so the fallback is an
  // integer like the average.
  summary["avg_seconds_per_active_day"] =
      s.active_days >= 1 ? t.invested_seconds / s.active_days : int64_t{0};
  summary["xp"] = s.xp;
  summary["previous_period"] = OJson{{"invested_seconds", s.prev.invested_seconds},
                                     {"blocks_done", s.prev.blocks_done},
                                     {"topics_completed", s.prev.topics_completed}};
  doc["summary"] = std::move(summary);
  doc["streak"] =
      OJson{{"current", d.streak.current},
            {"longest", d.streak.longest},
            {"last_day", d.streak.last_day ? OJson(dateOf(*d.streak.last_day)) : OJson()}};
  // Starts as an explicit array so that an empty list is written as [], since a
  // default-constructed value would be written as null. The other lists do the same.
  OJson weeks = OJson::array();
  for (const DashWeek& w : d.weeks)
    weeks.push_back(OJson{{"week_start", dateOf(w.week_start)},
                          {"is_current", w.is_current},
                          {"invested_seconds", w.invested_seconds},
                          {"manual_seconds", w.manual_seconds},
                          {"target_seconds", w.target_seconds},
                          {"adherence", ratioOrNull(w.invested_seconds, w.target_seconds)},
                          {"blocks_planned", w.blocks_planned},
                          {"blocks_done", w.blocks_done},
                          {"blocks_skipped", w.blocks_skipped},
                          {"sessions_count", w.sessions_count},
                          {"topics_total", w.topics_total},
                          {"topics_completed", w.topics_completed}});
  doc["weeks"] = std::move(weeks);
  OJson days = OJson::array();
  for (const DashDay& day : d.days)
    days.push_back(OJson{{"day", dateOf(day.day)},
                         {"invested_seconds", day.invested_seconds},
                         {"manual_seconds", day.manual_seconds},
                         {"sessions_count", day.sessions_count},
                         {"blocks_done", day.blocks_done},
                         {"blocks_skipped", day.blocks_skipped}});
  doc["days"] = std::move(days);
  OJson weekday = OJson::array();
  // Averages over the active days of that weekday, not over all its occurrences: 7200 s on 2
  // active days gives 3600, and none gives 0.
  for (const DashWeekday& w : d.weekday)
    weekday.push_back(OJson{
        {"weekday", w.weekday},
        {"invested_seconds", w.invested_seconds},
        {"active_days", w.active_days},
        {"avg_seconds", w.active_days >= 1 ? w.invested_seconds / w.active_days : int64_t{0}}});
  doc["weekday"] = std::move(weekday);
  OJson groups = OJson::array();
  for (const DashGroup& g : d.groups)
    groups.push_back(OJson{{"group_id", g.group_id},
                           {"label", g.label},
                           {"invested_seconds", g.invested_seconds},
                           {"target_seconds", g.target_seconds},
                           {"adherence", ratioOrNull(g.invested_seconds, g.target_seconds)},
                           {"blocks_done", g.blocks_done},
                           {"blocks_planned", g.blocks_planned},
                           {"is_active", g.is_active}});
  doc["groups"] = std::move(groups);
  OJson subjects = OJson::array();
  for (const DashSubject& sub : d.subjects)
    subjects.push_back(OJson{{"subject_id", sub.subject_id},
                             {"name", sub.name},
                             {"group_label", sub.group_label},
                             {"invested_seconds", sub.invested_seconds},
                             {"target_seconds", sub.target_seconds},
                             {"adherence", ratioOrNull(sub.invested_seconds, sub.target_seconds)},
                             {"topics_total", sub.topics_total},
                             {"topics_completed", sub.topics_completed}});
  doc["subjects"] = std::move(subjects);
  OJson intents = OJson::array();
  for (const DashIntent& i : d.intents)
    intents.push_back(OJson{{"intent", i.intent}, {"seconds", i.seconds}});
  doc["intents"] = std::move(intents);
  // Writes the full timestamp, where dateOf would keep only the day, and null for a topic without
  // a last study time.
  auto instant = [](const std::optional<DateTime>& at) {
    return at ? OJson(at->toIso()) : OJson();
  };
  OJson top = OJson::array();
  for (const DashTopic& topic : d.top)
    top.push_back(OJson{{"topic_id", topic.topic_id},
                        {"name", topic.name},
                        {"subject_name", topic.subject_name},
                        {"group_label", topic.group_label},
                        {"invested_seconds", topic.invested_seconds},
                        {"sessions_count", topic.sessions_count},
                        {"last_studied_at", instant(topic.last_studied_at)}});
  OJson neglected = OJson::array();
  for (const DashTopic& topic : d.neglected)
    neglected.push_back(OJson{{"topic_id", topic.topic_id},
                              {"name", topic.name},
                              {"subject_name", topic.subject_name},
                              {"group_label", topic.group_label},
                              {"target_seconds", topic.target_seconds},
                              {"invested_seconds", topic.invested_seconds},
                              {"never_studied", topic.never_studied},
                              {"last_studied_at", instant(topic.last_studied_at)}});
  // The arrays are moved to avoid copying every topic; neither may be used after this line.
  doc["topics"] = OJson{{"top", std::move(top)}, {"neglected", std::move(neglected)}};
  OJson pace = OJson::array();
  for (const DashPace& p : d.pace)
    pace.push_back(OJson{
        {"group_id", p.group_id},
        {"label", p.label},
        {"target_date", dateOf(p.target_date)},
        {"days_until", p.days_until},
        {"weeks_left", p.weeks_left},
        {"topics_total", p.topics_total},
        {"topics_never", p.topics_never},
        {"coverage_ratio", p.coverage_ratio},
        {"topics_per_week_needed",
         p.weeks_left > 0 ? static_cast<double>(p.topics_never) / static_cast<double>(p.weeks_left)
                          : static_cast<double>(p.topics_never)}});
  doc["pace"] = std::move(pace);
  // Indents by two spaces. The false turns off ASCII escaping, so accents stay as readable UTF-8.
  // With the library's default error handling, dump throws if a string holds invalid UTF-8.
  return doc.dump(2, ' ', false);
}

}  // namespace pexaro
