// The long walk of a find in files over a slow disk, on the fake's clock: each entry of the directory
// search takes the time a row gives it. The status bar's texts and their pace, the peeks that answer
// what other threads send while nothing is taken from the queue, and Esc calling the walk off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "models/HostLog.h"
#include "models/PluginHarness.h"
#include "search/FindInFiles.h"
#include "search/WalkProgress.h"
#include "support/TraceLines.h"

namespace wordpluck::testing {
namespace {

constexpr int kEscape = 0x1B;
const std::wstring kMeasuring = L"Wordpluck: measuring files... ";
const std::wregex kMeasuringText(L"Wordpluck: measuring files\\.\\.\\. (0|[1-9][0-9]{0,2}(,[0-9]{3})*)");
const std::wstring kCalledOff = L"Wordpluck: find in files called off";
const std::wstring kRefused = L"Wordpluck: the editor did not start the find in files";

std::wstring Searching(const std::wstring& count) {
  return L"Wordpluck: " + count + L" files measured, searching in files";
}

// The document C:\src\proj\main.cpp, an ignore file in the current directory, and the given number of
// files spread over ten subfolders of the document's folder; "ToClipboard" on, so that a copy would
// show. The disk answers one entry of a directory search after another, each msPerEntry after the
// last on the fake's clock, whichever listing thread asks: a thread waits for its entry's time, which
// the editor's thread moves on as it waits. Esc, pressed in the model from escDownFromMs to escUpAtMs,
// is read at each answer of the sent messages, and its key messages are queued as it goes down and
// up, with another key after it.
struct SlowDiskHarness : PluginHarness {
  SlowDiskHarness(int files, std::uint64_t msPerEntry) : msPerEntry(msPerEntry) {
    platform.AddFile(L"C:\\work\\ignoreext.txt", "*.obj");
    platform.AddFileOfSize(L"C:\\src\\proj\\main.cpp", 100);
    for (int i = 0; i < files; ++i) {
      platform.AddFile(L"C:\\src\\proj\\d" + std::to_wstring(i % 10) + L"\\f" + std::to_wstring(i) + L".txt");
    }
    platform.editor.path = L"C:\\src\\proj\\main.cpp";
    app.settings().flag(Setting::ToClipboard) = 1;
    platform.beforeEachEntry = [this] {
      const std::uint64_t due = ++served * this->msPerEntry;
      while (platform.nowMs < due && !unplugged) std::this_thread::sleep_for(std::chrono::microseconds(50));
    };
    platform.whileAnsweringSent = [this] {
      PressOrReleaseEsc();
      if (onAnswer) onAnswer();
    };
  }
  // The disk lets every thread still waiting on it go.
  ~SlowDiskHarness() {
    unplugged = true;
    platform.JoinThreads();
  }

  void PressOrReleaseEsc() {
    if (escDownFromMs == 0) return;
    const bool down = platform.nowMs >= escDownFromMs && platform.nowMs < escUpAtMs;
    if (down == escDown) return;
    escDown = down;
    platform.SetAsyncKeyState(kEscape, down ? 0x8000 : 0);
    if (platform.foregroundWindow != FakePlatform::kHostWindow) return;
    platform.keyMessages.push_back(Key(down ? kKeyDownMessage : kKeyUpMessage, kEscape));
    if (!down) platform.keyMessages.push_back(Key(kKeyDownMessage, 'A'));
  }
  static ThreadMessage Key(std::uint32_t message, std::uintptr_t key) {
    ThreadMessage queued;
    queued.window = FakePlatform::kHostWindow;
    queued.message = message;
    queued.wParam = key;
    return queued;
  }

  // A Ctrl+double-click's find in files of "words": the walk starts at 0 ms on the fake's clock.
  void Find() {
    host::SelectionPoints points = {{4, 2}, {9, 2}};
    FindInFiles(app.searchContext(), hostWindow, L"words", points);
    endedAtMs = platform.nowMs;
  }

  std::vector<std::wstring> StatusTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& status : platform.statusTexts) texts.push_back(status.text);
    return texts;
  }

  std::uint64_t msPerEntry;
  std::atomic<std::uint64_t> served{0};  // entries the disk has given
  std::atomic<bool> unplugged{false};
  std::function<void()> onAnswer;   // at each answer of the sent messages, after Esc's model
  std::uint64_t escDownFromMs = 0;  // 0: Esc is never pressed
  std::uint64_t escUpAtMs = UINT64_MAX;
  bool escDown = false;
  std::uint64_t endedAtMs = 0;
};

std::string Describe(const std::vector<FakePlatform::StatusText>& texts) {
  std::string out;
  for (const auto& status : texts)
    out += "  " + std::to_string(status.atMs) + " ms: " + Utf8(status.text) + "\n";
  return out;
}

TEST(WalkProgress, CountsAreGroupedInThousands) {
  const struct {
    std::size_t count;
    std::wstring text;
  } rows[] = {{0, L"0"},
              {7, L"7"},
              {999, L"999"},
              {1000, L"1,000"},
              {12345, L"12,345"},
              {100000, L"100,000"},
              {1234567, L"1,234,567"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    EXPECT_EQ(GroupedCount(row.count), row.text);
  }
}

// Nothing before half a second, then a text at least every second (every half second, give or take
// one entry), the count growing, and at the end what followed. A walk that ends sooner writes nothing.
TEST(WalkProgress, StatusBarShowsTheProgressOfAWalkOnceItHasTakenHalfASecond) {
  const struct {
    const char* name;
    int files;
    std::uint64_t msPerEntry;
    std::intptr_t answer;  // to 2113
    bool shows;
    std::wstring count;  // of the files measured, in the text that ends the walk
    bool refused;        // the refusal follows that text
  } rows[] = {
      {"fast disk", 3000, 0, 1, false, L"", false},
      {"400 ms: ends sooner", 380, 1, 1, false, L"", false},
      {"3 s at 1 ms an entry", 3000, 1, 1, true, L"3,001", false},
      {"3 s, the request refused", 3000, 1, 0, true, L"3,001", true},
      {"a share that answers every 300 ms", 12, 300, 1, true, L"13", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SlowDiskHarness h(row.files, row.msPerEntry);
    h.platform.editor.findInFilesAnswer = row.answer;
    h.Find();
    const auto& texts = h.platform.statusTexts;
    SCOPED_TRACE(Describe(texts));

    EXPECT_EQ(h.Sent(host::kFindInFiles), 1);
    // The walk dispatches no WM_PAINT: each text is painted as it is written.
    std::vector<std::uint64_t> writtenAtMs;
    for (const auto& status : texts) writtenAtMs.push_back(status.atMs);
    EXPECT_EQ(h.platform.paintedAtMs, writtenAtMs);
    if (!row.shows) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    const std::size_t ends = row.refused ? 2 : 1;
    ASSERT_GT(texts.size(), ends);
    EXPECT_EQ(texts[texts.size() - ends].text, Searching(row.count));
    if (row.refused) {
      EXPECT_EQ(texts.back().text, kRefused);
    }
    EXPECT_GE(texts.front().atMs, 500u);
    EXPECT_LT(texts.front().atMs, 500 + 2 * std::max<std::uint64_t>(row.msPerEntry, 10));
    std::size_t lastCount = 0;
    for (std::size_t i = 0; i + ends < texts.size(); ++i) {
      SCOPED_TRACE(i);
      const std::wstring& text = texts[i].text;
      // As the user reads it: the count grouped by thousands ("measuring files... 12,345").
      ASSERT_TRUE(std::regex_match(text, kMeasuringText)) << Utf8(text);
      std::wstring digits = text.substr(kMeasuring.size());
      digits.erase(std::remove(digits.begin(), digits.end(), L','), digits.end());
      const auto count = static_cast<std::size_t>(std::stoul(digits));
      EXPECT_GE(count, lastCount);
      lastCount = count;
      EXPECT_LE(texts[i + 1].atMs - texts[i].atMs, 1000u) << "a second without a text";
    }
    EXPECT_LE(h.endedAtMs - texts.back().atMs, 1000u);
  }
}

// Over a project the closing text names the folder the editor searches, which is not the document's.
TEST(WalkProgress, ClosingTextNamesTheProjectsFolder) {
  SlowDiskHarness h(3000, 1);
  h.platform.AddFolder(L"C:\\src\\.git");
  h.app.settings().flag(Setting::SearchProject) = 1;
  h.Find();

  ASSERT_FALSE(h.platform.statusTexts.empty());
  EXPECT_EQ(h.platform.statusTexts.back().text, Searching(L"3,001") + L" under C:\\src\\");
}

// While the walk runs, the editor answers what other threads send it at every check, however slow
// each entry of the disk, and the queue is left as it was: the posted messages and the quit wait for
// the editor's own loop, none dispatched, no key message looked at.
TEST(WalkProgress, WalkAnswersSentMessagesThroughoutAndTakesNothingFromTheQueue) {
  const struct {
    const char* name;
    int files;
    std::uint64_t msPerEntry;
  } rows[] = {
      {"1 ms an entry", 3000, 1},
      {"7 ms an entry", 500, 7},
      {"300 ms an entry", 12, 300},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SlowDiskHarness h(row.files, row.msPerEntry);
    int ran = 0;
    h.platform.Post([&ran] { ++ran; });
    h.platform.PostQuit(3);
    h.platform.Post([&ran] { ++ran; });
    int answered = 0;
    h.onAnswer = [&answered] { ++answered; };
    h.Find();

    const std::vector<std::uint64_t>& at = h.platform.answeredAtMs;
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(answered, static_cast<int>(at.size()));
    std::uint64_t previous = 0;
    for (const std::uint64_t ms : at) {
      EXPECT_LE(ms - previous, 10u) << "at " << ms << " ms";
      previous = ms;
    }
    EXPECT_LE(h.endedAtMs - previous, 10u);
    EXPECT_EQ(h.platform.QueueLength(), 3u);
    EXPECT_EQ(h.Calls(SeamCall::PeekMessageW) + h.Calls(SeamCall::PeekKeyMessage), 0)
        << "a peek at the queue";
    EXPECT_EQ(h.platform.dispatched, 0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(h.Sent(host::kFindInFiles), 1);
  }
}

// Esc in the editor ends the walk within a fifth of a second, however short the press: nothing asked
// of the host, selected or copied, the last word kept, every search closed, the trace and the status
// bar saying so. Esc that goes to another program, or while no window is in front, does not count.
TEST(WalkProgress, EscInTheEditorCallsTheWalkOff) {
  constexpr WindowHandle kNoWindow = WindowHandle::None;
  const struct {
    const char* name;
    std::uint64_t downFromMs;
    std::uint64_t upAtMs;
    WindowHandle foreground;
    bool calledOff;
  } rows[] = {
      {"held at 2 s", 2000, UINT64_MAX, FakePlatform::kHostWindow, true},
      {"tapped for 30 ms at 2 s", 2000, 2030, FakePlatform::kHostWindow, true},
      {"at 100 ms, before any progress", 100, 200, FakePlatform::kHostWindow, true},
      {"in another program", 2000, UINT64_MAX, FakePlatform::kOtherProgramWindow, false},
      {"while no window is in front", 2000, UINT64_MAX, kNoWindow, false},
  };
  const std::wstring sentinel = L"on the clipboard before";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SlowDiskHarness h(3000, 1);
    h.escDownFromMs = row.downFromMs;
    h.escUpAtMs = row.upAtMs;
    h.platform.foregroundWindow = row.foreground;
    h.platform.clipboardText = sentinel;
    std::wcscpy(h.app.searchState().LastWord, L"before");
    h.Find();
    SCOPED_TRACE(Describe(h.platform.statusTexts));

    h.unplugged = true;
    h.platform.JoinThreads();
    EXPECT_EQ(h.platform.OpenHandles(), 0) << "a search left open";
    EXPECT_EQ(h.LastWord(), L"before");
    EXPECT_EQ(h.Calls(SeamCall::GetKeyState), 0) << "the thread's key states never change during the walk";
    if (!row.calledOff) {
      EXPECT_EQ(h.Sent(host::kFindInFiles), 1);
      EXPECT_EQ(h.platform.clipboardText, std::optional<std::wstring>(L"words"));
      EXPECT_EQ(h.platform.statusTexts.back().text, Searching(L"3,001"));
      continue;
    }
    EXPECT_LE(h.endedAtMs - row.downFromMs, 200u);
    EXPECT_EQ(h.Sent(host::kFindInFiles) + h.Sent(host::kFindInFilesWide), 0);
    EXPECT_EQ(h.Sent(host::kSetCaret) + h.Sent(host::kSetSelectionAnchor) + h.Sent(host::kExtendSelection),
              0);
    EXPECT_EQ(h.platform.clipboardText, std::optional<std::wstring>(sentinel));
    // The files handed on before Esc were traced as they came; nothing after the call-off.
    const std::vector<std::wstring>& traces = h.platform.traces;
    ASSERT_GE(traces.size(), 2u);
    EXPECT_EQ(traces.front(), L"cpp type\n");
    EXPECT_EQ(traces.back(), L"find in files called off\n");
    for (std::size_t i = 1; i + 1 < traces.size(); ++i)
      EXPECT_NE(traces[i].find(L"bytes\n"), std::wstring::npos) << Utf8(traces[i]);
    ASSERT_FALSE(h.platform.statusTexts.empty());
    EXPECT_EQ(h.platform.statusTexts.back().text, kCalledOff);
    // Esc's key messages are gone from the queue, the key pressed after it stays.
    std::vector<std::uintptr_t> left;
    for (const ThreadMessage& key : h.platform.keyMessages) left.push_back(key.wParam);
    EXPECT_EQ(left,
              row.upAtMs == UINT64_MAX ? std::vector<std::uintptr_t>{} : std::vector<std::uintptr_t>{'A'});
  }
}

// A message answered during the walk made another document current: the request still goes, since
// the user asked for it, but the word's selection is not put back into that other document; the word
// is copied and the trace says why the selection was left alone. Left as it was, the selection is put
// back as always.
TEST(WalkProgress, DocumentReChosenDuringTheWalkGetsTheRequestButNotTheSelection) {
  for (const bool rechosen : {false, true}) {
    SCOPED_TRACE(rechosen ? "another document current" : "the same document");
    SlowDiskHarness h(600, 1);
    h.onAnswer = [&h, rechosen] {
      if (rechosen && h.platform.nowMs >= 200) h.platform.editor.path = L"C:\\other\\handed-over.txt";
    };
    h.Find();

    EXPECT_EQ(h.Sent(host::kFindInFiles), 1);
    EXPECT_EQ(h.Sent(host::kGetInformation), 2) << "asked at the start and once the walk is done";
    EXPECT_EQ(h.platform.clipboardText, std::optional<std::wstring>(L"words"));
    const int selectionMessages =
        h.Sent(host::kSetCaret) + h.Sent(host::kSetSelectionAnchor) + h.Sent(host::kExtendSelection);
    const std::wstring notRestored = trace::kDocumentRechosen;
    const auto traced = std::find(h.platform.traces.begin(), h.platform.traces.end(), notRestored);
    if (rechosen) {
      EXPECT_EQ(selectionMessages, 0);
      EXPECT_NE(traced, h.platform.traces.end());
    } else {
      EXPECT_GT(selectionMessages, 0);
      EXPECT_EQ(traced, h.platform.traces.end());
    }
  }
}

// The editor's close (event 0x800, with no window) arriving while a walk runs calls it off: the event
// that ran the walk ends as called off, asking nothing of the host.
TEST(WalkProgress, EditorsCloseCallsTheWalkInFlightOff) {
  SlowDiskHarness h(3000, 1);
  h.onAnswer = [&h] {
    if (h.platform.nowMs >= 300) h.app.OnEvents(WindowHandle::None, host::kEventClose, 0);
  };
  h.Find();

  EXPECT_LT(h.endedAtMs, 400u);
  EXPECT_EQ(h.Sent(host::kFindInFiles) + h.Sent(host::kFindInFilesWide), 0);
  EXPECT_EQ(h.platform.traces.back(), L"find in files called off\n");
  EXPECT_EQ(h.platform.statusTexts.back().text, kCalledOff);
}

}  // namespace
}  // namespace wordpluck::testing
