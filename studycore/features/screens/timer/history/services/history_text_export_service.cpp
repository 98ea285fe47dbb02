/*
 * Renders one ExportData as a plain-text report or as a JSON document, touching neither files nor
 * network. Both builders receive `now` once and derive the range, the label and the timestamp from
 * it, so these cannot disagree within a report. They print the prepared statistics as they are and
 * list the sessions oldest first. Dates for people go through the StudyDay clock, while the JSON
 * instants are UTC. The padding helpers count code points, so accented Portuguese labels line up
 * in the text.
 */
#include "features/screens/timer/history/services/history_text_export_service.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/build_config.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/services/user_activity_service.h"

namespace pexaro {

namespace {

constexpr int64_t kTxtDayUs = 86'400'000'000LL;
const char* const kTxtRule = "═══════════════════════════════════════════";

// Bytes would overcount accented text: "Sessões" has 8 bytes but 7 code points.
size_t txtCodePoints(std::string_view s) {
  return static_cast<size_t>(g_utf8_strlen(s.data(), static_cast<gssize>(s.size())));
}

// "── Title ─────…" filled to 44 characters.
std::string txtSectionRule(std::string_view title) {
  std::string line = "── " + std::string(title) + " ";
  // Counts in `n` instead of asking the string for its size, because each added dash is several
  // bytes long. "── Resumo " has 10 characters, so 34 dashes follow; a title that already reaches
  // 44 gets none.
  for (size_t n = txtCodePoints(line); n < 44; ++n) line += "─";
  return line;
}

// Works on its own copy, since the builders hold the data as const. Sessions with the same start
// keep their given order.
std::vector<TimerSessionEntry> txtOldestFirst(std::vector<TimerSessionEntry> sessions) {
  std::stable_sort(sessions.begin(), sessions.end(), [](const auto& a, const auto& b) {
    return a.startedAt.epochUs() < b.startedAt.epochUs();
  });
  return sessions;
}

}  // namespace

ExportActivityLabel defaultExportActivityLabel() {
  // The key is looked up when the label is needed, not when the service is built, so the
  // catalogue's state at export time counts.
  return [](std::string_view key) { return UserActivityService::instance().resolve(key).label; };
}

// The hour forms begin at exactly 60, which gives "1h"; 0 gives "0min", so the result is never
// empty.
std::string exportFormatMinutes(int64_t m) {
  if (m < 60) return fmt::format("{}min", m);
  if (m % 60 == 0) return fmt::format("{}h", m / 60);
  return fmt::format("{}h {}min", m / 60, m % 60);
}

std::string exportDateText(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return fmt::format("{:02}/{:02}/{:04}", f.day, f.month, f.year);
}

std::string exportDateTimeText(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}", f.day, f.month, f.year, f.hour, f.minute);
}

std::string exportClockText(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return fmt::format("{:02}:{:02}", f.hour, f.minute);
}

// Zero-padded with the year first, so the text sorts in date order. It names the study day and
// carries no time zone.
std::string exportIsoDate(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return fmt::format("{:04}-{:02}-{:02}", f.year, f.month, f.day);
}

// "Média por sessão" has 16 characters, so a width of 20 adds 4 blanks. Text at or beyond the
// width comes back whole and pushes the rest of its row to the right.
std::string HistoryTextExportService::padRight(std::string_view text, size_t width) {
  std::string out(text);
  for (size_t n = txtCodePoints(text); n < width; ++n) out += ' ';
  return out;
}

std::string HistoryTextExportService::padLeft(std::string_view text, size_t width) {
  std::string out;
  for (size_t n = txtCodePoints(text); n < width; ++n) out += ' ';
  return out + std::string(text);
}

std::string HistoryTextExportService::kv(std::string_view label, std::string_view value) {
  return "  " + padRight(label, 20) + " " + std::string(value);
}

std::string HistoryTextExportService::buildTextAt(const ExportData& data,
                                                  const DateTime& now) const {
  std::string out;
  auto line = [&out](std::string_view s) {
    out += s;
    out += '\n';
  };
  const HistoryStats& st = data.stats;
  const ExportDateRange range = data.selection.effectiveRangeAt(now);
  line(kTxtRule);
  line("  Pexaro — Histórico de Estudos");
  line(kTxtRule);
  line("");
  if (data.name || data.username) {
    if (data.name) line("  Usuário:   " + *data.name);
    if (data.username) line("  Username:  @" + *data.username);
    line("");
  }
  line("  Período:   " + data.selection.labelAt(now));
  // The range ends at midnight after its last day, so a full day is taken off: an end at the start
  // of the 8th prints the 7th.
  line("  Intervalo: " + exportDateText(range.start) + " → " +
       exportDateText(range.end.addUs(-kTxtDayUs)));
  line("  Gerado em: " + exportDateTimeText(now));
  line("");
  line(txtSectionRule("Resumo"));
  line(kv("Total de tempo", exportFormatMinutes(st.totalMinutes)));
  line(kv("Sessões", std::to_string(st.totalSessions)));
  line(kv("Média por sessão", exportFormatMinutes(st.averageMinutes)));
  line(kv("Dias ativos", std::to_string(st.uniqueDays)));
  line(kv("Maior sessão", exportFormatMinutes(st.longestSessionMinutes)));
  line("");
  if (!st.byActivity.empty()) {
    line(txtSectionRule("Por Atividade"));
    for (const auto& [key, minutes] : st.byActivity) {
      // Multiplies before dividing, as 50 / 180 alone would be 0 in integers, while 50 * 100 / 180
      // gives 27. Shares are rounded down, so they may add up to less than 100. A total of 0
      // yields 0 instead of a division by zero.
      const int64_t share = st.totalMinutes >= 1 ? minutes * 100 / st.totalMinutes : 0;
      line("  " + padRight(label_(key), 20) + " " + exportFormatMinutes(minutes) + "  (" +
           std::to_string(share) + "%)");
    }
    line("");
  }
  if (!st.topTags.empty()) {
    line(txtSectionRule("Top Tags"));
    for (size_t i = 0; i < st.topTags.size(); ++i)
      line("  " + padLeft(std::to_string(i + 1), 2) + ". " + padRight(st.topTags[i].first, 18) +
           " " + exportFormatMinutes(st.topTags[i].second));
    line("");
  }
  if (!data.sessions.empty()) {
    line(txtSectionRule("Sessões"));
    for (const auto& s : txtOldestFirst(data.sessions)) {
      std::string row = "  [" + exportDateTimeText(s.startedAt) + "]  " + label_(s.activityType) +
                        " · " + exportFormatMinutes(s.durationSeconds / 60);
      // The first tag takes its "#" from the prefix and later ones from the loop, giving "#a #b".
      // Without tags the row ends at the duration.
      if (!s.tags.empty()) {
        row += "  #";
        for (size_t i = 0; i < s.tags.size(); ++i) row += (i ? " #" : "") + s.tags[i];
      }
      line(row);
      if (s.notes && !s.notes->empty()) line("    Nota: " + *s.notes);
    }
    line("");
  }
  line(kTxtRule);
  line(std::string("  Feito com Pexaro (") + build::kWebsiteUrl + ")");
  line(kTxtRule);
  return out;
}

std::string HistoryTextExportService::buildJsonAt(const ExportData& data,
                                                  const DateTime& now) const {
  using OJ = nlohmann::ordered_json;
  const HistoryStats& st = data.stats;
  const ExportDateRange range = data.selection.effectiveRangeAt(now);
  // An ordered document keeps keys as inserted, whereas the library's default object sorts them.
  // The order of the assignments below is therefore the order in the output.
  OJ doc = OJ::object();
  doc["$meta"] = OJ{{"app", "Pexaro"},
                    {"url", build::kWebsiteUrl},
                    {"exportedAt", now.toUtc().toIso()},
                    {"version", "1.0"}};
  doc["period"] = OJ{{"label", data.selection.labelAt(now)},
                     {"start", exportIsoDate(range.start)},
                     {"end", exportIsoDate(range.end.addUs(-kTxtDayUs))}};
  // The "user" object is left out when both names are unset, and an unset name is left out of it,
  // so a reader meets no null here.
  if (data.name || data.username) {
    OJ user = OJ::object();
    if (data.name) user["name"] = *data.name;
    if (data.username) user["username"] = *data.username;
    doc["user"] = std::move(user);
  }
  doc["summary"] = OJ{{"totalMinutes", st.totalMinutes},
                      {"totalSessions", st.totalSessions},
                      {"averageMinutes", st.averageMinutes},
                      {"uniqueDays", st.uniqueDays},
                      {"longestSessionMinutes", st.longestSessionMinutes}};
  // Created explicitly as an object so that a period without activities gives {} and not null; the
  // tag and session arrays below give [] for the same reason.
  OJ byActivity = OJ::object();
  for (const auto& [key, minutes] : st.byActivity) byActivity[key] = minutes;
  doc["byActivity"] = std::move(byActivity);
  OJ tags = OJ::array();
  for (const auto& [tag, minutes] : st.topTags)
    tags.push_back(OJ{{"tag", tag}, {"minutes", minutes}});
  doc["topTags"] = std::move(tags);
  OJ sessions = OJ::array();
  for (const auto& s : txtOldestFirst(data.sessions)) {
    OJ o = OJ::object();
    o["id"] = s.id;
    o["startedAt"] = s.startedAt.toUtc().toIso();
    // Rounded down for display; the exact duration follows in seconds, so 90 s appears as 1 and
    // 90.
    o["durationMinutes"] = s.durationSeconds / 60;
    o["durationSeconds"] = s.durationSeconds;
    o["mode"] = s.mode == TimerMode::pomodoro ? "pomodoro" : "stopwatch";
    o["activity"] = s.activityType;
    // Optional fields are omitted when they hold nothing, so a consumer has to test for the key.
    if (!s.tags.empty()) o["tags"] = s.tags;
    if (s.notes && !s.notes->empty()) o["notes"] = *s.notes;
    if (s.pomodoroSessionNumber) o["pomodoroSessionNumber"] = *s.pomodoroSessionNumber;
    sessions.push_back(std::move(o));
  }
  doc["sessions"] = std::move(sessions);
  // Invalid UTF-8 from a note must not abort the report: it is replaced.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pexaro
