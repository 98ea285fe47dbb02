#pragma once
// A refusal of the study-cycle backend (a P0001 code such as "block_not_found"), or
// "not_authenticated" without a signed-in user; `message` is what the screens show.

#include <stdexcept>
#include <string>
#include <string_view>

namespace pexaro {

class StudyCycleException : public std::runtime_error {
 public:
  explicit StudyCycleException(std::string code);
  // From a P0001 message as it arrives: surrounding white space removed.
  static StudyCycleException fromRefusal(std::string_view message);
  const std::string& code() const { return code_; }
  // The Portuguese message of the code, matched exactly; a generic one for any other code.
  std::string message() const;
  std::string toString() const { return "StudyCycleException(" + code_ + ")"; }

 private:
  std::string code_;
};

}  // namespace pexaro
