#pragma once
// What a printable question booklet is made of: the neutral input built from a bank list, a mock
// exam or an answer key, and the pure rules around it (the count sheet's options, the cleaned
// texts, the reuse fingerprint, the document name).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct QuestionModel;
struct EnemQuestionModel;
struct SimulationQuestion;
struct SimulationAnswerKeyModel;

enum class PdfSourceContext { olimpiadas, enem, simulado };
const char* pdfSourceContextName(PdfSourceContext c);

struct PdfAlternative {
  std::string letter;
  std::string text;  // rich text: $…$ and $$…$$ math, ![alt](url) images
  bool operator==(const PdfAlternative&) const = default;
};

struct PdfQuestion {
  int number = 0;
  std::string statement;
  std::vector<std::string> images;
  std::vector<PdfAlternative> alternatives;
  std::optional<std::string> sourceLabel;
  std::optional<std::string> correctLetter;  // answer keys only
  std::optional<std::string> userLetter;     // answer keys only
  bool operator==(const PdfQuestion&) const = default;

  static PdfQuestion fromQuestionModel(const QuestionModel& q, int number);
  static PdfQuestion fromEnemQuestion(const EnemQuestionModel& q, int number);
  // `olympiadLabel`: the catalogue's short name (or name) of the question's olympiad; without
  // it an olympiad question's source reads "Questão · " and its year.
  static PdfQuestion fromSimulationQuestion(const SimulationQuestion& q, int number,
                                            const std::string& olympiadLabel = {});
};

struct PdfLocalTime {
  int year = 2000, month = 1, day = 1, weekday = 1;  // weekday 1 = Monday … 7 = Sunday
};

struct QuestionsPdfConfig {
  std::string title;
  std::string studentName;
  std::string username;  // empty: no handle printed
  PdfLocalTime generatedAt;
  PdfSourceContext sourceContext = PdfSourceContext::olimpiadas;
  std::vector<PdfQuestion> questions;
};

// The answer key's questions as booklet questions, with the correct and chosen letters.
std::vector<PdfQuestion> pdfQuestionsFromAnswerKey(const SimulationAnswerKeyModel& key);
// The letter of the alternative whose "id" is `id` in a raw alternative list.
std::optional<std::string> pdfLetterOf(const Json& alternatives,
                                       const std::optional<std::string>& id);

// The count sheet.
struct PdfCountOption {
  std::string label, subtitle;
  int count = 0;
  bool isAll = false;
};
// How far the "all" option reaches: the questions loaded on screen, every question of the list,
// or the list cut at the booklet's limit.
enum class PdfListReach { loaded, whole, cut };
// The most questions one booklet takes: past it, "all" prints the list's first ones and says so.
constexpr int kPdfMaxQuestions = 200;
std::vector<PdfCountOption> pdfCountOptions(int n, PdfListReach reach = PdfListReach::loaded);
std::string pdfEstimate(int count);

// Plain text as the booklet prints it: tags and Markdown marks out, entities decoded once,
// symbols the faces may lack spelt in ASCII.
std::string pdfCleanText(const std::string& text);
// The same for the text pieces of a formula picture: symbols and image marks kept, not trimmed.
std::string pdfCleanTextForCapture(const std::string& text);

// What identifies a booklet for reuse: everything printed, the student's name and a full hash of
// every image's bytes included (`imageHash` gives it per URL; empty when not downloaded).
std::string pdfFingerprint(const QuestionsPdfConfig& config,
                           const std::vector<std::string>& imageHashes);
// Every image URL of the booklet, once each, in first-seen order.
std::vector<std::string> pdfImageUrls(const std::vector<PdfQuestion>& questions);

// "pexaro_" and the title in letters and digits (accents kept), "_" and "-".
std::string pdfDocumentName(const std::string& title);

// "18 de dezembro de 2026" and "Sexta-feira".
std::string pdfDateText(const PdfLocalTime& t);
std::string pdfWeekdayText(const PdfLocalTime& t);
// The study day (Brasília) now, on the injectable clock: the day the booklet is dated.
PdfLocalTime pdfStudyDayNow();
// How many questions, and of which kinds (those without alternatives are discursive).
std::string pdfCountLine(const std::vector<PdfQuestion>& questions);

// The cover's instructions for the booklet.
std::vector<std::string> pdfInstructions(const QuestionsPdfConfig& config);

inline constexpr const char* kPdfProductHost = "pexaro.com.br";
inline constexpr const char* kPdfProductUrl = "https://pexaro.com.br/";

}  // namespace pexaro
