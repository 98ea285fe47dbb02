#pragma once
// The dev AI service's answers: a small corpus of Portuguese explanations written for the
// chat's Markdown view (formulas, chemistry, aligned steps, code, tables).

#include <string>
#include <vector>

namespace devbackend {

struct AiAnswer {
  std::string id;
  std::string subject;                // also the attached question's subject it answers
  std::vector<std::string> keywords;  // lower-case, without accents
  std::string title;
  std::string text;  // Markdown
};

const std::vector<AiAnswer>& aiAnswers();
// The answer for a message (keywords, accents folded) or, failing that, a general one chosen by
// the message's text; `subject` (of an attached question) wins when an answer covers it.
const AiAnswer& pickAiAnswer(const std::string& message, const std::string& subject);
// Lower case with the Portuguese accents folded.
std::string foldForMatch(const std::string& text);

}  // namespace devbackend
