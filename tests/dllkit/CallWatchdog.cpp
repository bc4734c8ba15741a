#include "dllkit/CallWatchdog.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace wordpluck::dllkit {

namespace {

// The call under way, as the watchdog thread reads it.
struct Watch {
  volatile ULONGLONG deadline = 0;  // 0: no call under way
  char what[256] = {};
};
Watch g_watch;

DWORD WINAPI WatchCalls(void*) {
  for (;;) {
    Sleep(200);
    const ULONGLONG deadline = g_watch.deadline;
    if (deadline != 0 && GetTickCount64() > deadline) {
      std::fprintf(stderr, "HANG: %s did not come back within %llu s\n", g_watch.what, kHangMs / 1000);
      std::fflush(stderr);
      TerminateProcess(GetCurrentProcess(), 3);
    }
  }
}

}  // namespace

void Bounded(const std::string& what, const std::function<void()>& call) {
  static const HANDLE watchdog = CreateThread(nullptr, 0, &WatchCalls, nullptr, 0, nullptr);
  ASSERT_NE(watchdog, nullptr);
  std::snprintf(g_watch.what, sizeof g_watch.what, "%s", what.c_str());
  const ULONGLONG started = GetTickCount64();
  g_watch.deadline = started + kHangMs;
  call();
  g_watch.deadline = 0;
  const ULONGLONG took = GetTickCount64() - started;
  EXPECT_LT(took, kCallBoundMs) << what << " took " << took << " ms";
}

}  // namespace wordpluck::dllkit
