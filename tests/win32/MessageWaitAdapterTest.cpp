// The wait between the tracker's passes, over real Win32: input already in the thread's queue ends it
// at once, even when something on the thread has looked at the queue since the input came and left it
// there. A pass runs host messages, and the editor answering one may look (editors peek at the queue to
// decide whether to break off long work); a wait that woke only for input newer than that look would
// sleep its whole time with the release already queued, and the double-click would be decided up to
// that much late.
#include <windows.h>
// <windows.h> first: the adapter's header names its types.
#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/Win32Platform.h"

namespace wordpluck::win32 {
namespace {

constexpr DWORD kLongWaitMs = 2000;
// Far above what a wait that ends at once takes, even on a busy machine; far below the long wait.
constexpr ULONGLONG kAtOnceMs = 500;

void EmptyTheQueue() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(MessageWaitAdapter, InputAlreadyInTheQueueEndsTheWaitAtOnceThoughTheQueueWasLookedAt) {
  const struct {
    const char* name;
    std::function<void()> look;  // at the queue, after the input came, leaving it there
  } rows[] = {{"nobody looked", [] {}},
              {"PeekMessage without PM_REMOVE",
               [] {
                 MSG msg;
                 EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
               }},
              {"GetQueueStatus", [] { EXPECT_NE(GetQueueStatus(QS_ALLINPUT), 0u); }},
              {"a look for another message", [] {
                 MSG msg;
                 EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
               }}};
  Win32Platform platform;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EmptyTheQueue();
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0));
    row.look();

    const ULONGLONG started = GetTickCount64();
    const bool ended = platform.WaitForInput(kLongWaitMs);
    const ULONGLONG took = GetTickCount64() - started;

    EXPECT_TRUE(ended) << "the wait ran out with a message in the queue";
    EXPECT_LT(took, kAtOnceMs) << "the wait took " << took << " ms";
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE)) << "the wait took the message";
  }
  EmptyTheQueue();
}

}  // namespace
}  // namespace wordpluck::win32
