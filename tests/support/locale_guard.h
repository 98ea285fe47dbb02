#pragma once
// Switches the C library's locale to the students' one for a test, as GTK does at start, and
// restores the previous locale afterwards. Header-only so engine tests can use it without the
// rest of the support library.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace pexaro::test {

class ScopedStudentLocale {
 public:
  ScopedStudentLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    previous_ = old ? old : "C";
    active_ = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
    if (!active_)
      ADD_FAILURE() << "the pt_BR.UTF-8 locale is not generated on this machine (tools/setup.sh)";
  }
  ~ScopedStudentLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  ScopedStudentLocale(const ScopedStudentLocale&) = delete;
  ScopedStudentLocale& operator=(const ScopedStudentLocale&) = delete;

  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

}  // namespace pexaro::test
