// The boundary every entry point runs in: the call's result comes back, and no exception gets past it
// into the host.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "dll/EntryGuard.h"

namespace wordpluck::dll {
namespace {

// Passes CallEntryPoint a neutral result, a call and a report callback, then checks the answer
// and, in the first two tests, how often the report ran: not at all after a normal return, once
// after a throw.
TEST(EntryPointGuard, AnswersTheCallsResult) {
  int reports = 0;
  const int answer = CallEntryPoint(
      0, [] { return 42; }, [&reports] { ++reports; });
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(reports, 0);
}

TEST(EntryPointGuard, AnExceptionIsReportedAndTheNeutralResultAnswered) {
  struct Case {
    const char* name;
    void (*thrower)();
  };
  // The thrown int matches no std::exception handler, so the last row needs a guard that catches
  // everything.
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
        [&reports] { ++reports; });
    EXPECT_EQ(answer, -1L);
    EXPECT_EQ(reports, 1);
  }
}

TEST(EntryPointGuard, AReportThatThrowsStillAnswersNeutral) {
  // The second exception starts in the report itself, so guarding only the call would not get the
  // neutral 0 back.
  const int answer = CallEntryPoint(
      0, []() -> int { throw std::runtime_error("first"); }, [] { throw std::runtime_error("second"); });
  EXPECT_EQ(answer, 0);
}

}  // namespace
}  // namespace wordpluck::dll
