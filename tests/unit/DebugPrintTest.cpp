// DebugPrint: the trace line every part of the plug-in writes to the debugger output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/PluginHarness.h"

namespace wordpluck::testing {
namespace {

// Each test calls app.DebugPrint and compares what the fake platform recorded in traces; the
// fixture is new for each test, but the rows of one test share it, so the loops clear the record
// first.
class DebugPrintTest : public ::testing::Test, public PluginHarness {};

TEST_F(DebugPrintTest, FormatsWithWideStringsAndCharacters) {
  app.DebugPrint(L"%s=%c (%d) %s", L"key", L'v', -3, L"\u00e9t\u00e9");
  EXPECT_EQ(platform.traces, std::vector<std::wstring>{L"key=v (-3) \u00e9t\u00e9"});
}

TEST_F(DebugPrintTest, FormatOf1024CharactersOrMoreIsDropped) {
  const struct {
    std::size_t length;
    // The limit counts the format without its terminator: 1023 characters go out whole, 1024 are
    // dropped, not cut.
    bool emitted;
  } rows[] = {{1022, true}, {1023, true}, {1024, false}, {1500, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.length);
    platform.traces.clear();
    // A dropped row expects no platform call at all, so calls left from the 1023 row would fail
    // it.
    platform.calls.clear();
    const std::wstring format(row.length, L'f');
    app.DebugPrint(format.c_str());
    if (row.emitted) {
      EXPECT_EQ(platform.traces, std::vector<std::wstring>{format});
    } else {
      EXPECT_TRUE(platform.calls.empty()) << "nothing at all reaches the debugger";
    }
  }
}

TEST_F(DebugPrintTest, OutputIsCutAt2046Characters) {
  const struct {
    std::size_t argument;
    // The format is two characters long, so only the output limit applies: 2047 characters lose
    // their last one.
    std::size_t traced;
  } rows[] = {{2045, 2045}, {2046, 2046}, {2047, 2046}, {5000, 2046}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.argument);
    platform.traces.clear();
    std::wstring text(row.argument, L'a');
    text[0] = L'<';  // the cut keeps the beginning
    app.DebugPrint(L"%s", text.c_str());
    // Stops here when nothing was traced, since traces[0] would then read past an empty vector.
    ASSERT_EQ(platform.traces.size(), 1u);
    EXPECT_EQ(platform.traces[0], text.substr(0, row.traced));
  }
}

}  // namespace
}  // namespace wordpluck::testing
