// Fault sweeps of three whole gestures: every faultable seam call of each fails in turn, once and for
// good from there on, and each run must end with nothing leaked, nothing crashed, and nothing shown
// as done that a failed step left undone.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "common/HostLog.h"
#include "common/PluginHarness.h"
#include "fake/FaultSweep.h"
#include "platform/VirtualKeys.h"

namespace wordpluck::testing {
namespace {

constexpr std::uint64_t kMiB = 1048576;
const std::wstring kDefaultList =
    L"*.exe;*.dll;*.obj;*.o;*.pch;*.ipch;*.bin;*.ncb;*.bak;*.old;*.xls;*.ppt;*.doc;*.jpg;*.png;*.gif;*.bmp;"
    L"*.ico;*.lzh;*.zip";
constexpr int kModes[] = {1, kPersistent};

bool AnyFailed(const SweepRun& run, std::initializer_list<SeamCall> calls) {
  for (SeamCall call : calls)
    if (run.Failed(call)) return true;
  return false;
}

int Printed(const FakePlatform& platform, const std::string& line) {
  int n = 0;
  for (const auto& printed : platform.standardOutput) n += printed == line ? 1 : 0;
  return n;
}

// Ctrl+double-click on "words" in C:\src\proj\main.cpp, with "Ignore LargeFile" on (the default) and
// the clipboard copy on: a walk of a small tree with large files, no ignore file yet in the current
// directory, the request accepted.
void FindInFilesScenario(SweepRun& run) {
  PluginHarness h;
  h.app.settings().ToClipboard = 1;
  h.platform.clipboardText = L"before";
  std::wcscpy(h.app.searchState().LastWord, L"old");
  h.platform.AddFolder(L"C:\\work");
  h.platform.AddFileOfSize(L"C:\\src\\proj\\main.cpp", 100);
  h.platform.AddFileOfSize(L"C:\\src\\proj\\big.dat", 2 * kMiB);
  h.platform.AddFileOfSize(L"C:\\src\\proj\\sub\\small.txt", 10);
  h.platform.AddFileOfSize(L"C:\\src\\proj\\sub\\deeper\\huge.bin", 5 * kMiB);
  h.platform.editor.path = L"C:\\src\\proj\\main.cpp";
  h.platform.Press(kControlKey);
  run.Arm(h.platform);

  h.DoubleClick();

  const bool accepted = h.Sent(host::kFindInFiles) == 1;  // the host answers 1 to every request it gets
  EXPECT_EQ(h.LastWord(), L"old") << "a find in files never takes the last word";
  // Problems with files never stop the search; only a host message that fails does.
  if (!run.Failed(SeamCall::SendMessageA)) {
    EXPECT_TRUE(accepted);
  }
  if (!accepted) {
    EXPECT_EQ(h.Sent(host::kSetCaret), 0) << "the selection is put back only after an accepted request";
  }

  // The word reaches the clipboard only when every step of the copy went through.
  const bool copyFailed =
      AnyFailed(run, {SeamCall::GlobalAlloc, SeamCall::GlobalLock, SeamCall::OpenClipboard,
                      SeamCall::EmptyClipboard, SeamCall::SetClipboardData});
  EXPECT_EQ(h.platform.clipboardText == L"words", accepted && !copyFailed);
  if (h.platform.clipboardText != L"words" && !run.Failed(SeamCall::SetClipboardData)) {
    EXPECT_EQ(h.platform.clipboardText, L"before") << "a copy that failed leaves the clipboard as it was";
  }

  // Sizes come from the listing, so no file is opened to measure it; an ignore file that could be
  // neither read nor made is said to be so, and nothing else is.
  EXPECT_EQ(Printed(h.platform, "CreateFile failed\n"), 0);
  EXPECT_EQ(Printed(h.platform, "file open error!!\n"),
            run.FailedCount(SeamCall::OpenStream) + run.FailedCount(SeamCall::CreateNewStream));

  // An ignore file made holds the whole default list, or nothing when writing it failed.
  if (const FakeFileSystem::Node* made =
          static_cast<FakeFileSystem&>(h.platform).Find(L"C:\\work\\ignoreext.txt")) {
    EXPECT_EQ(Utf8(made->text), run.Failed(SeamCall::WriteText) ? "" : Utf8(kDefaultList));
  }

  if (!run.faulted()) {
    const std::string request = h.DetailOf(host::kFindInFiles);
    EXPECT_EQ(request.substr(request.rfind("||") + 2), Utf8(kDefaultList) + ";main.cpp;big.dat;huge.bin");
    EXPECT_EQ(h.platform.clipboardText, L"words");
  }
}

TEST(FaultSweep, ControlDoubleClickFindInFilesWithLargeFilesLeftOut) {
  for (const int times : kModes) SweepFaults("Ctrl+double-click find in files", FindInFilesScenario, times);
}

// The first event 0x400 (the menu built, the settings loaded from a profile that holds ToClipboard
// on), then the command without F3: the menu shown at the cursor and a setting chosen in it.
void SettingsChoiceScenario(SweepRun& run, std::int32_t choice) {
  PluginHarness h;
  h.platform.editor.profile[{L"Wordpluck", L"ToClipboard"}] = {4, {1}};
  h.platform.choice = choice;
  run.Arm(h.platform);

  h.Events(host::kEventStoreValue);
  h.app.OnCommand(FakePlatform::kHostWindow);

  const bool shown = h.platform.tracks.size() == 1;  // the fake keeps a record of a menu it showed
  bool toClipboardRead = false;
  for (const HostRow& row : h.platform.editor.log())
    toClipboardRead |=
        row.message == host::kReadProfile && row.detail.find(" ToClipboard ") != std::string::npos;
  EXPECT_EQ(h.app.settings().ToClipboard, toClipboardRead ? 1 : 0)
      << "a failed read leaves the flag at its default";
  if (shown) {
    // The check mark the menu showed is the flag's unless setting it failed.
    for (const FakeMenus::Item& item : h.platform.tracks[0].shown) {
      if (item.id == 1 && !run.Failed(SeamCall::CheckMenuItem)) {
        EXPECT_EQ(item.checked, h.app.settings().ToClipboard != 0);
      }
    }
  }
  if (choice == 2) {
    EXPECT_EQ(h.app.settings().CtrlorAlt, shown ? 0 : 1) << "only a choice made in a shown menu switches";
    const bool stored = h.platform.editor.profile.count({L"Wordpluck", L"CtrlorAlt"}) == 1;
    EXPECT_EQ(stored, h.Sent(host::kWriteProfile) == 1)
        << "the profile holds the switch only when the write reached the host";
    if (!shown) {
      EXPECT_FALSE(stored);
    }
    if (shown && !run.Failed(SeamCall::SendMessageA)) {
      EXPECT_TRUE(stored);
    }
  } else {
    // The console is open exactly when the system gave the process one, its three standard handles
    // and the three streams led to it. One granted but not usable is given back at once, and the
    // setting, so the menu's check mark, goes off with it; one refused leaves the setting on.
    const bool unusable = run.Failed(SeamCall::GetStdHandle) || run.Failed(SeamCall::ReopenStandardStream);
    const bool open = shown && !run.Failed(SeamCall::AllocConsole) && !unusable;
    EXPECT_EQ(h.app.console()->IsOpen(), open);
    EXPECT_EQ(h.app.settings().DebugDisplay,
              shown && !(unusable && !run.Failed(SeamCall::AllocConsole)) ? 1 : 0);
    EXPECT_EQ(h.platform.allocated, open) << "a console that is not open is not kept";
  }
  if (!run.faulted()) {
    EXPECT_TRUE(shown);
    EXPECT_EQ(h.platform.LiveMenus(), 1);
  }
}

TEST(FaultSweep, SettingsMenuChoice) {
  const struct {
    const char* name;
    std::int32_t choice;
    std::vector<KnownFinding> known;
  } rows[] = {
      {"Ctrl or Alt, saved to the profile", 2, {}},
      {"DebugDisplay, the console opened", 6, {}},
  };
  for (const auto& row : rows) {
    for (const int times : kModes) {
      const std::int32_t choice = row.choice;
      SweepFaults(
          std::string("settings menu: ") + row.name,
          [choice](SweepRun& run) { SettingsChoiceScenario(run, choice); }, times, row.known);
    }
  }
}

// The F3 command over a frame whose find toolbar holds "needle", with a last word: after one command
// that found the toolbar, a second one probes again.
void F3CommandScenario(SweepRun& run) {
  PluginHarness h;
  const WindowHandle frame = h.platform.AddWindow(WindowHandle::None, L"Frame", L"frame").handle;
  h.platform.AddWindowAs(FakePlatform::kHostWindow, frame, L"EditorClient");
  const WindowHandle rebar = h.platform.AddWindow(frame, L"ReBarWindow32").handle;
  FakeWindows::Window& band = h.platform.AddWindow(rebar, L"Band");
  band.rect = {140, 0, 540, 30};
  FakeWindows::Window& bar = h.platform.AddWindow(band.handle, L"ToolbarWindow32");
  bar.rect = {100, 0, 300, 30};
  const WindowHandle comboBox = h.platform.AddWindow(bar.handle, L"ComboBox", L"needle").handle;
  std::wcscpy(h.app.searchState().LastWord, L"words");
  h.platform.Press(kVirtualKeyF3);
  h.app.OnCommand(FakePlatform::kHostWindow);
  ASSERT_EQ(h.app.findBarProbe().comboBox, comboBox);
  h.platform.editor.ClearLog();
  h.platform.traces.clear();
  run.Arm(h.platform);

  h.app.OnCommand(FakePlatform::kHostWindow);

  // One host command, whatever the walk found, chosen by what this command found: nothing that an
  // earlier command found stays in the record.
  const FindBarProbe& probe = h.app.findBarProbe();
  const std::wstring text = probe.comboText;
  EXPECT_TRUE(probe.comboBox == comboBox || probe.comboBox == WindowHandle::None);
  if (probe.comboBox == WindowHandle::None) {
    EXPECT_EQ(text, L"");
  }
  EXPECT_TRUE(text == L"needle" || text == L"");
  EXPECT_EQ(h.Sent(host::kRunCommand), run.Failed(SeamCall::SendMessageA) ? 0 : 1);
  if (h.Sent(host::kRunCommand) == 1) {
    EXPECT_EQ(h.platform.editor.log().back().wParam,
              text.empty() ? host::kCommandFindWord : host::kCommandFindToolbarWord);
  }
  EXPECT_EQ(h.platform.traces.back(), L"N:5," + std::to_wstring(text.size()) + L"\n");
  if (!run.faulted()) {
    EXPECT_EQ(text, L"needle");
  }
}

TEST(FaultSweep, F3CommandProbesTheFindToolbar) {
  for (const int times : kModes) SweepFaults("F3 command", F3CommandScenario, times);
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

TEST(SweepFaults, ScenarioThatNeverArmsFails) {
  EXPECT_NONFATAL_FAILURE(SweepFaults("unarmed", [](SweepRun&) {}), "never armed");
}

}  // namespace
}  // namespace wordpluck::testing
