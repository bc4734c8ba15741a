// The exports of the real DLL, called as the host calls them: the resource ids, QueryStatus, the
// PlugInProc requests (texts into the host's buffer, the uninstall prompt) and OnEvents without a host.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "dllkit/MessageBoxDriver.h"
#include "dllkit/PluginLibrary.h"
#include "expected/TraceLines.h"
#include "models/HostLog.h"
#include "winshared/TestWindow.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {

namespace {

// A plain top-level window of the test, standing in for the host's main window. It stays hidden: owning
// and being disabled by a prompt needs no mapping, and under Xvfb each map and unmap waits for a window
// manager that is not there.
testing::WindowSpec OwnerWindow() {
  testing::WindowSpec wanted(L"WordpluckEntryPointTestOwner", &DefWindowProcW);
  wanted.text = L"Wordpluck test host";
  wanted.style = WS_OVERLAPPEDWINDOW;
  wanted.width = 320;
  wanted.height = 200;
  return wanted;
}

}  // namespace

TEST(EntryPoints, ResourceIdsForTheHost) {
  PluginLibrary& plugin = PluginLibrary::Get();
  ASSERT_NE(plugin.module, nullptr);
  struct Row {
    const char* name;
    PluginLibrary::GetIdFn function;
    UINT id;
  };
  const Row rows[] = {
      {"GetMenuTextID", plugin.GetMenuTextID, 1},            // string 1
      {"GetStatusMessageID", plugin.GetStatusMessageID, 2},  // string 2
      {"GetBitmapID", plugin.GetBitmapID, 109},              // the 16x16 24-bit toolbar picture
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.function, nullptr);
    EXPECT_EQ(row.function(), row.id);
    EXPECT_EQ(row.function(), row.id) << "a second call";
  }
}

// The command is always enabled and never checked, whatever the window and however often asked.
TEST(EntryPoints, QueryStatusEnablesAndUnchecks) {
  PluginLibrary& plugin = PluginLibrary::Get();
  ASSERT_NE(plugin.QueryStatus, nullptr);
  const testing::TestWindow owner{OwnerWindow()};
  const HWND windows[] = {nullptr, owner.get(), reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234))};
  for (const HWND window : windows) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(window));
    for (int call = 0; call < 2; ++call) {
      BOOL checked = 1;
      EXPECT_EQ(plugin.QueryStatus(window, &checked), 1);
      EXPECT_EQ(checked, 0);
    }
  }
  EXPECT_EQ(plugin.QueryStatus(owner.get(), nullptr), 1) << "no place for the check state";
}

// The host asks for a text's size with no buffer, then for the text with a buffer of wParam bytes. The
// DLL writes at most wParam bytes, the last a terminator, and always answers the full size.
TEST(EntryPoints, PlugInProcTextRequestsFillTheHostBuffer) {
  PluginLibrary& plugin = PluginLibrary::Get();
  ASSERT_NE(plugin.PlugInProc, nullptr);
  constexpr UINT kName = 2306;
  constexpr UINT kVersion = 2308;
  constexpr unsigned char kUntouched = 0xA5;
  struct Row {
    UINT request;
    WPARAM size;
    bool buffer;
    LRESULT result;
    const char* written;  // what lands in the buffer before its terminator; nullptr: nothing at all
  };
  const Row rows[] = {
      {kName, 0, false, 10, nullptr},
      {kName, 80, false, 10, nullptr},  // a size but no buffer
      {kName, 0, true, 10, nullptr},    // a buffer of no bytes
      {kName, 1, true, 10, ""},
      {kName, 5, true, 10, "Word"},
      {kName, 9, true, 10, "Wordpluc"},
      {kName, 10, true, 10, "Wordpluck"},  // exactly the size answered
      {kName, 80, true, 10, "Wordpluck"},
      {kVersion, 0, false, 22, nullptr},
      {kVersion, 4, true, 22, "Ver"},
      {kVersion, 21, true, 22, "Ver 1.000 by Quistre"},
      {kVersion, 22, true, 22, "Ver 1.000 by Quistrel"},
      {kVersion, 80, true, 22, "Ver 1.000 by Quistrel"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.request) + " with " + std::to_string(row.size) +
                 (row.buffer ? " bytes of buffer" : " and no buffer"));
    unsigned char buffer[128];
    std::memset(buffer, kUntouched, sizeof buffer);
    const LPARAM lParam = row.buffer ? reinterpret_cast<LPARAM>(buffer) : 0;
    EXPECT_EQ(plugin.PlugInProc(nullptr, row.request, row.size, lParam), row.result);

    std::size_t written = 0;
    if (row.written != nullptr) {
      written = std::strlen(row.written) + 1;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), written),
                std::string(row.written, written));
    }
    std::size_t touched = written;
    while (touched < sizeof buffer && buffer[touched] == kUntouched) ++touched;
    EXPECT_EQ(touched, sizeof buffer) << "byte " << touched << " was overwritten";
  }
}

// Requests answered with a number; none of them writes to a buffer the host passes along.
TEST(EntryPoints, PlugInProcValueRequests) {
  PluginLibrary& plugin = PluginLibrary::Get();
  ASSERT_NE(plugin.PlugInProc, nullptr);
  struct Row {
    UINT request;
    WPARAM wParam;
    LRESULT result;
  };
  const Row rows[] = {
      {2310, 0, 1},  // nothing to do: answered 1
      // Toolbar picture: small for even wParam, large for odd.
      {2312, 0, 109},
      {2312, 1, 104},
      {2312, 2, 109},
      {2312, 3, 104},
      // Not handled: 0, whatever the wParam.
      {2313, 0, 0},
      {2313, 1, 0},
      {2313, 2, 0},
      {2313, 0xFFFF, 0},
      {2303, 0, 0},
      {2304, 0, 0},
      {2305, 0, 0},
      {2307, 80, 0},
      {2309, 80, 0},
      {2314, 0, 0},
      {0, 0, 0},
      {0xFFFFFFFFu, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.request) + " with wParam " + std::to_string(row.wParam));
    char buffer[96];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(plugin.PlugInProc(nullptr, row.request, row.wParam, reinterpret_cast<LPARAM>(buffer)),
              row.result);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
  }
}

TEST(EntryPoints, UninstallAsksYesOrNoOverTheHostWindow) {
  PluginLibrary& plugin = PluginLibrary::Get();
  ASSERT_NE(plugin.PlugInProc, nullptr);
  constexpr UINT kUninstall = 2311;
  const testing::TestWindow owner{OwnerWindow()};
  ASSERT_NE(owner.get(), nullptr) << "CreateWindowEx: " << owner.error();
  wchar_t question[128] = {};
  ASSERT_GT(LoadStringW(plugin.module, 3, question, 128), 0);
  struct Row {
    int answer;
    LRESULT result;  // 1: go ahead and uninstall
  };
  const Row rows[] = {{IDNO, 0}, {IDYES, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer == IDYES ? "answered Yes" : "answered No");
    LRESULT result = -1;
    MessageBoxDriver::Box box;
    {
      // The driver gives up after 5 s, so a prompt that never shows or never closes fails the test.
      const MessageBoxDriver driver(row.answer);
      ASSERT_TRUE(driver.installed());
      result = plugin.PlugInProc(owner.get(), kUninstall, 0, 0);
      ASSERT_FALSE(driver.gaveUp()) << (driver.boxesAnswered() > 0 ? "the prompt did not close on its answer"
                                                                   : "no prompt appeared within 5 seconds");
      ASSERT_EQ(driver.boxesAnswered(), 1) << "PlugInProc returned without showing a prompt";
      box = driver.box();
    }

    EXPECT_EQ(result, row.result);
    EXPECT_EQ(box.caption, L"EmEditor");
    // Shown as wide text, the Japanese question reads as itself whatever the ANSI code page.
    EXPECT_EQ(testing::Utf8(box.text), testing::Utf8(question));
    EXPECT_EQ(box.owner, owner.get());
    EXPECT_FALSE(box.ownerEnabled) << "the prompt is modal to the host window";
    EXPECT_EQ(box.visibleButtons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_FALSE(IsWindow(box.window)) << "the prompt is gone once answered";
    EXPECT_TRUE(IsWindowEnabled(owner.get())) << "the host window is usable again";
  }
}

// Without a host window every message the DLL sends is answered 0: the selection tracker stops at its
// first question and only the events that need no host leave a trace.
TEST(EntryPoints, EventsWithoutAHostWindow) {
  PluginLibrary& plugin = PluginLibrary::Get();
  ASSERT_NE(plugin.OnEvents, nullptr);
  struct Row {
    UINT events;
    std::vector<std::wstring> trace;
  };
  const Row rows[] = {
      {0x40000, {testing::DocumentChangeLine()}},  // the last word is forgotten
      {0, {}},
      {0x1, {}},
      {0x20, {}},
      {0x40, {}},                                                // the stored value goes to no window
      {0x10, {L"\n"}},                                           // the tracker ends at once
      {0x10 | 0x40000, {L"\n", testing::DocumentChangeLine()}},  // selection first, then the document
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("events 0x" + [&] {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", row.events);
      return std::string(hex);
    }());
    testing::TraceCapture capture;
    plugin.OnEvents(nullptr, row.events, 0);
    EXPECT_EQ(capture.lines(), row.trace);
  }
}

}  // namespace wordpluck::dllkit
