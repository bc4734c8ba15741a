// The guard every entry point runs in: the library's module state is current for the call and the
// previous one comes back on every way out, and no exception gets past it into the host.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/win32/Framework.h"

namespace wordpluck::win32 {
namespace {

TEST(EntryPointGuard, AnswersTheCallsResultWithTheLibrarysStateCurrent) {
  ASSERT_EQ(CurrentModuleState(), nullptr);
  int reports = 0;
  const int answer = CallEntryPoint(
      0,
      [] {
        EXPECT_EQ(CurrentModuleState(), &LibraryModuleState());
        return 42;
      },
      [&reports] { ++reports; });
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(CurrentModuleState(), nullptr);
}

TEST(EntryPointGuard, AnExceptionIsReportedAndTheNeutralResultAnswered) {
  struct Case {
    const char* name;
    void (*thrower)();
  };
  const Case cases[] = {
      {"a standard exception", [] { throw std::runtime_error("lost"); }},
      {"an allocation failure", [] { throw std::bad_alloc(); }},
      {"something that is no exception class", [] { throw 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int reports = 0;
    const long answer = CallEntryPoint(
        -1L,
        [&c]() -> long {
          c.thrower();
          return 1L;
        },
        [&reports] {
          EXPECT_EQ(CurrentModuleState(), &LibraryModuleState()) << "reported inside the guard";
          ++reports;
        });
    EXPECT_EQ(answer, -1L);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(CurrentModuleState(), nullptr) << "the previous module state comes back";
  }
}

TEST(EntryPointGuard, AReportThatThrowsStillAnswersNeutral) {
  const int answer = CallEntryPoint(
      0, []() -> int { throw std::runtime_error("first"); }, [] { throw std::runtime_error("second"); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(CurrentModuleState(), nullptr);
}

}  // namespace
}  // namespace wordpluck::win32
