// Switches the C runtime's LC_CTYPE for one test and puts the previous one back, so that what a test
// converts to narrow text does not depend on the locale the test program happens to run in.
#pragma once

#include <clocale>
#include <string>

namespace wordpluck::testing {

class CtypeLocale {
 public:
  CtypeLocale() : saved_(std::setlocale(LC_CTYPE, nullptr)) {}
  ~CtypeLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  CtypeLocale(const CtypeLocale&) = delete;
  CtypeLocale& operator=(const CtypeLocale&) = delete;

  bool Select(const char* name) { return std::setlocale(LC_CTYPE, name) != nullptr; }

 private:
  std::string saved_;
};

}  // namespace wordpluck::testing
