#pragma once

#include <stdexcept>
#include <string>

namespace pexaro {

// Base of the application's failures: a short machine code and the Portuguese message a user may
// see. Features derive their own types from it.
class AppException : public std::runtime_error {
 public:
  AppException(std::string code, std::string message);

  const std::string& code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string code_;
  std::string message_;
};

// Thrown by withTimeout when the time passes before the work finishes.
class TimeoutException : public AppException {
 public:
  TimeoutException();
};

}  // namespace pexaro
