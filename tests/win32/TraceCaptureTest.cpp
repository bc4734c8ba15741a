// The capture of debugger output: whether it keeps the text or only counts, every line is counted once,
// narrow or wide, and Clear starts the count afresh.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "winshared/TraceCapture.h"

namespace wordpluck::testing {
namespace {

TEST(TraceCaptureTest, CountsEveryLineWhetherItKeepsTheTextOrNot) {
  struct Case {
    const char* name;
    TraceCapture::Keep keep;
    std::vector<std::wstring> kept;
  };
  const Case cases[] = {
      {"text", TraceCapture::Keep::kText, {L"narrow\n", L"wide\n"}},
      {"count", TraceCapture::Keep::kCount, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture capture(c.keep);
    OutputDebugStringA("narrow\n");
    OutputDebugStringW(L"wide\n");
    EXPECT_EQ(capture.count(), 2);
    EXPECT_EQ(capture.lines(), c.kept);
    capture.Clear();
    OutputDebugStringW(L"again\n");
    EXPECT_EQ(capture.count(), 1);
  }
}

}  // namespace
}  // namespace wordpluck::testing
