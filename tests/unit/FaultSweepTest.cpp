// Fault sweeps of the plug-in's whole gestures: every faultable seam call of each fails in turn, once
// and for good from there on. Each run must end with nothing leaked or left open, nothing crashed,
// nothing shown as done that a failed step left undone, and the user's ignore list as it was. Then,
// with the faults cleared, the same gesture in the same application object must go as a clean one:
// a fault may cost the user one gesture, never the next.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/DefaultIgnoreList.h"
#include "common/HostLog.h"
#include "common/HostSequences.h"
#include "common/PluginHarness.h"
#include "fake/FaultSweep.h"
#include "platform/VirtualKeys.h"

namespace wordpluck::testing {
namespace {

constexpr std::uint64_t kMiB = 1048576;
const std::string kCppMasks = "C:\\src\\proj\\\\*.cpp;*.cxx;*.c;*.cc;*.h;*.hpp;*.inl;*.rc";
constexpr host::Point kWordStart = {4, 2};  // "words" on line 3, columns 5 to 9
constexpr std::uintptr_t kWordWidth = 5;

// The faults of a run's second part, the next event: none.
const SweepRun kNoFault(0, 1);

bool AnyFailed(const SweepRun& faults, std::initializer_list<SeamCall> calls) {
  for (SeamCall call : calls)
    if (faults.Failed(call)) return true;
  return false;
}

// True when a fault fired on a call of this kind past its first skip ones.
bool FailedPast(const SweepRun& faults, SeamCall call, int skip) {
  for (const SeamRecorder::Fired& fired : faults.fired())
    if (fired.call == call && fired.occurrence > skip) return true;
  return false;
}

// The console's first three reads of the standard handles are of what the slots hold before it is
// asked for: one that fails leaves the console usable.
constexpr int kReadsBeforeTheConsole = 3;

int Printed(const FakePlatform& platform, const std::string& line) {
  int n = 0;
  for (const auto& printed : platform.standardOutput) n += printed == line ? 1 : 0;
  return n;
}

// What no part of a run may leave behind, checked as the part ends (the fakes check again as they go):
// a global block, the clipboard open, a directory search or a stream open.
void ExpectNothingHeld(const FakePlatform& platform) {
  EXPECT_EQ(platform.LiveBlocks(), 0) << "global memory leaked";
  EXPECT_FALSE(platform.clipboardOpen) << "clipboard left open";
  EXPECT_EQ(platform.OpenHandles(), 0) << "a search or a stream left open";
}

// The word reaches the clipboard only when a copy was due and every step of it went through. A copy
// that failed leaves the other program's text, or no text when it failed after the clipboard was
// emptied.
void ExpectClipboard(const PluginHarness& h, const SweepRun& faults, bool due) {
  const bool copyFailed =
      AnyFailed(faults, {SeamCall::GlobalAlloc, SeamCall::GlobalLock, SeamCall::OpenClipboard,
                         SeamCall::EmptyClipboard, SeamCall::SetClipboardData});
  const bool copied = due && !copyFailed;
  EXPECT_EQ(h.platform.clipboardText == L"words", copied)
      << "the word is on the clipboard exactly when copied";
  if (!copied && !faults.Failed(SeamCall::SetClipboardData)) {
    EXPECT_EQ(h.platform.clipboardText, L"before") << "a copy not made leaves the clipboard as it was";
  }
}

// The user double-clicks "words" while the clipboard holds another program's text.
void DoubleClickTheWord(PluginHarness& h) {
  h.platform.editor.SelectWord(2, 4, 9);
  h.platform.clipboardText = L"before";
  h.platform.editor.ClearLog();
  h.platform.standardOutput.clear();
  h.DoubleClick();
}

// --- the sweeps ----------------------------------------------------------------------------------

// The figures of every sweep of the suite.
struct SweepTotals {
  int scenarios = 0;
  int calls = 0;  // over both ways of failing
  int fired = 0;
  int known = 0;
};

class FaultSweep : public ::testing::Test {
 protected:
  // Sweeps the scenario with one call failing a run, then with every call failing from the nth on,
  // and adds its figures to the suite's.
  static void Sweep(const std::string& name, const std::function<void(SweepRun&)>& scenario,
                    const std::vector<KnownFinding>& known = {}) {
    ++totals_.scenarios;
    for (const int times : {1, kPersistent}) {
      const SweepFigures figures = SweepFaults(name, scenario, times, known);
      totals_.calls += figures.calls;
      totals_.fired += figures.fired;
      totals_.known += figures.known;
    }
  }

  static void TearDownTestSuite() {
    std::printf("[   SWEEP  ] all sweeps: %d scenarios, %d calls swept, %d faults fired, %d known findings\n",
                totals_.scenarios, totals_.calls, totals_.fired, totals_.known);
    std::fflush(stdout);
  }

 private:
  static inline SweepTotals totals_;
};

// A double-click on "words" with "To Clipboard" on and "old" the last word found: the word found
// further on, the selection put back, the word copied and remembered.
void FindInDocumentStep(PluginHarness& h, const SweepRun& faults) {
  const std::wstring lastWord = h.LastWord();
  DoubleClickTheWord(h);

  const bool found = h.Sent(host::kFindText) == 1;  // the document holds the word again: the host finds it
  if (!faults.Failed(SeamCall::SendMessageA)) {
    EXPECT_TRUE(found) << "only a failed host message stops the search";
  }
  EXPECT_EQ(h.LastWord(), found ? L"words" : lastWord) << "the last word is the last one found";
  if (!found) {
    EXPECT_EQ(h.Sent(host::kSetCaret), 0) << "the selection is put back only after a find";
  }
  ExpectClipboard(h, faults, found && lastWord != L"words");
  if (!faults.faulted()) {
    EXPECT_TRUE(SequenceMatches(
        Sequence({FirstPass(), ReadWord(), FindText("words"), RestoreSelection(kWordStart, kWordWidth)}),
        h.platform.editor.log()));
  }
  ExpectNothingHeld(h.platform);
}

void DoubleClickScenario(SweepRun& run) {
  PluginHarness h;
  h.app.settings().ToClipboard = 1;
  std::wcscpy(h.app.searchState().LastWord, L"old");
  run.Arm(h.platform);
  FindInDocumentStep(h, run);
  run.ClearFaults(h.platform);
  FindInDocumentStep(h, kNoFault);
}

TEST_F(FaultSweep, DoubleClickFindsInTheDocumentAndCopiesTheWord) {
  Sweep("double-click, find in the document and copy", DoubleClickScenario);
}

// A Ctrl+double-click on "words" in C:\src\proj\main.cpp with "Ignore LargeFile" on (the default)
// and "To Clipboard" on: a walk of a small tree with two large files, the ignore list read from the
// user's ignoreext.txt or made anew, the request accepted.
constexpr wchar_t kUserList[] = L"*.mine;*.log";

void FindInFilesStep(PluginHarness& h, const SweepRun& faults, bool userList) {
  FakeFileSystem& files = h.platform;
  const FakeFileSystem::Node* before = files.Find(L"C:\\work\\ignoreext.txt");
  const std::optional<std::wstring> listBefore =
      before != nullptr ? std::optional<std::wstring>(before->text) : std::nullopt;
  const int opensBefore = h.Calls(SeamCall::OpenStream) + h.Calls(SeamCall::CreateNewStream);
  DoubleClickTheWord(h);

  const bool accepted = h.Sent(host::kFindInFiles) == 1;  // the host accepts every request it gets
  EXPECT_EQ(h.LastWord(), L"old") << "a find in files never takes the last word";
  if (!faults.Failed(SeamCall::SendMessageA)) {
    EXPECT_TRUE(accepted) << "problems with files never stop the search; only a failed host message does";
  }
  if (!accepted) {
    EXPECT_EQ(h.Sent(host::kSetCaret), 0) << "the selection is put back only after an accepted request";
  }
  ExpectClipboard(h, faults, accepted);

  EXPECT_LE(h.Calls(SeamCall::OpenStream) + h.Calls(SeamCall::CreateNewStream) - opensBefore, 1)
      << "sizes come from the listing: no file but the ignore list is opened";
  // A list there is read (a failed existence test makes the creation refuse it); a missing one is made,
  // written and closed.
  const bool listFailed =
      listBefore ? AnyFailed(faults, {SeamCall::FileExists, SeamCall::OpenStream})
                 : AnyFailed(faults, {SeamCall::CreateNewStream, SeamCall::WriteText, SeamCall::CloseStream});
  EXPECT_EQ(Printed(h.platform, "file open error!!\n"), listFailed ? 1 : 0)
      << "file open error!! exactly when the list could be neither read nor made whole";

  // A list there, the user's, is never changed; a new one holds the whole default list, or is removed
  // again, unless the system refused even that.
  const FakeFileSystem::Node* file = files.Find(L"C:\\work\\ignoreext.txt");
  if (listBefore) {
    ASSERT_NE(file, nullptr) << "the list is gone";
    EXPECT_EQ(Utf8(file->text), Utf8(*listBefore)) << "the list is changed";
  } else if (file != nullptr && !faults.Failed(SeamCall::RemoveFile)) {
    EXPECT_EQ(Utf8(file->text), kDefaultIgnoreList) << "a new list whose write failed is left behind";
  }

  if (!faults.faulted()) {
    const std::string list = userList ? Utf8(kUserList) : kDefaultIgnoreList;
    EXPECT_TRUE(SequenceMatches(
        Sequence({FirstPass(), ReadWord(),
                  FindInFiles(FindInFilesRequest("words", kCppMasks, list + ";main.cpp;big.dat;huge.bin")),
                  AfterAcceptedRequest(kWordStart, kWordWidth)}),
        h.platform.editor.log()));
  }
  ExpectNothingHeld(h.platform);
}

void FindInFilesScenario(SweepRun& run, bool userList) {
  PluginHarness h;
  h.app.settings().ToClipboard = 1;
  std::wcscpy(h.app.searchState().LastWord, L"old");
  h.platform.AddFolder(L"C:\\work");
  if (userList) h.platform.AddFile(L"C:\\work\\ignoreext.txt", kUserList);
  h.platform.AddFileOfSize(L"C:\\src\\proj\\main.cpp", 100);
  h.platform.AddFileOfSize(L"C:\\src\\proj\\big.dat", 2 * kMiB);
  h.platform.AddFileOfSize(L"C:\\src\\proj\\sub\\small.txt", 10);
  h.platform.AddFileOfSize(L"C:\\src\\proj\\sub\\deeper\\huge.bin", 5 * kMiB);
  h.platform.editor.path = L"C:\\src\\proj\\main.cpp";
  h.platform.Press(kControlKey);
  run.Arm(h.platform);
  FindInFilesStep(h, run, userList);
  run.ClearFaults(h.platform);
  FindInFilesStep(h, kNoFault, userList);
}

TEST_F(FaultSweep, ControlDoubleClickFindsInFilesLeavingLargeFilesOut) {
  Sweep("Ctrl+double-click, find in files, ignoreext.txt made anew",
        [](SweepRun& run) { FindInFilesScenario(run, false); });
  Sweep("Ctrl+double-click, find in files, the user's ignoreext.txt",
        [](SweepRun& run) { FindInFilesScenario(run, true); });
}

// The flags in table order: ToClipboard, CtrlorAlt, SaveHistory, IgnoreSelf, IgnoreLarge, DebugDisplay.
using Flags = std::array<int, 6>;

Flags FlagsOf(const Settings& s) {
  return {s.ToClipboard, s.CtrlorAlt, s.SaveHistory, s.IgnoreSelf, s.IgnoreLarge, s.DebugDisplay};
}

// The one byte the profile holds for key, if any.
std::optional<int> StoredByte(const PluginHarness& h, const wchar_t* key) {
  const auto it = h.platform.editor.profile.find({L"Wordpluck", key});
  if (it == h.platform.editor.profile.end() || it->second.bytes.empty()) return std::nullopt;
  return it->second.bytes[0];
}

// The event 0x400 (the first one builds the menu and loads the settings from a profile that holds
// ToClipboard on), then the command without F3: the menu shown at the cursor and choice made in it.
void SettingsStep(PluginHarness& h, const SweepRun& faults, std::int32_t choice) {
  const Settings& settings = h.app.settings();
  h.platform.editor.ClearLog();
  h.platform.traces.clear();
  h.platform.choice = choice;
  const bool loads = settings.menu() == MenuHandle::None;  // until a menu is made, every event 0x400 loads
  const bool consoleWasOpen = h.app.console()->IsOpen();
  const int allocsBefore = h.Calls(SeamCall::AllocConsole);
  const std::size_t shownBefore = h.platform.tracks.size();

  h.Events(host::kEventStoreValue);
  const Flags loaded = FlagsOf(settings);
  const std::size_t loadRows = h.platform.editor.log().size();
  const std::optional<int> storedBefore =
      choice >= 1 && choice <= 5 ? StoredByte(h, settings.Find(choice)->key) : std::nullopt;
  h.app.OnCommand(FakePlatform::kHostWindow);
  const Flags after = FlagsOf(settings);

  const bool shown = h.platform.tracks.size() == shownBefore + 1;  // the fake keeps a record of a menu shown
  if (loads) {
    bool toClipboardRead = false;
    for (std::size_t i = 0; i < loadRows; ++i) {
      const HostRow& row = h.platform.editor.log()[i];
      toClipboardRead |=
          row.message == host::kReadProfile && row.detail.find(" ToClipboard ") != std::string::npos;
    }
    EXPECT_EQ(loaded[0], toClipboardRead ? 1 : 0) << "a failed read leaves the flag at its default";
  }
  if (shown && !faults.Failed(SeamCall::CheckMenuItem)) {
    for (const FakeMenus::Item& item : h.platform.tracks.back().shown) {
      if (item.separator) continue;
      EXPECT_EQ(item.checked, loaded[item.id - 1] != 0) << "the check mark of item " << item.id;
    }
  }
  // Only the chosen setting may change.
  for (std::int32_t id = 1; id <= 6; ++id) {
    if (id != choice) {
      EXPECT_EQ(after[id - 1], loaded[id - 1]) << "setting " << id << " changed";
    }
  }
  const int index = choice - 1;
  const int switched = index >= 0 && index < 6 && loaded[index] == 0 ? 1 : 0;

  if (choice >= 1 && choice <= 5) {
    const wchar_t* key = settings.Find(choice)->key;
    const bool saved = h.Sent(host::kWriteProfile) == 1;  // the host stores every write it gets
    // The switch stands when the value read back after the write reached the host and was the new one.
    const bool readBack = h.platform.editor.log().size() > loadRows &&
                          h.platform.editor.log().back().message == host::kReadProfile;
    if (!shown) {
      EXPECT_FALSE(saved) << "only a choice made in a shown menu is saved";
    }
    if (shown && !faults.Failed(SeamCall::SendMessageA)) {
      EXPECT_TRUE(saved);
    }
    EXPECT_EQ(after[index], saved && readBack ? switched : loaded[index])
        << "the setting switches only when the switch is saved and read back";
    if (shown && after[index] == loaded[index]) {
      EXPECT_EQ(h.platform.traces.back(), L"profile write failed: " + std::wstring(key) + L"\n");
    }
    EXPECT_EQ(StoredByte(h, key), saved ? std::optional<int>(switched) : storedBefore);
  } else {
    EXPECT_EQ(h.Sent(host::kWriteProfile), 0) << "nothing but a setting of the five is saved";
  }

  if (choice == 6) {
    // The console opens when DebugDisplay is switched on and the system grants a console whose
    // standard handles and streams can be had. One granted but not usable is given back at once and
    // the setting, so the check mark, goes off with it; one refused leaves the setting on.
    const bool tried = shown && switched == 1 && !consoleWasOpen;
    const bool refused = faults.Failed(SeamCall::AllocConsole);
    const bool unusable = FailedPast(faults, SeamCall::GetStdHandle, kReadsBeforeTheConsole) ||
                          faults.Failed(SeamCall::ReopenStandardStream);
    const bool opened = tried && !refused && !unusable;
    EXPECT_EQ(h.app.console()->IsOpen(), consoleWasOpen || opened);
    EXPECT_EQ(h.platform.allocated, consoleWasOpen || opened) << "a console that is not open is not kept";
    if (!h.platform.allocated) {
      EXPECT_EQ(h.platform.OpenConsoleHandles(), 0) << "a console given back takes its handles with it";
    }
    EXPECT_EQ(after[5], shown ? (tried && unusable && !refused ? 0 : switched) : loaded[5]);
  } else {
    EXPECT_EQ(h.Calls(SeamCall::AllocConsole), allocsBefore) << "no console asked for";
  }

  if (!faults.faulted()) {
    EXPECT_TRUE(shown);
    EXPECT_EQ(h.platform.LiveMenus(), 1);
    if (choice >= 1 && choice <= 6) {
      EXPECT_EQ(after[index], switched);
    }
  }
  ExpectNothingHeld(h.platform);
}

void SettingsScenario(SweepRun& run, std::int32_t choice) {
  PluginHarness h;
  h.platform.editor.profile[{L"Wordpluck", L"ToClipboard"}] = {4, {1}};
  run.Arm(h.platform);
  SettingsStep(h, run, choice);
  run.ClearFaults(h.platform);
  SettingsStep(h, kNoFault, choice);
}

TEST_F(FaultSweep, EverySettingsMenuChoice) {
  const struct {
    const char* name;
    std::int32_t choice;
    std::vector<KnownFinding> known;
  } rows[] = {
      {"To Clipboard", 1, {}},    {"Ctrl or Alt", 2, {}},      {"Save History", 3, {}},
      {"Ignore SelfFile", 4, {}}, {"Ignore LargeFile", 5, {}}, {"DebugDisplay, the console opened", 6, {}},
      {"dismissed", 0, {}},
  };
  for (const auto& row : rows) {
    const std::int32_t choice = row.choice;
    Sweep(
        std::string("settings menu: ") + row.name, [choice](SweepRun& run) { SettingsScenario(run, choice); },
        row.known);
  }
}

// The plug-in loaded into an editor whose standard output and error lead to a pipe of its own, the
// console opened from the menu and shown a trace, the plug-in unloaded: the console must go back to
// the system with its streams, every handle it made and its lock, the editor's pipe never closed (the
// fake fails the test when it is) and back in its slots, so that the plug-in loaded again into the
// same process can open a console of its own.
void ConsoleStep(FakePlatform& platform, const SweepRun& faults) {
  // A slot left naming a closed handle, by a run whose slots could not be set, counts as empty.
  std::array<ConsoleHandle, 3> before = platform.standardHandles;
  for (ConsoleHandle& handle : before)
    if (!platform.HandleOpen(handle)) handle = ConsoleHandle::None;
  {
    PluginMain app(platform);
    app.InitInstance();
    app.OnEvents(FakePlatform::kHostWindow, host::kEventStoreValue, 0);
    platform.choice = 6;
    app.OnCommand(FakePlatform::kHostWindow);
    const bool open = app.console()->IsOpen();
    EXPECT_EQ(platform.allocated, open) << "a console that is not open is not kept";
    if (open) {
      platform.written.clear();
      app.OnEvents(FakePlatform::kHostWindow, host::kEventDocumentChanged, 0);
      if (!faults.Failed(SeamCall::WriteConsoleW)) {
        ASSERT_FALSE(platform.written.empty());
        EXPECT_EQ(platform.written.back().text, L"document change(0)\n") << "the console shows the traces";
      }
    }
    if (!faults.faulted()) {
      EXPECT_TRUE(open);
      EXPECT_EQ(platform.title, "Wordpluck DebugWindow");
    }
  }
  EXPECT_FALSE(platform.allocated) << "the console is given back at unload";
  for (const FakeConsole::Reopened& stream : platform.reopened) EXPECT_TRUE(stream.closed) << stream.device;
  EXPECT_EQ(platform.OpenConsoleHandles(), 0) << "a handle of the console left open";
  if (!AnyFailed(faults, {SeamCall::GetStdHandle, SeamCall::SetStdHandle})) {
    EXPECT_EQ(platform.standardHandles, before) << "the editor has its standard handles back";
  }
  for (const auto& [handle, lock] : platform.locks) {
    EXPECT_TRUE(lock.deleted) << "lock kept after unload";
    EXPECT_EQ(lock.entered, lock.left) << "lock left held";
  }
  EXPECT_EQ(platform.LiveMenus(), 0) << "the menu goes at unload";
  ExpectNothingHeld(platform);
}

void ConsoleScenario(SweepRun& run) {
  FakePlatform platform;
  platform.Slot(StandardStream::Output) = platform.Slot(StandardStream::Error) = platform.AddProcessHandle();
  run.Arm(platform);
  ConsoleStep(platform, run);
  run.ClearFaults(platform);
  ConsoleStep(platform, kNoFault);
}

TEST_F(FaultSweep, ConsoleOpenedThenGivenBackAtUnload) {
  Sweep("console opened, then the plug-in unloaded", ConsoleScenario);
}

// The F3 command over a frame whose find toolbar holds a text or none, with a last word or none:
// after one command that found the toolbar, the next probes afresh.
struct F3Row {
  const char* name;
  const wchar_t* comboText;
  const wchar_t* lastWord;
  host::Command command;           // what the command runs
  host::Command withoutComboText;  // what it runs when the toolbar's text cannot be had
};

void F3Step(PluginHarness& h, const SweepRun& faults, const F3Row& row, WindowHandle comboBox) {
  h.platform.editor.ClearLog();
  h.platform.traces.clear();
  h.app.OnCommand(FakePlatform::kHostWindow);

  // Whatever the walk found, one host command chosen by what this command found: nothing an earlier
  // command found stays in the record.
  const FindBarProbe& probe = h.app.findBarProbe();
  const std::wstring text = probe.comboText;
  EXPECT_TRUE(probe.comboBox == comboBox || probe.comboBox == WindowHandle::None);
  if (probe.comboBox == WindowHandle::None) {
    EXPECT_EQ(text, L"");
  }
  EXPECT_TRUE(text == row.comboText || text.empty()) << Utf8(text);
  EXPECT_EQ(h.LastWord(), row.lastWord) << "a command leaves the last word alone";
  EXPECT_EQ(h.Sent(host::kRunCommand), faults.Failed(SeamCall::SendMessageA) ? 0 : 1);
  if (h.Sent(host::kRunCommand) == 1) {
    EXPECT_EQ(h.platform.editor.log().back().wParam, text.empty() ? row.withoutComboText : row.command);
  }
  ASSERT_FALSE(h.platform.traces.empty());
  EXPECT_EQ(h.platform.traces.back(),
            L"N:" + std::to_wstring(std::wcslen(row.lastWord)) + L"," + std::to_wstring(text.size()) + L"\n");
  if (!faults.faulted()) {
    EXPECT_EQ(probe.comboBox, comboBox);
    EXPECT_EQ(text, row.comboText);
    EXPECT_TRUE(SequenceMatches(RunCommand(row.command), h.platform.editor.log()));
  }
  ExpectNothingHeld(h.platform);
}

void F3Scenario(SweepRun& run, const F3Row& row) {
  PluginHarness h;
  const WindowHandle frame = h.platform.AddWindow(WindowHandle::None, L"Frame", L"frame").handle;
  h.platform.AddWindowAs(FakePlatform::kHostWindow, frame, L"EditorClient");
  const WindowHandle rebar = h.platform.AddWindow(frame, L"ReBarWindow32").handle;
  FakeWindows::Window& band = h.platform.AddWindow(rebar, L"Band");
  band.rect = {140, 0, 540, 30};
  FakeWindows::Window& bar = h.platform.AddWindow(band.handle, L"ToolbarWindow32");
  bar.rect = {100, 0, 300, 30};
  const WindowHandle comboBox = h.platform.AddWindow(bar.handle, L"ComboBox", row.comboText).handle;
  std::wcscpy(h.app.searchState().LastWord, row.lastWord);
  h.platform.Press(kVirtualKeyF3);
  h.app.OnCommand(FakePlatform::kHostWindow);
  ASSERT_EQ(h.app.findBarProbe().comboBox, comboBox);
  run.Arm(h.platform);
  F3Step(h, run, row, comboBox);
  run.ClearFaults(h.platform);
  F3Step(h, kNoFault, row, comboBox);
}

TEST_F(FaultSweep, EveryF3Command) {
  const F3Row rows[] = {
      {"toolbar text and last word", L"needle", L"words", host::kCommandFindToolbarWord,
       host::kCommandFindWord},
      {"toolbar text, no last word", L"needle", L"", host::kCommandFindToolbarText, host::kCommandFind},
      {"no toolbar text, last word", L"", L"words", host::kCommandFindWord, host::kCommandFindWord},
      {"no toolbar text, no last word", L"", L"", host::kCommandFind, host::kCommandFind},
  };
  for (const F3Row& row : rows) {
    Sweep(std::string("F3 command: ") + row.name, [&row](SweepRun& run) { F3Scenario(run, row); });
  }
}

// --- the sweep itself ---------------------------------------------------------------------------

// Two faultable calls; a leak when the second fails.
void TwoCalls(SweepRun& run) {
  SeamRecorder recorder;
  run.Arm(recorder);
  recorder.Fails(SeamCall::GlobalAlloc);
  if (recorder.Fails(SeamCall::OpenClipboard)) ADD_FAILURE() << "block leaked";
}

TEST(SweepFaults, FailureInARunIsReportedWithTheCallThatFailed) {
  EXPECT_NONFATAL_FAILURE(SweepFaults("two calls", TwoCalls),
                          "with call 2 of 2 (OpenClipboard #1) failing once");
}

// Two faultable calls, and no fault of theirs does harm.
void TwoHarmlessCalls(SweepRun& run) {
  SeamRecorder recorder;
  run.Arm(recorder);
  recorder.Fails(SeamCall::GlobalAlloc);
  recorder.Fails(SeamCall::OpenClipboard);
}

TEST(SweepFaults, KnownFindingIsToleratedOnlyWhileItShows) {
  EXPECT_EQ(SweepFaults("two calls", TwoCalls, 1, {{SeamCall::OpenClipboard, 1, {"block leaked"}}}).known, 1);
  EXPECT_NONFATAL_FAILURE(SweepFaults("two harmless calls", TwoHarmlessCalls, 1,
                                      {{SeamCall::OpenClipboard, 1, {"block leaked"}}}),
                          "the known finding no longer shows");
  EXPECT_NONFATAL_FAILURE(
      SweepFaults("two harmless calls", TwoHarmlessCalls, 1, {{SeamCall::GetParent, 1, {"block leaked"}}}),
      "no run failed GetParent #1");
}

// Two faultable calls, then the next event, whose one call must go through.
void TwoCallsThenTheNextEvent(SweepRun& run) {
  SeamRecorder recorder;
  run.Arm(recorder);
  recorder.Fails(SeamCall::GlobalAlloc);
  recorder.Fails(SeamCall::OpenClipboard);
  run.ClearFaults(recorder);
  if (recorder.Fails(SeamCall::OpenClipboard)) ADD_FAILURE() << "the next event failed";
}

TEST(SweepFaults, CallsAfterTheFaultsAreClearedAreNeitherSweptNorFailed) {
  EXPECT_EQ(SweepFaults("two calls, then the next event", TwoCallsThenTheNextEvent, kPersistent).calls, 2);
}

TEST(SweepFaults, ScenarioThatNeverArmsFails) {
  EXPECT_NONFATAL_FAILURE(SweepFaults("unarmed", [](SweepRun&) {}), "never armed");
}

}  // namespace
}  // namespace wordpluck::testing
