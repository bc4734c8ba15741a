// In win32_tests, a temporary folder or file of a test's own that cannot be made, written or removed,
// or a current directory that cannot be switched, fails the running test.
#include <gtest/gtest.h>

#include <string>

#include "winshared/TempFolder.h"

namespace wordpluck::testing {
namespace {

void FailTheRunningTest(const std::wstring& what) { ADD_FAILURE() << what; }

[[maybe_unused]] const bool kReported = (ReportFailuresTo(&FailTheRunningTest), true);

}  // namespace
}  // namespace wordpluck::testing
