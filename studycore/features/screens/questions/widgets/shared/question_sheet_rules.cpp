/*
 * Turns question records, answer results and statistics into the texts, colours, numbers and
 * ordered lists that the menus, charts, details sheets and discursive panel display. The functions
 * keep no state between calls and build on each other: titles start from one label function, and
 * the chart's keys feed the counts, whose maximum sets the axis. Optional fields decide whether a
 * card or title part appears at all. Sheet colours come from the shared constants, while
 * theme-dependent text colours are passed in by the caller.
 */
#include "features/screens/questions/widgets/shared/question_sheet_rules.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/theme/app_theme.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/questions/widgets/question/question_alternatives_rules.h"
#include "features/screens/questions/widgets/question/question_card_rules.h"

namespace pexaro {

namespace {

// Missing statistics and statistics with zero attempts count the same, so the entry never opens an
// empty chart.
bool qsrHasAttempts(const std::optional<CommunityStats>& stats) {
  return stats && stats->total_attempts > 0;
}

}  // namespace

bool hasCommunityStats(bool isConfirmed, const std::optional<AnswerResult>& result) {
  return isConfirmed && result && qsrHasAttempts(result->community_stats);
}

bool hasCommunityStats(const EnemAnswerState& state) {
  return state.isConfirmed && state.result && qsrHasAttempts(state.result->community_stats);
}

// Presence decides, not content: a short name that is present but empty wins over a filled full
// name. That is how an empty label can reach the titles below, since the last fallback is not
// empty.
std::string olympiadMenuLabel(const QuestionModel& q) {
  if (q.olympiad_short_name) return *q.olympiad_short_name;
  if (q.olympiad_name) return *q.olympiad_name;
  return "Olimpíada";
}

std::string questionSheetTitle(const QuestionModel& q) {
  std::string label = olympiadMenuLabel(q);
  return label.empty() ? "Ações da Questão" : "Questão · " + label;
}

std::string enemSheetTitle(const EnemQuestionModel& q) {
  return fmt::format("ENEM {} · Q{}", q.year, q.index);
}

// With label "ENEM" and year 2020 this gives "Questão · ENEM · 2020"; with an empty label the part
// and its separator both drop out, leaving "Questão · 2020".
std::string questionReportTitle(const QuestionModel& q) {
  std::string label = olympiadMenuLabel(q);
  std::string title = "Questão";
  if (!label.empty()) title += " · " + label;
  return title + " · " + std::to_string(q.year);
}

std::string enemReportTitle(const EnemQuestionModel& q) {
  return fmt::format("Questão · ENEM {} · {}", q.year, enemDisciplineLabel(q.discipline));
}

std::string enemDisciplineLabel(const std::string& d) {
  if (d == "ciencias-humanas") return "Ciências Humanas";
  if (d == "ciencias-natureza") return "Ciências da Natureza";
  if (d == "linguagens") return "Linguagens";
  if (d == "matematica") return "Matemática";
  return d;
}

std::string questionLink(const std::string& id) {
  return std::string(kWebAppBase) + "/questions/" + id;
}

std::string enemQuestionLink(int64_t id) {
  return std::string(kWebAppBase) + "/enem/" + std::to_string(id);
}

// Meant for display; the link to copy or open comes from questionLink, which keeps the whole id.
// An id of exactly 8 characters is not cut, one of 9 shows 8 and the dots.
std::string questionLinkDisplay(const std::string& id) {
  // Ids are ASCII UUIDs; a shorter id is shown whole.
  std::string shown = id.size() > 8 ? id.substr(0, 8) + "..." : id;
  return std::string(kWebAppHost) + "/questions/" + shown;
}

std::string enemQuestionLinkDisplay(int64_t id) {
  return std::string(kWebAppHost) + "/enem/" + std::to_string(id);
}

// Uses find rather than operator[], which would insert missing keys and cannot be called on a
// const map.
int64_t statsCountOf(const CommunityStats& stats, const std::string& id) {
  auto it = stats.alternative_counts.find(id);
  return it == stats.alternative_counts.end() ? 0 : it->second;
}

// Counts stored under keys outside `ids` are ignored, so they cannot stretch the axis for bars
// that are not drawn. An empty list gives 0.
int64_t statsMaxCount(const CommunityStats& stats, const std::vector<std::string>& ids) {
  int64_t top = 0;
  for (const auto& id : ids) top = std::max(top, statsCountOf(stats, id));
  return top;
}

// The extra fifth leaves room above the tallest bar: a count of 10 gives an axis to 12. With no
// counts the fixed 5 keeps the axis from having zero height.
double statsAxisTop(int64_t maxCount) {
  return maxCount > 0 ? maxCount * 1.2 : 5.0;
}

// The correct test comes first, so a student who chose the right alternative sees it in green, not
// as a wrong choice.
StatsBarTone statsBarTone(const std::string& id, const std::optional<std::string>& correctId,
                          const std::optional<std::string>& selectedId) {
  if (correctId && id == *correctId) return StatsBarTone::correct;
  if (selectedId && id == *selectedId) return StatsBarTone::selectedWrong;
  return StatsBarTone::neutral;
}

Color statsBarColor(StatsBarTone tone) {
  switch (tone) {
    case StatsBarTone::correct:
      return kSheetGreen;
    case StatsBarTone::selectedWrong:
      return kSheetRed;
    // Leaves the switch for the return below it. With no default label, the compiler can warn when
    // a new tone is added but not handled.
    case StatsBarTone::neutral:
      break;
  }
  return kSheetPurple.withOpacity(0.5);
}

// One gives "1 resposta da comunidade"; zero takes the plural, "0 respostas da comunidade".
std::string statsCaption(int64_t total) {
  return fmt::format("{} resposta{} da comunidade", total, total == 1 ? "" : "s");
}

std::string statsTooltip(const std::string& label, int64_t count, int64_t total) {
  return fmt::format("{}: {} ({}%)", label, count,
                     percentOf(static_cast<double>(count), static_cast<double>(total)));
}

// The two shares come from different sources, the counts and the incorrect rate, and are rounded
// apart, so their sum need not be exactly 100.
StatsRing statsRing(const CommunityStats& stats) {
  StatsRing ring;
  ring.correctPercent = percentOf(static_cast<double>(stats.correct_attempts),
                                  static_cast<double>(stats.total_attempts));
  ring.wrongPercent = percentOfShare(stats.incorrectRate());
  return ring;
}

// Both lists grow together, so index i means the same alternative in each. The letter is computed
// from the stored order index, not from the loop position.
StatsKeys olympiadStatsKeys(const QuestionModel& question) {
  StatsKeys keys;
  for (const auto& a : sortedAlternatives(question.alternatives)) {
    keys.labels.emplace_back(1, alternativeLetter(a.order_index));
    keys.ids.push_back(a.id);
  }
  return keys;
}

// ENEM counts are looked up by letter, so label and key are the same text, and the five entries do
// not depend on the question.
StatsKeys enemStatsKeys() {
  StatsKeys keys;
  for (const char* l : {"A", "B", "C", "D", "E"}) {
    keys.labels.emplace_back(l);
    keys.ids.emplace_back(l);
  }
  return keys;
}

std::string questionTypeLabel(const std::string& type) {
  if (type == "objective") return "Objetiva";
  if (type == "discursive") return "Discursiva";
  return "Outro";
}

// The order of the pushes is the order of the cards. Year, difficulty and type are present for
// every question; the others depend on their field, so the number of cards varies.
std::vector<DetailItem> questionDetailItems(const QuestionModel& q, Color secondary,
                                            Color tertiary) {
  std::vector<DetailItem> items;
  if (q.olympiad_name)
    items.push_back({DetailIcon::olympiad, "Olimpíada", *q.olympiad_name, kSheetGold});
  items.push_back({DetailIcon::year, "Ano", std::to_string(q.year), kSheetSky});
  if (q.subject_name)
    items.push_back({DetailIcon::subject, "Matéria", *q.subject_name, kSheetLilac});
  if (q.level) {
    int64_t n = q.levelNumber();
    items.push_back({DetailIcon::level, "Nível", levelLabel(n, q.custom_term), levelAccent(n)});
  }
  items.push_back({DetailIcon::difficulty, "Dificuldade", difficultyLabel(q.difficulty),
                   difficultyAccent(q.difficulty)});
  items.push_back({DetailIcon::type, "Tipo", questionTypeLabel(q.question_type), secondary});
  if (!q.alternatives.empty())
    items.push_back({DetailIcon::alternatives, "Alternativas",
                     std::to_string(q.alternatives.size()), kSheetGreen});
  if (q.question_number)
    items.push_back({DetailIcon::number, "Número", std::to_string(*q.question_number), tertiary});
  return items;
}

std::vector<DetailItem> enemDetailItems(const EnemQuestionModel& q, Color secondary) {
  std::vector<DetailItem> items;
  items.push_back({DetailIcon::year, "Ano", std::to_string(q.year), kSheetSky});
  items.push_back({DetailIcon::discipline, "Disciplina", enemDisciplineLabel(q.discipline),
                   AppTheme::enemDisciplineColor(q.discipline)});
  items.push_back(
      {DetailIcon::number, "Número da questão", "Q" + std::to_string(q.index), secondary});
  items.push_back({DetailIcon::alternatives, "Alternativas", std::to_string(q.alternatives.size()),
                   kSheetGreen});
  // The two known codes get Portuguese names and another value is shown as stored. The card
  // borrows the colour of the languages area, whatever the question's own discipline.
  if (q.language) {
    std::string value = *q.language == "ingles"     ? "Inglês"
                        : *q.language == "espanhol" ? "Espanhol"
                                                    : *q.language;
    items.push_back({DetailIcon::language, "Idioma", value,
                     AppTheme::enemDisciplineColor(std::string("linguagens"))});
  }
  if (q.user_attempt_count > 0)
    items.push_back(
        {DetailIcon::attempts, "Tentativas", std::to_string(q.user_attempt_count), kSheetGold});
  // Tests presence, not the value: a stored false still makes a card, reading "Incorreto", while
  // an absent result makes none.
  if (q.user_last_is_correct) {
    bool right = *q.user_last_is_correct;
    items.push_back({DetailIcon::lastResult, "Último resultado", right ? "Correto" : "Incorreto",
                     right ? kSheetGreen : kSheetRed});
  }
  return items;
}

std::string questionDetailsSubtitle(const QuestionModel& q) {
  std::string year = std::to_string(q.year);
  return q.olympiad_name ? *q.olympiad_name + " · " + year : year;
}

// Takes the gaps off before dividing: 324 wide in 3 columns is (324 - 24) / 3 = 100. A column
// count below 1 is treated as 1, and a space narrower than the gaps gives 0 rather than a negative
// width.
double detailCardWidth(double available, int columns) {
  columns = std::max(columns, 1);
  return std::max(0.0, (available - (columns - 1) * 12.0) / columns);
}

// The casts matter: integer division would turn 7 of 10 into 0 instead of 0.7. The result is not
// clamped, so a score above the maximum gives more than 1.
double discursiveScoreRatio(int64_t score, int64_t maxScore) {
  if (maxScore < 1) return 0;
  return static_cast<double>(score) / static_cast<double>(maxScore);
}

// The limits are inclusive and tested from the top down: 8 of 10 is green, 5 of 10 amber, 4 of 10
// red.
Color discursiveScoreColor(double ratio) {
  if (ratio >= 0.8) return kSheetGreen;
  if (ratio >= 0.5) return kSheetAmber;
  return kSheetRed;
}

std::string imageCountText(std::size_t count, int maxImages) {
  return fmt::format("{}/{} imagem{}", count, maxImages, maxImages > 1 ? "ns" : "");
}

// Either text or one image is enough, but a collapsed panel cannot submit even when it holds both.
bool discursiveCanSubmit(bool expanded, bool hasText, std::size_t imageCount) {
  return expanded && (hasText || imageCount > 0);
}

// Failures of a specific kind pass their message through unchecked; only the generic kind is
// compared with the list.
std::string correctionFailureText(const DiscursiveAnswerException& failure) {
  if (failure.kind() != DiscursiveFailureKind::generic) return failure.message();
  // The generic kind carries the service's own fixed texts or words from elsewhere.
  static const std::array<const char*, 5> kFixed = {
      "Você não tem acesso a este recurso.",
      "Usuário não autenticado.",
      "A correção demorou demais para responder. Tente novamente.",
      "Não foi possível falar com o serviço de correção. Verifique sua conexão e tente "
      "novamente.",
      "Não foi possível avaliar sua resposta.",
  };
  std::string text = failure.message();
  // The whole text must match byte for byte. If a listed wording changes where it is raised, it
  // has to change here too, or the student gets the general message instead.
  for (const char* fixed : kFixed)
    if (text == fixed) return text;
  return kCorrectionFailed;
}

}  // namespace pexaro
