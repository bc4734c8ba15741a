// Fault sweeps over the Win32 adapter, on the system itself: the clipboard copy, the ignore list made
// anew and the debug window, each with every faultable call failing in turn under the fault layer,
// once and for good from there on. Each run must leave nothing held as the system sees it (no global
// block, the clipboard closed, no stream on the list, no debug window), show nothing as done that a
// failed step left undone, and let the next gesture, with the faults cleared, go as a clean one.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "dllkit/DebugWindowProbe.h"
#include "expected/DefaultIgnoreList.h"
#include "expected/TraceLines.h"
#include "faults/FaultLayer.h"
#include "faults/FaultSweep.h"
#include "host/HostMessages.h"
#include "host/HostWindow.h"
#include "models/HostLog.h"
#include "platform/win32/Win32Platform.h"
#include "plugin/PluginMain.h"
#include "search/ClipboardCopy.h"
#include "search/IgnoreList.h"
#include "support/Tstrlibc.h"
#include "winshared/TempFolder.h"
#include "winshared/TestWindow.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::testing {
namespace {

const SweepRun kNoFault(0, 1);  // the faults of a run's second part, the next gesture: none

bool AnyFailed(const SweepRun& faults, std::initializer_list<SeamCall> calls) {
  for (SeamCall call : calls)
    if (faults.Failed(call)) return true;
  return false;
}

// Sweeps the scenario with one call failing a run, then with every call failing from the nth on.
void Sweep(const std::string& name, const std::function<void(SweepRun&)>& scenario) {
  for (const int times : {1, kPersistent}) SweepFaults(name + " (Win32)", scenario, times);
}

WindowHandle ToHandle(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// The Win32 adapter with its global blocks counted: the system cannot list the blocks a process still
// holds, so this counts those it made that were neither freed nor taken by the clipboard.
class BlockCount : public ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;

  int live() const { return live_; }

  MemoryHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes) override {
    const MemoryHandle block = ForwardingPlatform::GlobalAlloc(flags, bytes);
    if (block != MemoryHandle::None) ++live_;
    return block;
  }
  void GlobalFree(MemoryHandle block) override {
    --live_;
    ForwardingPlatform::GlobalFree(block);
  }
  bool SetClipboardData(std::uint32_t format, MemoryHandle block) override {
    const bool taken = ForwardingPlatform::SetClipboardData(format, block);
    if (taken) --live_;
    return taken;
  }

 private:
  int live_ = 0;
};

// A message-only window of this thread, destroyed when it goes.
WindowSpec MessageWindow() {
  WindowSpec wanted = WindowSpec::OfSystemClass(L"STATIC");
  wanted.style = 0;
  wanted.width = 0;
  wanted.height = 0;
  wanted.parent = HWND_MESSAGE;
  return wanted;
}

// --- the clipboard copy --------------------------------------------------------------------------

// Another program's window puts text on the clipboard, as the user copied it there.
void PutOnClipboard(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(owner)) << "OpenClipboard failed: " << GetLastError();
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (void* data = ::GlobalLock(block)) {
    std::memcpy(data, text.c_str(), bytes);
    ::GlobalUnlock(block);
  }
  if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr) ::GlobalFree(block);
  CloseClipboard();
}

std::optional<std::wstring> ClipboardText() {
  if (!OpenClipboard(nullptr)) {
    ADD_FAILURE() << "OpenClipboard failed: " << GetLastError();
    return std::nullopt;
  }
  std::optional<std::wstring> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = std::wstring(chars);
      ::GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// "words" copied from the editor's window while another program's text is on the clipboard. The open
// is tried six times before the copy counts as failed.
void CopyStep(PluginMain& app, Platform& platform, const BlockCount& blocks, HWND host, HWND other,
              const SweepRun& faults) {
  PutOnClipboard(other, L"before");
  CopyToClipboard(app.searchContext(), host::HostWindow(platform, ToHandle(host)), L"words");

  constexpr int kOpenTries = 6;
  const bool copied = !AnyFailed(faults, {SeamCall::GlobalAlloc, SeamCall::GlobalLock,
                                          SeamCall::EmptyClipboard, SeamCall::SetClipboardData}) &&
                      faults.FailedCount(SeamCall::OpenClipboard) < kOpenTries;
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr) << "clipboard left open";
  EXPECT_EQ(blocks.live(), 0) << "global memory leaked";
  const std::optional<std::wstring> text = ClipboardText();
  EXPECT_EQ(text == L"words", copied) << "the word is on the clipboard exactly when copied";
  if (copied) {
    EXPECT_EQ(GetClipboardOwner(), host) << "the editor's window owns the clipboard it emptied";
  } else if (!faults.Failed(SeamCall::SetClipboardData)) {
    EXPECT_EQ(text, L"before") << "a copy not made leaves the clipboard as it was";
    EXPECT_EQ(GetClipboardOwner(), other) << "the clipboard changed hands";
  }
}

void CopyScenario(SweepRun& run) {
  win32::Win32Platform win32;
  BlockCount blocks(win32);
  FaultLayer layer(blocks);
  PluginMain app(layer);
  app.settings().flag(Setting::ToClipboard) = 1;
  const TestWindow host{MessageWindow()};
  const TestWindow other{MessageWindow()};
  EXPECT_NE(host.get(), nullptr) << "CreateWindowEx: " << host.error();
  EXPECT_NE(other.get(), nullptr) << "CreateWindowEx: " << other.error();
  run.Arm(layer);
  CopyStep(app, layer, blocks, host.get(), other.get(), run);
  run.ClearFaults(layer);
  CopyStep(app, layer, blocks, host.get(), other.get(), kNoFault);
}

TEST(FaultSweepWin32, ClipboardCopy) { Sweep("clipboard copy", CopyScenario); }

// --- the ignore list made anew -------------------------------------------------------------------

// No stream holds the file: it opens without sharing (a missing file counts as free).
bool NobodyHolds(const std::wstring& path) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_SHARING_VIOLATION;
  CloseHandle(file);
  return true;
}

// The search reads the list in the current directory, making it with the default list when it is
// missing. Whatever failed, the search gets the default list; the answer is -1 exactly when the list
// could be neither read nor made whole; a list there is never changed, and a new one holds the whole
// default list or is removed again, unless the system refused even that.
void IgnoreListStep(Platform& platform, const TempFolder& folder, const SweepRun& faults) {
  const std::wstring path = folder / L"ignoreext.txt";
  const std::optional<std::string> before = ReadFileBytes(path);
  const Tstrlibc strlib(platform);
  wchar_t buffer[kIgnoreLineLength + 1] = {};
  const int answer = ReadIgnoreList(platform, strlib, buffer);

  EXPECT_EQ(Utf8(buffer), kDefaultIgnoreList);
  const bool failed =
      before ? AnyFailed(faults, {SeamCall::FileExists, SeamCall::OpenStream})
             : AnyFailed(faults, {SeamCall::CreateNewStream, SeamCall::WriteText, SeamCall::CloseStream});
  EXPECT_EQ(answer, failed ? -1 : 0);
  EXPECT_TRUE(NobodyHolds(path)) << "a stream on the list left open";
  const std::optional<std::string> after = ReadFileBytes(path);
  if (before) {
    EXPECT_EQ(after, before) << "the list is changed";
  } else if (after && !faults.Failed(SeamCall::RemoveFile)) {
    EXPECT_EQ(*after, kDefaultIgnoreList) << "a new list whose write failed is left behind";
  }
  if (!faults.faulted()) {
    EXPECT_TRUE(after.has_value()) << "the list is there after a clean search";
  }
}

void IgnoreListScenario(SweepRun& run) {
  const TempFolder folder;
  ASSERT_TRUE(folder.made());
  const CurrentDirectoryIn inFolder(folder.path());
  ASSERT_TRUE(inFolder.switched());
  win32::Win32Platform win32;
  FaultLayer layer(win32);
  run.Arm(layer);
  IgnoreListStep(layer, folder, run);
  run.ClearFaults(layer);
  IgnoreListStep(layer, folder, kNoFault);
}

TEST(FaultSweepWin32, IgnoreListMadeAnew) { Sweep("ignoreext.txt made anew", IgnoreListScenario); }

// --- the debug window ----------------------------------------------------------------------------

// A top-level window of the test standing for the editor's: it owns the settings menu, answers every
// host message 0, as an editor whose profile holds nothing does, and chooses DebugDisplay in the next
// menu shown when asked to (a menu without it is dismissed).
class EditorWindow {
 public:
  EditorWindow() { EXPECT_NE(window_.get(), nullptr) << "CreateWindowEx: " << window_.error(); }
  ~EditorWindow() {
    window_.Destroy();
    Drain();
  }
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  WindowHandle handle() const { return ToHandle(window_.get()); }
  void ChooseDebugDisplayInTheNextMenu() { choosing_ = true; }
  // Dispatches what the thread's queue holds (the WM_NULL the menu leaves, say).
  static void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

 private:
  static constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU

  // While TrackPopupMenuEx waits, the owner hears that the menu is idle, with the menu's window.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && choosing_) {
      choosing_ = false;
      Choose(reinterpret_cast<HWND>(lParam));
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static void Choose(HWND menuWindow) {
    const HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, kGetMenu, 0, 0));
    int nth = 0;
    int debugDisplay = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      const auto position = static_cast<UINT>(i);
      if ((GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) != 0) continue;
      ++nth;
      char text[64] = {};
      GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
      if (std::strcmp(text, "DebugDisplay") == 0) debugDisplay = nth;
    }
    if (debugDisplay == 0) {
      PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
      return;
    }
    for (int i = 0; i < debugDisplay; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
  }

  static WindowSpec Wanted() {
    WindowSpec wanted(L"WordpluckSweepEditor", &Procedure);
    wanted.text = L"editor";
    return wanted;
  }

  static inline bool choosing_ = false;
  TestWindow window_{Wanted()};
};

// The plug-in loaded, the debug window shown from the menu and shown a trace, closed by the user (the
// trace written meanwhile goes to the debugger alone), shown again from the menu, and the plug-in
// unloaded with the window open: the window and the menu must go with the plug-in, so that the next
// load can show a window of its own.
void DebugWindowStep(Platform& platform, EditorWindow& editor, const SweepRun& faults) {
  const TraceCapture debugger;
  HMENU menu = nullptr;
  {
    PluginMain app(platform);
    app.OnEvents(editor.handle(), host::kEventStoreValue, 0);
    editor.ChooseDebugDisplayInTheNextMenu();
    app.OnCommand(editor.handle());
    menu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(app.settings().menu()));
    const bool shows = app.debugWindow().IsShown();
    EXPECT_EQ(app.settings().flag(Setting::DebugDisplay) != 0, shows)
        << "the check mark says whether the window shows";
    const HWND frame = dllkit::FindDebugWindow();
    if (shows) {
      ASSERT_NE(frame, nullptr);
      const std::wstring before = dllkit::DebugWindowText(frame);
      app.OnEvents(editor.handle(), host::kEventOtherDocumentActive, 0);
      if (!faults.Failed(SeamCall::UpdateDebugRows)) {
        EXPECT_EQ(Utf8(dllkit::DebugWindowText(frame)),
                  Utf8(before + testing::Shown(testing::DocumentChangeLine())))
            << "the window shows the traces";
      }
      dllkit::CloseAsTheUserDoes(frame, WM_CLOSE, 0);
      EXPECT_TRUE(IsWindow(frame)) << "closing only hides the window";
      const std::wstring closed = dllkit::DebugWindowText(frame);
      app.OnEvents(editor.handle(), host::kEventOtherDocumentActive, 0);
      EXPECT_EQ(Utf8(dllkit::DebugWindowText(frame)), Utf8(closed)) << "a closed window takes no trace";
      ASSERT_FALSE(debugger.lines().empty());
      EXPECT_EQ(debugger.lines().back(), testing::DocumentChangeLine()) << "the debugger still gets it";
    }
    editor.ChooseDebugDisplayInTheNextMenu();
    app.OnCommand(editor.handle());
    EXPECT_EQ(app.settings().flag(Setting::DebugDisplay) != 0, app.debugWindow().IsShown());
    if (!faults.faulted()) {
      const HWND again = dllkit::FindDebugWindow();
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(again, frame) << "the same window, shown again";
      EXPECT_TRUE(IsWindowVisible(again)) << "shown again after the user closed it";
      EXPECT_EQ(Utf8(dllkit::WindowText(again)), "Wordpluck DebugWindow");
    }
  }
  EditorWindow::Drain();
  EXPECT_EQ(dllkit::FindDebugWindow(), nullptr) << "the window goes at unload";
  if (menu != nullptr) {
    EXPECT_FALSE(IsMenu(menu)) << "the menu goes at unload";
  }
}

void DebugWindowScenario(SweepRun& run) {
  EditorWindow editor;
  win32::Win32Platform win32;
  FaultLayer layer(win32);
  run.Arm(layer);
  DebugWindowStep(layer, editor, run);
  run.ClearFaults(layer);
  DebugWindowStep(layer, editor, kNoFault);
}

TEST(FaultSweepWin32, DebugWindowShownClosedShownAgainThenUnloadedOpen) {
  Sweep("debug window shown, written to, closed, shown again, then the plug-in unloaded",
        DebugWindowScenario);
}

}  // namespace
}  // namespace wordpluck::testing
