// The texts of the trace lines that other tests only name, as the debugger gets them.
#include <gtest/gtest.h>

#include <string>

#include "expected/TraceLines.h"
#include "models/HostLog.h"

namespace wordpluck::testing {
namespace {

// Each row pairs a line built by the shared helpers with its literal text, so a changed format or
// argument order fails here even if tests using the same helpers still agree with each other.
TEST(TraceLinesTest, EachNamedLineReadsAsTheUserSeesIt) {
  const struct {
    const char* name;
    // Built while the table is initialised: Traced fills the format's arguments in order, so 100,
    // ToClipboard and kChecked give "100:ToClipboard:CHECKED".
    std::wstring traced;
    std::wstring text;
  } rows[] = {
      {"document change", DocumentChangeLine(), L"document change(0)\n"},
      {"document change, a word kept", Traced(trace::kDocumentChange, 5), L"document change(5)\n"},
      {"line break", Traced(trace::kLineBreak), L"\n"},
      {"call abandoned", Traced(trace::kCallAbandoned, L"OnEvents"),
       L"OnEvents: exception caught, call abandoned\n"},
      {"setting on", Traced(trace::kSettingState, 100, L"ToClipboard", trace::kChecked),
       L"100:ToClipboard:CHECKED\n"},
      {"setting off", Traced(trace::kSettingState, 7, L"Ja", trace::kUnchecked), L"7:Ja:UNCHECKED\n"},
      {"profile write failed", Traced(trace::kProfileWriteFailed, L"Ja"), L"profile write failed: Ja\n"},
      {"clipboard busy", Traced(trace::kClipboardBusy), L"clipboard busy: not copied\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both sides are converted alike, so a mismatch is reported as narrow text.
    EXPECT_EQ(Utf8(row.traced), Utf8(row.text));
  }
}

}  // namespace
}  // namespace wordpluck::testing
