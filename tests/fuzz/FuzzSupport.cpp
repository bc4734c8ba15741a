/*
 * Turns a failed expectation into the end of the process: the listener registered by
 * PrepareProcess prints the failure's place and message, then hands over to Fail, which aborts. A
 * false WORDPLUCK_FUZZ_CHECK reaches the same Fail directly. The other two functions serve a
 * target's run: one makes the gesture, the other prints the host log and traces.
 */
#include "fuzz/FuzzSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "models/HostLog.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call within
// the same #if.
#define WORDPLUCK_HAS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WORDPLUCK_HAS_ASAN 1
#endif

#ifdef WORDPLUCK_HAS_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace wordpluck::fuzzing {

namespace {

// The fakes report through GoogleTest's expectations; outside a test nothing would stop on them.
class EndOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    // Successful and skipped results arrive here too and must not end the run.
    if (!result.failed()) return;
    std::fprintf(stderr, "%s:%d: %s\n", result.file_name() != nullptr ? result.file_name() : "?",
                 result.line_number(), result.message());
    Fail("an expectation of the fake failed");
  }
};

}  // namespace

void PrepareProcess() {
  // The static's initializer runs only on the first call, so later inputs don't append a second
  // listener. GoogleTest's list owns the listener and deletes it.
  static const bool prepared = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndOnFailure);
    return true;
  }();
  static_cast<void>(prepared);
}

void Fail(const char* what) {
  std::fprintf(stderr, "wordpluck fuzz: %s\n", what);
#ifdef WORDPLUCK_HAS_ASAN
  __sanitizer_print_stack_trace();
#endif
  // abort need not flush open streams, so the message is flushed first.
  std::fflush(stderr);
  std::abort();
}

void ShowWhenAsked(const testing::PluginHarness& harness) {
  if (std::getenv("WORDPLUCK_FUZZ_SHOW") == nullptr) return;
  std::printf("host messages:\n%s", testing::DescribeSequence(harness.platform.editor.log()).c_str());
  std::printf("traces:\n%s\n", testing::Utf8(harness.platform.TraceText()).c_str());
}

void DoubleClick(testing::PluginHarness& harness, bool modifier) {
  testing::FakePlatform& platform = harness.platform;
  // The key goes down before the gesture so that it is already held when the events arrive:
  // CtrlorAlt 1 presses Control, 0 presses Alt.
  if (modifier)
    platform.Press(harness.app.settings().flag(Setting::CtrlorAlt) != 0 ? testing::kControlKey
                                                                        : testing::kAltKey);
  harness.DoubleClick();
  if (modifier)
    platform.Release(harness.app.settings().flag(Setting::CtrlorAlt) != 0 ? testing::kControlKey
                                                                          : testing::kAltKey);
}

}  // namespace wordpluck::fuzzing
