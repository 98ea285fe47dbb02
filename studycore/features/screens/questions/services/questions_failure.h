#pragma once
// A failure of the question bank's backend calls, with the Portuguese message the screens show.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pexaro {

enum class QuestionsFailureKind { offline, unauthorized, rateLimited, unknown };

std::string_view name(QuestionsFailureKind kind);
std::string_view messageFor(QuestionsFailureKind kind);

class QuestionsFailure : public std::runtime_error {
 public:
  explicit QuestionsFailure(QuestionsFailureKind kind);
  QuestionsFailureKind kind() const { return kind_; }
  std::string message() const { return what(); }
  std::string toString() const;

  // Maps any failure of a backend call to its kind.
  static QuestionsFailure from(std::exception_ptr error);

 private:
  QuestionsFailureKind kind_;
};

}  // namespace pexaro
