#pragma once
// The identity step's rules: name, @ and bio checks with their messages, the age preview from a
// month and a year, and the choosable birth years.

#include <optional>
#include <string>
#include <vector>

#include "core/user/age_service.h"

namespace pexaro::identity {

struct FieldCheck {
  bool valid = false;
  std::optional<std::string> message;
  bool operator==(const FieldCheck&) const = default;
};

bool matchesName(const std::string& trimmed);
bool matchesUsername(const std::string& trimmed);
// On the trimmed text; empty is not valid and has no message.
FieldCheck checkName(const std::string& trimmed);
// Shape only: a valid shape still needs the availability answer.
FieldCheck checkUsernameShape(const std::string& trimmed);
// On the text as typed; none when acceptable.
std::optional<std::string> bioError(const std::string& text);
bool bioAcceptable(const std::string& text);
// The message under the @ for an availability answer's reason.
std::string usernameReasonMessage(const std::optional<std::string>& reason);

struct Today {
  int year, month, day;
};
Today todayInBrasilia();
// The birthday counts as the last day of the birth month.
std::optional<int> previewAge(std::optional<int> month, std::optional<int> year, Today today);
std::optional<AgeBracket> bracketForAge(std::optional<int> age);
bool tooYoung(std::optional<int> age);
// Current year minus 12 down to current year minus 88.
std::vector<int> birthYears(int currentYear);
const std::vector<std::string>& monthNames();

}  // namespace pexaro::identity
