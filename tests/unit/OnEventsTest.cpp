// OnEvents: the event bits the host reports, handled in their fixed order.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "expected/HostSequences.h"
#include "expected/TraceLines.h"
#include "models/HostLog.h"
#include "models/PluginHarness.h"

namespace wordpluck::testing {
namespace {

constexpr std::uint32_t kStore = host::kEventStoreValue;
constexpr std::uint32_t kSend = host::kEventModified;

class OnEventsTest : public ::testing::Test, public PluginHarness {};

// Each row gives the expected answer of a whole run. The send passes on what was stored before,
// not the value that comes with the send bit: after {kStore, 7} then {kSend, 99}, the host gets 7.
// With both bits in one call 7 is sent, so the store is handled before the send.
TEST(OnEventsCases, StoredValueIsSentBackAtTheSendBit) {
  const struct {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> events;  // bits, value
    std::vector<ExpectedRow> sent;
  } rows[] = {
      {"send before any store", {{kSend, 7}}, {Row(host::kUpdateToolbarButton, 0)}},
      {"store and send together", {{kStore | kSend, 7}}, {Row(host::kUpdateToolbarButton, 7)}},
      {"store alone", {{kStore, 7}}, {}},
      {"store, then send", {{kStore, 7}, {kSend, 99}}, {Row(host::kUpdateToolbarButton, 7)}},
      {"stored again", {{kStore, 7}, {kStore, 8}, {kSend, 0}}, {Row(host::kUpdateToolbarButton, 8)}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new harness for each row, because the stored value outlives a call: the first row expects
    // 0 only while nothing has been stored.
    PluginHarness h;
    for (const auto& [bits, value] : row.events) h.Events(bits, value);
    // The first 0x400 also loads the settings from the profile (2134); only the value sent back counts.
    std::vector<HostRow> sentBack;
    for (const HostRow& sent : h.platform.editor.log())
      if (sent.message != host::kReadProfile) sentBack.push_back(sent);
    EXPECT_TRUE(SequenceMatches(row.sent, sentBack));
    EXPECT_TRUE(h.platform.traces.empty());
  }
}

TEST_F(OnEventsTest, DocumentChangeForgetsTheLastWord) {
  std::wcscpy(app.searchState().LastWord, L"words");
  Events(host::kEventOtherDocumentActive);
  EXPECT_EQ(LastWord(), L"");
  EXPECT_EQ(platform.traces, std::vector<std::wstring>{testing::DocumentChangeLine()});
  EXPECT_TRUE(platform.editor.log().empty());
}

TEST_F(OnEventsTest, SelectionChangeRunsTheTrackerBeforeTheDocumentChange) {
  std::wcscpy(app.searchState().LastWord, L"old");
  platform.Press(kLeftButton);
  platform.Post([this] { platform.Release(kLeftButton); });
  Events(host::kEventSelectionChanged | host::kEventOtherDocumentActive);

  EXPECT_EQ(Sent(host::kFindText), 1);
  EXPECT_EQ(platform.traces.back(), testing::DocumentChangeLine());
  const std::wstring traces = platform.TraceText();
  EXPECT_NE(traces.find(L"(old:words)" + testing::Traced(trace::kLineBreak) + testing::DocumentChangeLine()),
            std::wstring::npos)
      << Utf8(traces);
  EXPECT_EQ(LastWord(), L"");
}

TEST_F(OnEventsTest, OtherBitsDoNothing) {
  std::wcscpy(app.searchState().LastWord, L"words");
  for (std::uint32_t bits : {0x0u, 0x1u, 0x20u, 0x80u, 0x800u, 0x20000u, 0x80000000u}) {
    SCOPED_TRACE(bits);
    // The value 5 would turn up in SavedEventValue if one of these bits were taken for the store
    // bit.
    Events(bits, 5);
  }
  EXPECT_TRUE(platform.editor.log().empty());
  EXPECT_TRUE(platform.traces.empty());
  EXPECT_EQ(LastWord(), L"words");
  EXPECT_EQ(app.SavedEventValue, 0u);
}

}  // namespace
}  // namespace wordpluck::testing
