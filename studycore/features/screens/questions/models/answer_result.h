/*
 * Carries the outcome of an answer from the decoded reply to its caller. Objective answers become
 * an AnswerResult, built by fromJson from a reply or by error from a local message. Written
 * answers become a DiscursiveAnswerResult, and their failures are exceptions sharing one base that
 * carries a kind and a text to show. The result structs are plain values with defaults, so a
 * partly filled reply still gives a usable object.
 */
#pragma once
// What comes back when a student answers: the objective result with community statistics, the
// warning for a refused answer, and the AI correction of a written answer.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

// Totals across attempts plus a count per alternative. The counts are parsed independently, so
// nothing here forces alternative_counts to add up to total_attempts.
struct CommunityStats {
  int64_t total_attempts = 0;
  int64_t correct_attempts = 0;
  std::map<std::string, int64_t> alternative_counts;

  static CommunityStats fromJson(const Json& map);
  // Fraction of attempts that were wrong, or 0.0 when there are none.
  double incorrectRate() const;
};

// Warning text for an answer refused by a limit, given the limit's code.
std::string answerLimitMessage(const std::optional<std::string>& code);

struct AnswerResult {
  bool success = false;
  bool is_correct = false;
  // None when the reply names no correct alternative, which differs from is_correct being false.
  std::optional<std::string> correct_alternative_id;
  int64_t xp_earned = 0;
  // Holds either a text to show or a limit code: limitMessage passes this same field to
  // answerLimitMessage as the code.
  std::optional<std::string> message;
  std::optional<CommunityStats> community_stats;
  bool limit_reached = false;
  std::optional<std::string> solution;
  std::optional<Json> streak;

  // Throws RecordFormatError when a key holds another kind than its own.
  static AnswerResult fromJson(const Json& map);
  static AnswerResult error(std::string message);
  // True only if the solution has some character that is not white space, so a blank text counts
  // as none.
  bool hasSolution() const;
  std::string limitMessage() const { return answerLimitMessage(message); }
  std::string toString() const;
};

// Good and bad points may be empty lists, and general is empty text when absent, so no field needs
// a none check.
struct DiscursiveFeedback {
  std::vector<std::string> good;
  std::vector<std::string> bad;
  std::string general;

  static DiscursiveFeedback fromJson(const Json& map);
};

struct DiscursiveAnswerResult {
  int64_t score = 0;
  int64_t maxScore = 50;
  std::optional<std::string> analysisMd;
  // None when the reply has no feedback object, which differs from feedback whose lists are empty.
  std::optional<DiscursiveFeedback> feedback;
  // The XP the correction credited ("xpEarned"); none when the reply has no such figure.
  std::optional<int64_t> xpEarned;

  static DiscursiveAnswerResult fromJson(const Json& map);
};

// Lets a handler that catches the base class branch on the cause without a catch for each
// subclass.
enum class DiscursiveFailureKind {
  missingInput,
  levelRequired,
  questionNotFound,
  noSolution,
  creditLimit,
  generic
};

// The text goes to std::runtime_error, so what() and message() give the same words. Catch by
// reference to keep the subclass.
class DiscursiveAnswerException : public std::runtime_error {
 public:
  DiscursiveAnswerException(DiscursiveFailureKind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  std::string message() const { return what(); }
  DiscursiveFailureKind kind() const { return kind_; }

 private:
  DiscursiveFailureKind kind_;
};

// Each subclass with a fixed cause pairs its kind with its text in the constructor, so the two
// cannot drift apart at the throw site.
class DiscursiveAnswerMissingInputException : public DiscursiveAnswerException {
 public:
  DiscursiveAnswerMissingInputException()
      : DiscursiveAnswerException(DiscursiveFailureKind::missingInput,
                                  "Escreva sua resolução ou anexe uma imagem antes de enviar.") {}
};

class DiscursiveAnswerLevelRequiredException : public DiscursiveAnswerException {
 public:
  DiscursiveAnswerLevelRequiredException()
      : DiscursiveAnswerException(DiscursiveFailureKind::levelRequired,
                                  "A correção por IA libera no Nível 5. Continue praticando!") {}
};

class DiscursiveAnswerQuestionNotFoundException : public DiscursiveAnswerException {
 public:
  DiscursiveAnswerQuestionNotFoundException()
      : DiscursiveAnswerException(DiscursiveFailureKind::questionNotFound,
                                  "Questão não encontrada.") {}
};

class DiscursiveAnswerNoSolutionException : public DiscursiveAnswerException {
 public:
  DiscursiveAnswerNoSolutionException()
      : DiscursiveAnswerException(DiscursiveFailureKind::noSolution,
                                  "Esta questão ainda não possui gabarito oficial disponível.") {}
};

class DiscursiveAnswerCreditLimitException : public DiscursiveAnswerException {
 public:
  DiscursiveAnswerCreditLimitException()
      : DiscursiveAnswerException(DiscursiveFailureKind::creditLimit,
                                  "Limite diário de créditos de IA atingido.") {}
};

// The one subclass whose text comes from the thrower, for causes without a kind of their own.
class DiscursiveAnswerGenericException : public DiscursiveAnswerException {
 public:
  explicit DiscursiveAnswerGenericException(const std::string& message)
      : DiscursiveAnswerException(DiscursiveFailureKind::generic, message) {}
};

}  // namespace pexaro
