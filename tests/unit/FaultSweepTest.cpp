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

#include "expected/DefaultIgnoreList.h"
#include "expected/HostSequences.h"
#include "expected/TraceLines.h"
#include "faults/FaultSweep.h"
#include "models/HostLog.h"
#include "models/PluginHarness.h"
#include "platform/VirtualKeys.h"
#include "search/DocumentTypes.h"

namespace wordpluck::testing {
namespace {

constexpr std::uint64_t kMiB = 1048576;
const std::string kCppMasks = "C:\\src\\proj\\\\" + Utf8(wordpluck::kCppMasks);
constexpr host::Point kWordStart = {4, 2};  // "words" on line 3, columns 5 to 9
constexpr std::uintptr_t kWordWidth = 5;

// The faults of a run's second part, the next event: none.
const SweepRun kNoFault(0, 1);

bool AnyFailed(const SweepRun& faults, std::initializer_list<SeamCall> calls) {
  for (SeamCall call : calls)
    if (faults.Failed(call)) return true;
  return false;
}

// How many times the line was traced.
int Traced(const FakePlatform& platform, const std::wstring& line) {
  int n = 0;
  for (const auto& trace : platform.traces) n += trace == line ? 1 : 0;
  return n;
}

// What no part of a run may leave behind, checked as the part ends (the fakes check again as they go):
// a global block, the clipboard open, a directory search or a stream open.
void ExpectNothingHeld(const FakePlatform& platform) {
  EXPECT_EQ(platform.LiveBlocks(), 0) << "global memory leaked";
  EXPECT_FALSE(platform.clipboardOpen) << "clipboard left open";
  EXPECT_EQ(platform.OpenHandles(), 0) << "a search or a stream left open";
}

// The word reaches the clipboard only when a copy was due and every step of it went through; the
// open is tried six times before it counts as failed. A copy that failed leaves the other program's
// text, or no text when it failed after the clipboard was emptied.
void ExpectClipboard(const PluginHarness& h, const SweepRun& faults, bool due) {
  constexpr int kOpenTries = 6;
  const bool copyFailed = AnyFailed(faults, {SeamCall::GlobalAlloc, SeamCall::GlobalLock,
                                             SeamCall::EmptyClipboard, SeamCall::SetClipboardData}) ||
                          faults.FailedCount(SeamCall::OpenClipboard) >= kOpenTries;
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
  h.platform.traces.clear();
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
  h.app.settings().flag(Setting::ToClipboard) = 1;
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
constexpr char kUserList[] = "*.mine;*.log";

void FindInFilesStep(PluginHarness& h, const SweepRun& faults, bool userList) {
  FakeFileSystem& files = h.platform;
  const FakeFileSystem::Node* before = files.Find(L"C:\\work\\ignoreext.txt");
  const std::optional<std::string> listBefore =
      before != nullptr ? std::optional<std::string>(before->text) : std::nullopt;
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
  EXPECT_EQ(Traced(h.platform, L"file open error!!\n"), listFailed ? 1 : 0)
      << "file open error!! exactly when the list could be neither read nor made whole";

  // A list there, the user's, is never changed; a new one holds the whole default list, or is removed
  // again, unless the system refused even that.
  const FakeFileSystem::Node* file = files.Find(L"C:\\work\\ignoreext.txt");
  if (listBefore) {
    ASSERT_NE(file, nullptr) << "the list is gone";
    EXPECT_EQ(file->text, *listBefore) << "the list is changed";
  } else if (file != nullptr && !faults.Failed(SeamCall::RemoveFile)) {
    EXPECT_EQ(file->text, kDefaultIgnoreList) << "a new list whose write failed is left behind";
  }

  if (!faults.faulted()) {
    const std::string list = userList ? std::string(kUserList) : kDefaultIgnoreList;
    EXPECT_TRUE(SequenceMatches(Sequence({FirstPass(), ReadWord(),
                                          FindInFilesAfterWalk(FindInFilesRequest(
                                              "words", kCppMasks, list + ";main.cpp;big.dat;huge.bin")),
                                          AfterAcceptedRequest(kWordStart, kWordWidth)}),
                                h.platform.editor.log()));
  }
  ExpectNothingHeld(h.platform);
}

void FindInFilesScenario(SweepRun& run, bool userList) {
  PluginHarness h;
  h.app.settings().flag(Setting::ToClipboard) = 1;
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

// The same with "Search Project" on, in a repository at C:\src whose .gitignore names "gen": no fault
// of the search for the repository, of the .gitignore's reading or of the walk stops the search or
// leaves anything held; a .gitignore that is there but cannot be read is traced.
void ProjectStep(PluginHarness& h, const SweepRun& faults) {
  DoubleClickTheWord(h);

  const bool accepted = h.Sent(host::kFindInFiles) == 1;
  if (!faults.Failed(SeamCall::SendMessageA)) {
    EXPECT_TRUE(accepted) << "problems with files never stop the search; only a failed host message does";
  }
  ExpectClipboard(h, faults, accepted);
  const int unreadable = Traced(h.platform, L"C:\\src\\.gitignore cannot be read\n");
  if (faults.Failed(SeamCall::ReadBytes)) {
    EXPECT_EQ(unreadable, 1) << "a read that failed is traced";
  }
  if (unreadable != 0) {
    EXPECT_TRUE(AnyFailed(faults, {SeamCall::OpenStream, SeamCall::ReadBytes})) << "traced as unreadable";
  }
  if (!faults.faulted()) {
    EXPECT_TRUE(
        SequenceMatches(Sequence({FirstPass(), ReadWord(),
                                  FindInFilesAfterWalk(FindInFilesRequest(
                                      "words", "C:\\src\\\\*.cpp;*.cxx;*.c;*.cc;*.h;*.hpp;*.inl;*.rc",
                                      std::string(kUserList) + ";gen;.git;.hg;.svn;main.cpp;big.dat")),
                                  AfterAcceptedRequest(kWordStart, kWordWidth)}),
                        h.platform.editor.log()));
  }
  ExpectNothingHeld(h.platform);
}

void ProjectScenario(SweepRun& run) {
  PluginHarness h;
  h.app.settings().flag(Setting::ToClipboard) = 1;
  h.app.settings().flag(Setting::SearchProject) = 1;
  h.platform.AddFile(L"C:\\work\\ignoreext.txt", kUserList);
  h.platform.AddFolder(L"C:\\src\\.git");
  h.platform.AddFile(L"C:\\src\\.gitignore", "gen/\n");
  h.platform.AddFileOfSize(L"C:\\src\\proj\\main.cpp", 100);
  h.platform.AddFileOfSize(L"C:\\src\\lib\\big.dat", 2 * kMiB);
  h.platform.AddFileOfSize(L"C:\\src\\gen\\huge.bin", 5 * kMiB);
  h.platform.editor.path = L"C:\\src\\proj\\main.cpp";
  h.platform.Press(kControlKey);
  run.Arm(h.platform);
  ProjectStep(h, run);
  run.ClearFaults(h.platform);
  ProjectStep(h, kNoFault);
}

TEST_F(FaultSweep, ControlDoubleClickFindsInFilesOverTheProject) {
  Sweep("Ctrl+double-click, find in files over the project", ProjectScenario);
}

// The setting a menu answer chose, or null for a dismissed menu.
const SettingEntry* Chosen(std::int32_t choice) {
  for (const SettingEntry& entry : kSettingsCatalogue)
    if (static_cast<std::int32_t>(entry.command) == choice) return &entry;
  return nullptr;
}

// The setting of a menu item's command id.
const char* KeyOfItem(std::uint32_t command) {
  const SettingEntry* entry = Chosen(static_cast<std::int32_t>(command));
  return entry != nullptr ? entry->key : "(no setting)";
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
  const auto debugDisplay = static_cast<std::int32_t>(SettingCommand("DebugDisplay"));
  h.platform.editor.ClearLog();
  h.platform.traces.clear();
  h.platform.choice = choice;
  const bool loads = settings.menu() == MenuHandle::None;  // until a menu is made, every event 0x400 loads
  const int windowsBefore = h.Calls(SeamCall::CreateDebugWindow);
  const bool madeBefore = h.platform.LiveDebugWindows() > 0;
  const std::size_t shownBefore = h.platform.tracks.size();

  h.Events(host::kEventStoreValue);
  const SettingFlags loaded = h.CurrentFlags();
  const std::size_t loadRows = h.platform.editor.log().size();
  const SettingEntry* chosen = Chosen(choice);
  const bool savedRow = chosen != nullptr && chosen->saved;
  const std::wstring chosenKey = chosen != nullptr ? WideKey(chosen->key) : L"";
  const std::optional<int> storedBefore = savedRow ? StoredByte(h, chosenKey.c_str()) : std::nullopt;
  h.app.OnCommand(FakePlatform::kHostWindow);
  const SettingFlags after = h.CurrentFlags();

  const bool shown = h.platform.tracks.size() == shownBefore + 1;  // the fake keeps a record of a menu shown
  if (loads) {
    bool toClipboardRead = false;
    for (std::size_t i = 0; i < loadRows; ++i) {
      const HostRow& row = h.platform.editor.log()[i];
      toClipboardRead |=
          row.message == host::kReadProfile && row.detail.find(" ToClipboard ") != std::string::npos;
    }
    EXPECT_EQ(loaded.at("ToClipboard"), toClipboardRead ? 1 : 0)
        << "a failed read leaves the flag at its default";
  }
  if (shown && !faults.Failed(SeamCall::CheckMenuItem)) {
    for (const FakeMenus::Item& item : h.platform.tracks.back().shown) {
      if (item.separator) continue;
      EXPECT_EQ(item.checked, loaded.at(KeyOfItem(item.id)) != 0) << "the check mark of item " << item.id;
    }
  }
  // Only the chosen setting may change.
  for (const SettingEntry& entry : kSettingsCatalogue) {
    if (&entry != chosen) {
      EXPECT_EQ(after.at(entry.key), loaded.at(entry.key)) << entry.key << " changed";
    }
  }
  const std::string index = chosen != nullptr ? chosen->key : "DebugDisplay";
  const int switched = chosen != nullptr && loaded.at(index) == 0 ? 1 : 0;

  if (savedRow) {
    const wchar_t* key = chosenKey.c_str();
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
    EXPECT_EQ(after.at(index), saved && readBack ? switched : loaded.at(index))
        << "the setting switches only when the switch is saved and read back";
    if (shown && after.at(index) == loaded.at(index)) {
      EXPECT_EQ(h.platform.traces.back(), L"profile write failed: " + std::wstring(key) + L"\n");
    }
    EXPECT_EQ(StoredByte(h, key), saved ? std::optional<int>(switched) : storedBefore);
  } else {
    EXPECT_EQ(h.Sent(host::kWriteProfile), 0) << "nothing but a saved setting is saved";
  }

  // DebugDisplay's check mark says whether the window shows, whatever failed.
  EXPECT_EQ(h.app.debugWindow().IsShown(), after.at("DebugDisplay") != 0);
  if (choice == debugDisplay) {
    // Switched on, it shows the window, made the first time; one that cannot be made leaves the setting
    // off. Switched off, it hides the window.
    const bool cannotBeMade = !madeBefore && faults.Failed(SeamCall::CreateDebugWindow);
    EXPECT_EQ(after.at("DebugDisplay"),
              shown ? (switched == 1 && !cannotBeMade ? 1 : 0) : loaded.at("DebugDisplay"));
    if (shown && switched == 1 && cannotBeMade) {
      EXPECT_EQ(h.platform.traces.back(), L"debug window not shown\n");
    }
  } else {
    EXPECT_EQ(h.Calls(SeamCall::CreateDebugWindow), windowsBefore) << "no window made";
  }

  if (!faults.faulted()) {
    EXPECT_TRUE(shown);
    EXPECT_EQ(h.platform.LiveMenus(), 1);
    if (chosen != nullptr) {
      EXPECT_EQ(after.at(index), switched);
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

// Every item of the menu, and the menu dismissed (0).
TEST_F(FaultSweep, EverySettingsMenuChoice) {
  std::vector<std::int32_t> choices = {0};
  for (const SettingEntry& entry : kSettingsCatalogue)
    choices.push_back(static_cast<std::int32_t>(entry.command));
  for (const std::int32_t choice : choices) {
    const std::string name = choice == 0 ? "dismissed" : Chosen(choice)->label;
    Sweep("settings menu: " + name, [choice](SweepRun& run) { SettingsScenario(run, choice); });
  }
}

// The plug-in loaded, the debug window shown from the menu and shown a trace, closed by the user (the
// trace written meanwhile goes to the debugger alone), shown again from the menu, and the plug-in
// unloaded with the window open: the window must go with the plug-in, and the next load must be able
// to show one of its own.
void DebugWindowStep(FakePlatform& platform, const SweepRun& faults) {
  const std::size_t windowsBefore = static_cast<std::size_t>(platform.Count(SeamCall::CreateDebugWindow));
  {
    PluginMain app(platform);
    app.OnEvents(FakePlatform::kHostWindow, host::kEventStoreValue, 0);
    platform.choice = static_cast<std::int32_t>(SettingCommand("DebugDisplay"));
    app.OnCommand(FakePlatform::kHostWindow);
    const bool shows = app.debugWindow().IsShown();
    EXPECT_EQ(app.settings().flag(Setting::DebugDisplay) != 0, shows)
        << "the check mark says whether the window shows";
    const FakeDebugWindow::Window* window =
        platform.Count(SeamCall::CreateDebugWindow) > static_cast<int>(windowsBefore)
            ? platform.LatestDebugWindow()
            : nullptr;
    if (shows) {
      ASSERT_NE(window, nullptr);
      const std::wstring before = window->Text();
      app.OnEvents(FakePlatform::kHostWindow, host::kEventOtherDocumentActive, 0);
      if (!faults.Failed(SeamCall::UpdateDebugRows)) {
        EXPECT_EQ(Utf8(window->Text()), Utf8(before + testing::Shown(testing::DocumentChangeLine())))
            << "the window shows the traces";
      }
      platform.CloseEveryDebugWindow();
      const std::wstring closed = window->Text();
      app.OnEvents(FakePlatform::kHostWindow, host::kEventOtherDocumentActive, 0);
      EXPECT_EQ(Utf8(window->Text()), Utf8(closed)) << "a closed window takes no trace";
      EXPECT_EQ(platform.traces.back(), testing::DocumentChangeLine()) << "the debugger still gets it";
    }
    app.OnCommand(FakePlatform::kHostWindow);
    EXPECT_EQ(app.settings().flag(Setting::DebugDisplay) != 0, app.debugWindow().IsShown());
    if (!faults.faulted()) {
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(window->shown) << "shown again after the user closed it";
      EXPECT_EQ(window->timesShown, 2);
      EXPECT_EQ(Utf8(window->title), "Wordpluck DebugWindow");
    }
  }
  EXPECT_EQ(platform.LiveDebugWindows(), 0) << "the window goes at unload";
  EXPECT_EQ(platform.LiveMenus(), 0) << "the menu goes at unload";
  ExpectNothingHeld(platform);
}

void DebugWindowScenario(SweepRun& run) {
  FakePlatform platform;
  run.Arm(platform);
  DebugWindowStep(platform, run);
  run.ClearFaults(platform);
  DebugWindowStep(platform, kNoFault);
}

TEST_F(FaultSweep, DebugWindowShownClosedShownAgainThenUnloadedOpen) {
  Sweep("debug window shown, written to, closed, shown again, then the plug-in unloaded",
        DebugWindowScenario);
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
