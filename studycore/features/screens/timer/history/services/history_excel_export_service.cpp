/*
 * Turns one ExportData into an .xlsx with four sheets: a summary, charts, the aggregated tables
 * the charts plot, and the session list. A builder registers its styles once, then writes one
 * sheet per method on a fixed zero-based grid; the figures come from the stats and daily and
 * hourly minutes in the data, the session counts from its entries. The tables must be written
 * before the charts, because they return the last row of each table and the charts point at those
 * cells. Calendar fields are read through StudyDay, so days, hours and months follow one clock.
 * Saving picks the folder, encodes the workbook and writes it in one atomic step, throwing if
 * either the folder or the write fails.
 */
#include "features/screens/timer/history/services/history_excel_export_service.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/build_config.h"
#include "core/platform/downloads_folder.h"
#include "core/utils/atomic_file.h"
#include "core/utils/study_day.h"

namespace pexaro {

namespace {

// One day in microseconds. Ranges end at an exclusive instant, so taking this off the end gives
// the last day that belongs to the range: an end of 1 April reads as 31 March.
constexpr int64_t kXlsDayUs = 86'400'000'000LL;

constexpr uint32_t kNavy = 0x1F4E79, kWhite = 0xFFFFFF, kLine = 0xD9E2EC, kSheetBg = 0xF8FAFC,
                   kMuted = 0x64748B, kInk = 0x1F2937, kSoftBlue = 0xEAF2F8, kSoftGreen = 0xEAF7F1,
                   kBlue = 0x2F80ED, kGreen = 0x17A673, kOrange = 0xF2994A, kViolet = 0x7B61FF;

// Monday first, indexed by StudyDay's weekday minus 1. Reordering it would shift the names against
// the weekday totals, which use the same index.
constexpr std::array<const char*, 7> kFocusWeekdays{"Segunda", "Terca",  "Quarta", "Quinta",
                                                    "Sexta",   "Sabado", "Domingo"};
constexpr std::array<const char*, 12> kFocusMonths{"jan", "fev", "mar", "abr", "mai", "jun",
                                                   "jul", "ago", "set", "out", "nov", "dez"};

// Works on a copy and sets the border colour itself, so a colour set by the caller is replaced.
XlsxStyle focusBordered(XlsxStyle s) {
  s.borderLeft = s.borderRight = s.borderTop = s.borderBottom = true;
  s.borderColor = kLine;
  return s;
}

// The styles of one workbook, by index.
struct FocusBookStyles {
  // Each int is the index addStyle returned, meaningful only for the workbook given to the
  // constructor.
  int hero, heroSub, header, section, empty, metricValue, metricDetail, insightLabel, insightValue,
      note;
  // [0] plain, [1] alternate
  std::array<int, 2> body, number, decimal, percent, date, dateTime;
  std::array<int, 4> metricLabel;  // by card

  explicit FocusBookStyles(XlsxWorkbook& b) {
    XlsxStyle s;
    s = {};
    s.bold = true, s.fontSize = 20, s.fontColor = kWhite, s.fill = kNavy;
    s.align = XlsxHAlign::center, s.vcenter = true;
    hero = b.addStyle(s);
    s = {};
    s.fontSize = 10, s.fontColor = kWhite, s.fill = kNavy, s.align = XlsxHAlign::center;
    s.vcenter = s.wrap = true;
    heroSub = b.addStyle(s);
    s = {};
    s.bold = true, s.fontSize = 10, s.fontColor = kWhite, s.fill = kNavy;
    s.align = XlsxHAlign::center, s.vcenter = true;
    header = b.addStyle(focusBordered(s));
    s = {};
    s.bold = true, s.fontSize = 12, s.fontColor = kNavy, s.fill = kSoftBlue;
    s.align = XlsxHAlign::left, s.vcenter = true;
    section = b.addStyle(focusBordered(s));
    // Both passes register the same set, differing only in fill. The variants are built by
    // changing one copy step by step: number, decimal and percent share the right alignment, while
    // the dates start again from the body style. Each addStyle must come after its own format is
    // set and before the next one replaces it.
    for (int alt = 0; alt < 2; ++alt) {
      XlsxStyle bodyS;
      bodyS.fontSize = 10, bodyS.fontColor = kInk, bodyS.fill = alt ? kSheetBg : kWhite;
      bodyS.vcenter = bodyS.wrap = true;
      bodyS = focusBordered(bodyS);
      body[alt] = b.addStyle(bodyS);
      XlsxStyle num = bodyS;
      num.align = XlsxHAlign::right;
      number[alt] = b.addStyle(num);
      num.numberFormat = "0.0";
      decimal[alt] = b.addStyle(num);
      num.numberFormat = "0%";
      percent[alt] = b.addStyle(num);
      XlsxStyle d = bodyS;
      d.numberFormat = "dd/mm/yyyy";
      date[alt] = b.addStyle(d);
      d.numberFormat = "dd/mm/yyyy hh:mm";
      dateTime[alt] = b.addStyle(d);
    }
    s = {};
    s.italic = true, s.fontColor = kMuted, s.fill = kSheetBg, s.align = XlsxHAlign::center;
    s.vcenter = s.wrap = true;
    empty = b.addStyle(focusBordered(s));
    // In the order of the cards in summary(); card i takes metricLabel[i].
    const std::array<uint32_t, 4> accents{kBlue, kGreen, kOrange, kViolet};
    for (size_t i = 0; i < 4; ++i) {
      s = {};
      s.bold = true, s.fontSize = 9, s.fontColor = accents[i], s.fill = kWhite;
      s.align = XlsxHAlign::center, s.vcenter = true;
      // No bottom border here, sides only on the value and no top border on the detail, so the
      // three stacked cells of a card read as one box.
      s.borderLeft = s.borderRight = s.borderTop = true, s.borderColor = kLine;
      metricLabel[i] = b.addStyle(s);
    }
    s = {};
    s.bold = true, s.fontSize = 16, s.fontColor = kInk, s.fill = kWhite;
    s.align = XlsxHAlign::center, s.vcenter = true;
    s.borderLeft = s.borderRight = true, s.borderColor = kLine;
    metricValue = b.addStyle(s);
    s = {};
    s.fontSize = 9, s.fontColor = kMuted, s.fill = kWhite, s.align = XlsxHAlign::center;
    s.vcenter = true;
    s.borderLeft = s.borderRight = s.borderBottom = true, s.borderColor = kLine;
    metricDetail = b.addStyle(s);
    s = {};
    s.bold = true, s.fontColor = kInk, s.fill = kSoftGreen, s.vcenter = true;
    insightLabel = b.addStyle(focusBordered(s));
    s = {};
    s.fontColor = kInk, s.fill = kWhite, s.vcenter = s.wrap = true;
    insightValue = b.addStyle(focusBordered(s));
    s = {};
    s.italic = true, s.fontSize = 9, s.fontColor = kMuted, s.fill = kSheetBg;
    s.align = XlsxHAlign::center, s.wrap = true;
    note = b.addStyle(s);
  }
};

// A spreadsheet date carries no time zone, so the study clock's own fields are written and the
// cell shows that wall time.
XlsxDateTime focusXlsxLocal(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return {f.year, f.month, f.day, f.hour, f.minute, f.second};
}

// Clearing the time makes the cell a whole day, so sessions of one day hold equal values when the
// sheet is filtered or grouped.
XlsxDateTime focusXlsxDate(const DateTime& t) {
  XlsxDateTime d = focusXlsxLocal(t);
  d.hour = d.minute = d.second = 0;
  return d;
}

// Whole minutes, rounded down: 119 seconds give 1 and 59 seconds give 0.
int64_t xlsMinutesOf(const TimerSessionEntry& s) {
  return s.durationSeconds / 60;
}

// The rows the summary's figures count: breaks are listed on "Sessoes" but are no focus.
std::vector<const TimerSessionEntry*> focusRowsOf(const std::vector<TimerSessionEntry>& all) {
  // The pointers aim into the vector passed in, which must outlive them and not be resized. Its
  // order is kept.
  std::vector<const TimerSessionEntry*> rows;
  for (const auto& s : all)
    if (TimerSessionLimits::isFocus(s.activityType)) rows.push_back(&s);
  return rows;
}

// Gives text such as "mar/2025". The month must be 1 to 12, as it indexes the names directly.
std::string focusMonthText(const DateTime& month) {
  const CivilDateTime f = StudyDay::at(month);
  return fmt::format("{}/{:04}", kFocusMonths[static_cast<size_t>(f.month - 1)], f.year);
}

// Most minutes first. The sort is stable, so ties keep the order they came in; that keeps the
// first row of the activity table equal to "Atividade principal", which also takes the first met
// on a tie.
std::vector<std::pair<std::string, int64_t>> focusByMinutes(
    std::vector<std::pair<std::string, int64_t>> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return entries;
}

// A fraction, not a percentage, because the "0%" format multiplies by 100: 45 of 180 minutes is
// stored as 0.25 and shown as 25%. A zero total gives 0 rather than a division by zero.
double focusShare(int64_t minutes, int64_t total) {
  return total == 0 ? 0.0 : static_cast<double>(minutes) / static_cast<double>(total);
}

// One workbook being filled.
class FocusBookBuilder {
 public:
  // Constructing it already adds the styles to the book. The book, the data and the label function
  // are held by reference and must outlive the builder; now is copied, so every sheet resolves the
  // period at the same instant.
  FocusBookBuilder(XlsxWorkbook& book, const ExportData& data, const DateTime& now,
                   const ExportActivityLabel& label)
      : b_(book), st_(book), data_(data), now_(now), label_(label) {}

  void cell(size_t sheet, uint32_t row, uint32_t col, XlsxCell value, int style) {
    b_.setCell(sheet, row, col, std::move(value), style);
  }
  void merge(size_t sheet, uint32_t r1, uint32_t c1, uint32_t r2, uint32_t c2) {
    b_.merge(sheet, r1, c1, r2, c2);
  }
  // Columns left out keep their default width; analysis() skips 4, 10, 14, 19 and 23, the gaps
  // between its tables.
  void widths(size_t sheet, std::initializer_list<std::pair<uint32_t, double>> w) {
    for (const auto& [c, width] : w) b_.setColumnWidth(sheet, c, width);
  }
  void headerRow(size_t sheet, uint32_t row, uint32_t col, std::initializer_list<const char*> l) {
    uint32_t c = col;
    for (const char* text : l) cell(sheet, row, c++, std::string(text), st_.header);
    b_.setRowHeight(sheet, row, 22);
  }
  // Merges one row from col to col + span - 1 and writes into the leftmost cell, the one a merged
  // area displays. The span must be at least 1; with 0 the right edge would fall before the left.
  void spanned(size_t sheet, uint32_t row, uint32_t col, const std::string& text, uint32_t span,
               int style) {
    merge(sheet, row, col, row, col + span - 1);
    cell(sheet, row, col, text, style);
  }
  void tableTitle(size_t sheet, uint32_t row, uint32_t col, const std::string& text,
                  uint32_t span) {
    spanned(sheet, row, col, text, span, st_.section);
  }
  void emptyRow(size_t sheet, uint32_t row, uint32_t col, uint32_t span, const std::string& text) {
    spanned(sheet, row, col, text, span, st_.empty);
  }

  void summary(size_t sh);
  ExportAnalysisRanges analysis(size_t sh);
  void charts(size_t sh, const ExportAnalysisRanges& r);
  void sessions(size_t sh);

 private:
  XlsxWorkbook& b_;
  FocusBookStyles st_;
  const ExportData& data_;
  DateTime now_;
  const ExportActivityLabel& label_;
};

// Lays out eight columns: title, four cards on rows 3 to 5, the insights on rows 10 to 13, two
// tables from row 17 and notes on rows 28 and 29. All positions are fixed, so anything that grows
// must stay inside its own band.
void FocusBookBuilder::summary(size_t sh) {
  const HistoryStats& s = data_.stats;
  const ExportDateRange range = data_.selection.effectiveRangeAt(now_);
  for (uint32_t c = 0; c < 8; ++c) b_.setColumnWidth(sh, c, 16);
  spanned(sh, 0, 0, "Focus Pexaro", 8, st_.hero);
  b_.setRowHeight(sh, 0, 32);
  std::string sub = data_.selection.labelAt(now_) + "  |  " + exportDateText(range.start) + " a " +
                    exportDateText(range.end.addUs(-kXlsDayUs));
  // The user part and its separator are left out together when neither name nor username has text.
  if (const std::string user = HistoryExcelExportService::displayUser(data_); !user.empty())
    sub += "  |  " + user;
  sub += "  |  Gerado em " + exportDateTimeText(now_);
  spanned(sh, 1, 0, sub, 8, st_.heroSub);
  b_.setRowHeight(sh, 1, 24);

  struct Card {
    const char* label;
    XlsxCell value;
    std::string detail;
  };
  // The order decides the accent colour and the place on the sheet. The session count is stored as
  // a number, while the durations are already formatted text.
  const std::array<Card, 4> cards{{
      {"Tempo total", exportFormatMinutes(s.totalMinutes),
       HistoryExcelExportService::formatHours(s.totalMinutes)},
      {"Sessoes", s.totalSessions, fmt::format("{} dias ativos", s.uniqueDays)},
      {"Media/sessao", exportFormatMinutes(s.averageMinutes), "ritmo medio"},
      {"Maior sessao", exportFormatMinutes(s.longestSessionMinutes), "melhor bloco"},
  }};
  // Card i covers columns 2i and 2i + 1, so card 2 sits on columns 4 and 5 and the four fill the
  // width of eight. Each of its three rows is merged on its own, since label, value and detail are
  // separate cells.
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t c = i * 2;
    for (uint32_t r = 3; r <= 5; ++r) merge(sh, r, c, r, c + 1);
    cell(sh, 3, c, std::string(cards[i].label), st_.metricLabel[i]);
    cell(sh, 4, c, cards[i].value, st_.metricValue);
    cell(sh, 5, c, cards[i].detail, st_.metricDetail);
  }
  b_.setRowHeight(sh, 3, 19);
  b_.setRowHeight(sh, 4, 25);
  b_.setRowHeight(sh, 5, 18);

  spanned(sh, 8, 0, "Leitura rapida", 8, st_.section);
  // The label stays in column 0 and the value spreads over columns 1 to 7.
  auto insight = [&](uint32_t row, const char* label, const std::string& value) {
    cell(sh, row, 0, std::string(label), st_.insightLabel);
    merge(sh, row, 1, row, 7);
    cell(sh, row, 1, value, st_.insightValue);
  };
  // Main activity: the most minutes, the first met on a tie.
  const std::pair<std::string, int64_t>* main = nullptr;
  for (const auto& e : s.byActivity)
    if (!main || e.second > main->second) main = &e;
  insight(10, "Atividade principal",
          main ? label_(main->first) + " (" + exportFormatMinutes(main->second) + ")"
               : "Sem atividade no periodo");
  // Days with zero minutes are passed over, so a period made only of empty days falls through to
  // the "Sem sessoes" text. The strict comparison keeps the first day met on a tie.
  std::optional<std::pair<DateTime, int64_t>> best;
  for (const auto& [day, m] : data_.dailyMinutes)
    if (m > 0 && (!best || m > best->second)) best = {day, m};
  insight(11, "Dia mais forte",
          best ? exportDateText(best->first) + " com " + exportFormatMinutes(best->second)
               : "Sem sessoes no periodo");
  // Same rule as the strongest day: hours without minutes don't count, and the first hour met wins
  // a tie.
  std::optional<std::pair<int, int64_t>> peak;
  for (const auto& [h, m] : data_.hourlyMinutes)
    if (m > 0 && (!peak || m > peak->second)) peak = {h, m};
  insight(12, "Horario de pico",
          peak ? fmt::format("{:02}h com ", peak->first) + exportFormatMinutes(peak->second)
               : "Sem sessoes no periodo");
  // Active days over the days of the period, to the nearest whole percent: 5 of 7 is 71.43 and
  // shows as 71%. A period of no days shows 0%.
  const int64_t days = data_.selection.daysInRangeAt(now_);
  const int64_t pct = days == 0
                          ? 0
                          : static_cast<int64_t>(std::round(static_cast<double>(s.uniqueDays) /
                                                            static_cast<double>(days) * 100.0));
  insight(13, "Consistencia", fmt::format("{}% dos dias do periodo tiveram foco", pct));

  tableTitle(sh, 17, 0, "Atividades", 3);
  headerRow(sh, 18, 0, {"Atividade", "Tempo", "%"});
  auto activities = focusByMinutes({s.byActivity.begin(), s.byActivity.end()});
  // Cut after the sort, so the six largest remain, on rows 19 to 24. There is room for nine before
  // the note on row 28. The shares are still of the full total, so the rows shown may add up to
  // less than 100%.
  if (activities.size() > 6) activities.resize(6);
  if (activities.empty()) emptyRow(sh, 19, 0, 3, "Sem atividades no periodo.");
  for (uint32_t i = 0; i < activities.size(); ++i) {
    const int alt = i % 2;
    cell(sh, 19 + i, 0, label_(activities[i].first), st_.body[alt]);
    cell(sh, 19 + i, 1, exportFormatMinutes(activities[i].second), st_.body[alt]);
    cell(sh, 19 + i, 2, focusShare(activities[i].second, s.totalMinutes), st_.percent[alt]);
  }
  tableTitle(sh, 17, 4, "Top tags", 3);
  headerRow(sh, 18, 4, {"Tag", "Tempo", "%"});
  if (s.topTags.empty()) emptyRow(sh, 19, 4, 3, "Sem tags no periodo.");
  // Takes the first five in the order the stats give them; nothing is sorted here.
  for (uint32_t i = 0; i < s.topTags.size() && i < 5; ++i) {
    const int alt = i % 2;
    cell(sh, 19 + i, 4, s.topTags[i].first, st_.body[alt]);
    cell(sh, 19 + i, 5, exportFormatMinutes(s.topTags[i].second), st_.body[alt]);
    cell(sh, 19 + i, 6, focusShare(s.topTags[i].second, s.totalMinutes), st_.percent[alt]);
  }
  spanned(sh, 28, 0,
          "Graficos ficam na aba Graficos; tabelas agregadas ficam em Analises; dados brutos "
          "ficam em Sessoes.",
          8, st_.note);
  spanned(sh, 29, 0, std::string("Feito com Pexaro (") + build::kWebsiteUrl + ")", 8, st_.note);
}

// Six tables side by side, each with its title on row 0, headings on row 1 and data from row 2.
// The column numbers are repeated in charts(), so moving a table means changing both. Each
// returned figure is the last row counted from one, as cell references need it.
ExportAnalysisRanges FocusBookBuilder::analysis(size_t sh) {
  widths(sh, {{0, 13},  {1, 11},  {2, 11},  {3, 10},  {5, 22},  {6, 11},  {7, 11},  {8, 11},
              {9, 10},  {11, 10}, {12, 11}, {13, 10}, {15, 13}, {16, 11}, {17, 11}, {18, 10},
              {20, 14}, {21, 11}, {22, 10}, {24, 22}, {25, 11}, {26, 11}});
  ExportAnalysisRanges r;
  // Counts are of focus sessions and minutes come from the export's daily figures, as the
  // summary's, so a day, its weekday and its month agree wherever they are read.
  const std::vector<const TimerSessionEntry*> sessions = focusRowsOf(data_.sessions);
  // Reduces an instant to the number of its day on the study clock, so a session begun at 14:30
  // gets the same key as the dailyMinutes entry for that day.
  auto dayKey = [](const DateTime& t) {
    const CivilDateTime f = StudyDay::at(t);
    return daysFromCivil(f.year, f.month, f.day);
  };

  // Per day.
  tableTitle(sh, 0, 0, "Por dia", 4);
  headerRow(sh, 1, 0, {"Data", "Minutos", "Horas", "Sessoes"});
  std::map<int64_t, int64_t> sessionsPerDay;
  for (const auto* s : sessions) ++sessionsPerDay[dayKey(s->startedAt)];
  uint32_t i = 0;
  // The rows come from dailyMinutes, and the counts are only looked up: a day without sessions
  // shows 0, and a day absent from dailyMinutes gets no row.
  for (const auto& [day, minutes] : data_.dailyMinutes) {
    const int alt = i % 2;
    const uint32_t row = 2 + i;
    cell(sh, row, 0, focusXlsxDate(day), st_.date[0]);
    cell(sh, row, 1, minutes, st_.number[alt]);
    cell(sh, row, 2, static_cast<double>(minutes) / 60.0, st_.decimal[alt]);
    auto it = sessionsPerDay.find(dayKey(day));
    cell(sh, row, 3, it == sessionsPerDay.end() ? int64_t{0} : it->second, st_.body[alt]);
    ++i;
  }
  // Data starts on sheet row 3 counted from one, so n rows end at n + 2: three days fill rows 3 to
  // 5. A value of 2 means the table has no data, which charts() tests for.
  r.daily = i + 2;

  // Per activity.
  tableTitle(sh, 0, 5, "Por atividade", 5);
  headerRow(sh, 1, 5, {"Atividade", "Minutos", "Horas", "%", "Sessoes"});
  const auto activities =
      focusByMinutes({data_.stats.byActivity.begin(), data_.stats.byActivity.end()});
  if (activities.empty()) emptyRow(sh, 2, 5, 5, "Sem atividades no periodo.");
  for (i = 0; i < activities.size(); ++i) {
    const int alt = i % 2;
    const std::string& key = activities[i].first;
    const int64_t minutes = activities[i].second;
    // Counted by the raw activity key, before the label function turns it into display text, so
    // two activities with the same label stay apart.
    const int64_t count = std::count_if(sessions.begin(), sessions.end(),
                                        [&](const auto* s) { return s->activityType == key; });
    cell(sh, 2 + i, 5, label_(key), st_.body[alt]);
    cell(sh, 2 + i, 6, minutes, st_.number[alt]);
    cell(sh, 2 + i, 7, static_cast<double>(minutes) / 60.0, st_.decimal[alt]);
    cell(sh, 2 + i, 8, focusShare(minutes, data_.stats.totalMinutes), st_.percent[alt]);
    cell(sh, 2 + i, 9, count, st_.number[alt]);
  }
  // Uses the number of activities, not of rows written, so the "Sem atividades" line leaves this
  // at 2 and is never plotted.
  r.activity = static_cast<uint32_t>(activities.size()) + 2;

  // Per hour.
  tableTitle(sh, 0, 11, "Por hora", 3);
  headerRow(sh, 1, 11, {"Hora", "Minutos", "Sessoes"});
  // On the clock of the minutes beside them (the dashboard's, the study clock).
  std::array<int64_t, 24> perHour{};
  for (const auto* s : sessions) ++perHour[static_cast<size_t>(StudyDay::at(s->startedAt).hour)];
  i = 0;
  for (const auto& [hour, minutes] : data_.hourlyMinutes) {
    const int alt = i % 2;
    cell(sh, 2 + i, 11, fmt::format("{:02}h", hour), st_.body[alt]);
    cell(sh, 2 + i, 12, minutes, st_.number[alt]);
    // The guard keeps an hour outside 0 to 23 from reading past the array; such a row shows 0
    // sessions.
    cell(sh, 2 + i, 13, hour >= 0 && hour < 24 ? perHour[static_cast<size_t>(hour)] : int64_t{0},
         st_.number[alt]);
    ++i;
  }
  r.hourly = i + 2;

  // Per month, over the sessions: every month of the range first, then any other met.
  tableTitle(sh, 0, 15, "Por mes", 4);
  headerRow(sh, 1, 15, {"Mes", "Minutos", "Horas", "Sessoes"});
  struct Month {
    int year, month;
    int64_t minutes = 0, sessions = 0;
  };
  std::vector<Month> months;
  const ExportDateRange range = data_.selection.effectiveRangeAt(now_);
  {
    CivilDateTime a = StudyDay::at(range.start);
    // The last included day, not the exclusive end; otherwise a range ending at 1 February would
    // add an empty February.
    const CivilDateTime z = StudyDay::at(range.end.addUs(-kXlsDayUs));
    int y = a.year, m = a.month;
    // Steps month by month over the turn of the year: from 15 November 2024 to an exclusive end of
    // 1 February 2025 it adds November, December and January. Months without focus are kept as
    // zero rows, so the chart has no holes.
    while (y < z.year || (y == z.year && m <= z.month)) {
      months.push_back({y, m});
      if (++m == 13) m = 1, ++y;
    }
  }
  // Finds the month of an instant or appends it after the ones already there. The returned
  // iterator is good only until the next call, as an insert may move the vector; the callers below
  // use it at once.
  auto monthOf = [&months](const DateTime& t) {
    const CivilDateTime f = StudyDay::at(t);
    auto it = std::find_if(months.begin(), months.end(),
                           [&](const Month& m) { return m.year == f.year && m.month == f.month; });
    if (it == months.end()) it = months.insert(months.end(), Month{f.year, f.month});
    return it;
  };
  // Minutes come from the daily figures and counts from the sessions, so either loop may add a
  // month the range didn't have.
  for (const auto& [day, minutes] : data_.dailyMinutes) monthOf(day)->minutes += minutes;
  for (const auto* s : sessions) ++monthOf(s->startedAt)->sessions;
  for (i = 0; i < months.size(); ++i) {
    const int alt = i % 2;
    const Month& m = months[i];
    cell(sh, 2 + i, 15, focusMonthText(StudyDay::instant(m.year, m.month, 1)), st_.body[alt]);
    cell(sh, 2 + i, 16, m.minutes, st_.number[alt]);
    cell(sh, 2 + i, 17, static_cast<double>(m.minutes) / 60.0, st_.decimal[alt]);
    cell(sh, 2 + i, 18, m.sessions, st_.number[alt]);
  }
  r.monthly = static_cast<uint32_t>(months.size()) + 2;

  // Per weekday, Monday first.
  tableTitle(sh, 0, 20, "Por dia da semana", 3);
  headerRow(sh, 1, 20, {"Dia", "Minutos", "Sessoes"});
  std::array<int64_t, 7> wdMinutes{}, wdSessions{};
  // Maps weekday 1 to 7 onto 0 to 6, the index of both totals and of the names.
  auto weekdayOf = [](const DateTime& t) {
    return static_cast<size_t>(StudyDay::at(t).weekday - 1);
  };
  for (const auto& [day, minutes] : data_.dailyMinutes) wdMinutes[weekdayOf(day)] += minutes;
  for (const auto* s : sessions) ++wdSessions[weekdayOf(s->startedAt)];
  for (i = 0; i < 7; ++i) {
    const int alt = i % 2;
    cell(sh, 2 + i, 20, std::string(kFocusWeekdays[i]), st_.body[alt]);
    cell(sh, 2 + i, 21, wdMinutes[i], st_.number[alt]);
    cell(sh, 2 + i, 22, wdSessions[i], st_.number[alt]);
  }
  // Seven rows are always written, on sheet rows 3 to 9, even when they are all zero.
  r.weekday = 9;

  // Tags, from the sessions: summed seconds over 60, as the summary's top tags.
  tableTitle(sh, 0, 24, "Tags", 3);
  headerRow(sh, 1, 24, {"Tag", "Minutos", "%"});
  std::vector<std::pair<std::string, int64_t>> tags;
  for (const auto* s : sessions)
    for (const auto& tag : s->tags) {
      // A linear search over a vector keeps the tags in the order first met, which the stable sort
      // below then uses for ties. A session counts in full for each of its tags, so the shares can
      // add up to more than 100%.
      auto it =
          std::find_if(tags.begin(), tags.end(), [&](const auto& p) { return p.first == tag; });
      if (it == tags.end())
        tags.emplace_back(tag, s->durationSeconds);
      else
        it->second += s->durationSeconds;
    }
  // Divided once, after summing, so the leftover seconds of several sessions aren't lost: two of
  // 90 seconds give 3 minutes, where dividing each first would give 2.
  for (auto& [tag, value] : tags) value /= 60;
  tags = focusByMinutes(std::move(tags));
  if (tags.empty()) emptyRow(sh, 2, 24, 3, "Sem tags no periodo.");
  for (i = 0; i < tags.size(); ++i) {
    const int alt = i % 2;
    cell(sh, 2 + i, 24, tags[i].first, st_.body[alt]);
    cell(sh, 2 + i, 25, tags[i].second, st_.number[alt]);
    cell(sh, 2 + i, 26, focusShare(tags[i].second, data_.stats.totalMinutes), st_.percent[alt]);
  }
  r.tags = static_cast<uint32_t>(tags.size()) + 2;
  return r;
}

// Takes the result of analysis() for the same data. The sheet is 22 columns wide, enough for two
// charts side by side, at columns 0 to 10 and 11 to 21.
void FocusBookBuilder::charts(size_t sh, const ExportAnalysisRanges& r) {
  for (uint32_t c = 0; c < 22; ++c) b_.setColumnWidth(sh, c, 11);
  spanned(sh, 0, 0, "Graficos de foco", 22, st_.hero);
  spanned(sh, 1, 0,
          data_.selection.labelAt(now_) + " | " + std::to_string(data_.stats.totalSessions) +
              " sessoes | " + exportFormatMinutes(data_.stats.totalMinutes),
          22, st_.heroSub);
  using S = HistoryExcelExportService;
  // The chart holds references to cells of "Analises", not copies of the figures, so catCol and
  // valCol must be the category and minutes columns written there. The argument last is the
  // one-based end row, while row and col are zero-based anchors on this sheet.
  auto add = [&](XlsxChartType type, const char* title, uint32_t catCol, uint32_t valCol,
                 uint32_t last, uint32_t row, uint32_t col, uint32_t rows) {
    XlsxChart ch;
    ch.type = type;
    ch.title = title;
    ch.seriesName = "Minutos";
    ch.categories = S::range(catCol, last);
    ch.values = S::range(valCol, last);
    ch.firstRow = row;
    ch.firstCol = col;
    ch.lastRow = row + rows;
    ch.lastCol = col + 10;
    b_.addChart(sh, std::move(ch));
  };
  // Above 2 means at least one data row. Without the test the reference would run from row 3 back
  // to row 2, onto the headings.
  if (r.daily > 2) add(XlsxChartType::line, "Evolucao diaria", 0, 1, r.daily, 3, 0, 16);
  if (r.hourly > 2)
    add(XlsxChartType::column, "Distribuicao por hora", 11, 12, r.hourly, 3, 11, 16);
  if (r.activity > 2) add(XlsxChartType::bar, "Tempo por atividade", 5, 6, r.activity, 22, 0, 16);
  // One of the two fills this place, chosen by the selection for its period. The weekday table
  // needs no row test, as it always has seven.
  if (data_.selection.chartTypeAt(now_) == ExportChartType::monthlyBars)
    add(XlsxChartType::column, "Minutos por mes", 15, 16, r.monthly, 22, 11, 16);
  else
    add(XlsxChartType::column, "Minutos por dia da semana", 20, 21, r.weekday, 22, 11, 16);
  if (r.tags > 2) add(XlsxChartType::bar, "Top tags", 24, 25, r.tags, 41, 0, 15);
}

// Lists every entry, breaks included, newest first, with headings on row 3 and data from row 4.
void FocusBookBuilder::sessions(size_t sh) {
  widths(sh, {{0, 19},
              {1, 19},
              {2, 12},
              {3, 15},
              {4, 9},
              {5, 13},
              {6, 11},
              {7, 12},
              {8, 22},
              {9, 26},
              {10, 44},
              {11, 11},
              {12, 34}});
  spanned(sh, 0, 0, "Sessoes", 13, st_.hero);
  // Focus rows are the sessions the summary counts; breaks are named apart.
  const size_t focus = focusRowsOf(data_.sessions).size();
  // Cannot go below zero, since the focus rows are a subset of the same vector.
  const size_t breaks = data_.sessions.size() - focus;
  std::string sub = data_.selection.labelAt(now_) + " | " + std::to_string(focus) + " sessoes";
  // Breaks are named only when there are some: " | 1 pausa" or " | 2 pausas".
  if (breaks > 0) sub += fmt::format(" | {} {}", breaks, breaks == 1 ? "pausa" : "pausas");
  spanned(sh, 1, 0, sub, 13, st_.heroSub);
  headerRow(sh, 3, 0,
            {"Inicio", "Fim", "Data", "Dia", "Hora", "Minutos", "Horas", "Modo", "Atividade",
             "Tags", "Notas", "Pomodoro", "ID"});
  // Sorts pointers, so the entries are neither copied nor reordered in the caller's data.
  std::vector<const TimerSessionEntry*> rows;
  for (const auto& s : data_.sessions) rows.push_back(&s);
  // Sessions that start at the same microsecond keep the order of the data.
  std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
    return a->startedAt.epochUs() > b->startedAt.epochUs();
  });
  if (rows.empty()) emptyRow(sh, 4, 0, 13, "Sem sessoes no periodo exportado.");
  for (uint32_t i = 0; i < rows.size(); ++i) {
    const TimerSessionEntry& s = *rows[i];
    const int alt = i % 2;
    const uint32_t row = 4 + i;
    const int64_t minutes = xlsMinutesOf(s);
    std::string tags;
    for (size_t t = 0; t < s.tags.size(); ++t) tags += (t ? ", " : "") + s.tags[t];
    cell(sh, row, 0, focusXlsxLocal(s.startedAt), st_.dateTime[alt]);
    // The end is worked out as start plus duration: 10:00 and 1500 seconds give 10:25. It uses the
    // full seconds, while the minutes column drops the remainder.
    cell(sh, row, 1, focusXlsxLocal(s.startedAt.addUs(s.durationSeconds * 1'000'000)),
         st_.dateTime[alt]);
    cell(sh, row, 2, focusXlsxDate(s.startedAt), st_.date[alt]);
    cell(sh, row, 3,
         std::string(kFocusWeekdays[static_cast<size_t>(StudyDay::at(s.startedAt).weekday - 1)]),
         st_.body[alt]);
    cell(sh, row, 4, exportClockText(s.startedAt), st_.body[alt]);
    cell(sh, row, 5, minutes, st_.number[alt]);
    // Derived from the whole minutes beside it, so the two columns agree: 5399 seconds give 89
    // minutes and about 1.48 hours, shown as 1.5.
    cell(sh, row, 6, static_cast<double>(minutes) / 60.0, st_.decimal[alt]);
    cell(sh, row, 7, std::string(s.mode == TimerMode::pomodoro ? "Pomodoro" : "Cronometro"),
         st_.body[alt]);
    cell(sh, row, 8, label_(s.activityType), st_.body[alt]);
    cell(sh, row, 9, tags, st_.body[alt]);
    cell(sh, row, 10, s.notes.value_or(""), st_.body[alt]);
    if (s.pomodoroSessionNumber)
      cell(sh, row, 11, *s.pomodoroSessionNumber, st_.number[alt]);
    else
      cell(sh, row, 11, std::string(), st_.number[alt]);
    cell(sh, row, 12, s.id, st_.body[alt]);
  }
}

}  // namespace

// Letters for a zero-based column. There is no zero digit in this numbering, hence the n - 1 at
// each step: 25 gives "Z", and 26 starts as n = 27, yields "A", leaves n = 1 and yields another,
// "AA". The 64-bit n keeps the + 1 from wrapping at the largest uint32_t.
std::string HistoryExcelExportService::columnName(uint32_t column) {
  std::string out;
  uint64_t n = static_cast<uint64_t>(column) + 1;
  while (n > 0) {
    const uint64_t digit = (n - 1) % 26;
    out.insert(out.begin(), static_cast<char>('A' + digit));
    n = (n - 1 - digit) / 26;
  }
  return out;
}

// An absolute reference from row 3, the first data row, to the one-based lastRow: column 1 and row
// 9 give "Analises!$B$3:$B$9". The sheet name must match the one buildWorkbook adds, or the charts
// lose their data.
std::string HistoryExcelExportService::range(uint32_t column, uint32_t lastRow) {
  const std::string c = columnName(column);
  return fmt::format("Analises!${}$3:${}${}", c, c, lastRow);
}

std::string HistoryExcelExportService::formatHours(int64_t minutes) {
  // One decimal, halves away from zero, point as separator.
  const int64_t tenths = (std::llabs(minutes) * 10 * 2 + 60) / 120;
  return fmt::format("{}{}.{}h", minutes < 0 ? "-" : "", tenths / 10, tenths % 10);
}

// Makes a file name part of ASCII letters, digits, "_" and "-" from the username, else the name,
// else "usuario". Other bytes become one dash per run, and dashes never double: "@ana  maria--x"
// gives "ana-maria-x".
std::string HistoryExcelExportService::fileUserName(const ExportData& data) {
  auto trimmed = [](const std::optional<std::string>& s) -> std::string {
    if (!s) return {};
    const auto a = s->find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const auto z = s->find_last_not_of(" \t\r\n");
    return s->substr(a, z - a + 1);
  };
  std::string raw = trimmed(data.username);
  if (raw.empty()) raw = trimmed(data.name);
  if (raw.empty()) raw = "usuario";
  size_t at = 0;
  while (at < raw.size() && raw[at] == '@') ++at;
  raw.erase(0, at);
  std::string out;
  bool run = false;
  for (unsigned char ch : raw) {
    // The byte is unsigned because isalnum is undefined for negative values. The 0x80 test keeps
    // the result to ASCII in every locale, so each byte of an accented UTF-8 letter counts as a
    // separator.
    const bool ok = std::isalnum(ch) && ch < 0x80;
    if (ok || ch == '_' || ch == '-') {
      if (ch == '-') {
        if (!out.empty() && out.back() == '-') continue;
      }
      out += static_cast<char>(ch);
      run = false;
    } else if (!run) {
      if (out.empty() || out.back() != '-') out += '-';
      run = true;
    }
  }
  // Dashes were already collapsed, so there is at most one at each end. A name with nothing
  // usable, such as "@" alone, ends empty and falls back to "usuario".
  if (!out.empty() && out.front() == '-') out.erase(0, 1);
  if (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "usuario" : out;
}

// Readable text for the summary, with accents kept, unlike the file name: "Ana - @ana" with both
// values, one alone if the other is blank, empty if both are.
std::string HistoryExcelExportService::displayUser(const ExportData& data) {
  auto trimmed = [](const std::optional<std::string>& s) -> std::string {
    if (!s) return {};
    const auto a = s->find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s->substr(a, s->find_last_not_of(" \t\r\n") - a + 1);
  };
  const std::string name = trimmed(data.name), user = trimmed(data.username);
  if (!name.empty() && !user.empty()) return name + " - @" + user;
  if (!name.empty()) return name;
  if (!user.empty()) return "@" + user;
  return {};
}

// Gives a name such as "ana-20250309-0705-Focus-Pexaro.xlsx". It goes down to the minute only, so
// two exports by one user within a minute share a name.
std::string HistoryExcelExportService::fileName(const ExportData& data, const DateTime& now) {
  const CivilDateTime f = StudyDay::at(now);
  return fmt::format("{}-{:04}{:02}{:02}-{:02}{:02}-Focus-Pexaro.xlsx", fileUserName(data), f.year,
                     f.month, f.day, f.hour, f.minute);
}

XlsxWorkbook HistoryExcelExportService::buildWorkbook(const ExportData& data, const DateTime& now,
                                                      ExportAnalysisRanges* ranges) const {
  XlsxWorkbook book;
  // A new workbook already has its first sheet, so that one is renamed and the others are added in
  // tab order.
  book.renameSheet(0, "Resumo");
  const size_t charts = book.addSheet("Graficos");
  const size_t analysis = book.addSheet("Analises");
  const size_t sessions = book.addSheet("Sessoes");
  FocusBookBuilder b(book, data, now, label_);
  b.summary(0);
  // Filled out of tab order, because the charts need the ranges of the tables.
  const ExportAnalysisRanges r = b.analysis(analysis);
  b.charts(charts, r);
  b.sessions(sessions);
  book.setActiveSheet(0);
  // The ranges are optional output; callers that don't need them leave the pointer null.
  if (ranges) *ranges = r;
  return book;
}

// Throws NoDownloadsFolder before any building when there is no usable folder, and runtime_error
// when the write fails; a returned path means the file was written. The folder is never created
// here.
std::string HistoryExcelExportService::saveAt(const ExportData& data, const DateTime& now) {
  // A folder set on the service comes before the system's downloads folder. If the set one doesn't
  // exist there is no second try with the system's.
  const std::optional<std::string> found = downloadsDir_ ? downloadsDir_ : downloadsFolder();
  const std::string dir = found.value_or("");
  if (dir.empty() || !g_file_test(dir.c_str(), G_FILE_TEST_IS_DIR)) throw NoDownloadsFolder();
  const std::string bytes = buildWorkbook(data, now).encode();
  const std::filesystem::path path = std::filesystem::path(dir) / fileName(data, now);
  // Mode 0644 lets the owner write and everyone else only read.
  if (!writeFileAtomically(path, bytes, 0644)) throw std::runtime_error("workbook not written");
  return path.string();
}

// Takes the data by value so the coroutine keeps its own copy; a reference could dangle if the
// task ran after the caller's data was gone. The time is read once, so the file name and the
// sheets agree.
Task<std::string> HistoryExcelExportService::save(ExportData data) {
  co_return saveAt(data, DateTime::now());
}

}  // namespace pexaro
