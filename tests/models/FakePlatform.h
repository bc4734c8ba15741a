// A scriptable fake of the operating system and the host, for the unit tests. FakeSystem keeps small
// models of what the plug-in touches: the host window (an EditorModel), the key states, the thread's message
// queue, global memory and the clipboard, the debugger output, the string resources, (through
// FakeWindows, FakeMenus and FakeDebugWindow) the window tree, the menus and the debug window, and
// (through FakeCodePages) the system's ANSI code page.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "faults/FaultLayer.h"
#include "models/EditorModel.h"
#include "models/FakeCodePages.h"
#include "models/FakeDebugWindow.h"
#include "models/FakeFileSystem.h"
#include "models/FakeMenus.h"
#include "models/FakeThreads.h"
#include "models/FakeWindows.h"
#include "platform/Platform.h"

namespace wordpluck::testing {
inline namespace models {

class FakeSystem : public Platform,
                   public FakeFileSystem,
                   public FakeWindows,
                   public FakeMenus,
                   public FakeDebugWindow,
                   public FakeCodePages,
                   public FakeThreads {
 public:
  static constexpr WindowHandle kHostWindow = static_cast<WindowHandle>(0x1A2B);
  // A window of another program, which owns the clipboard until someone empties it.
  static constexpr WindowHandle kOtherProgramWindow = static_cast<WindowHandle>(0x3C4D);
  static constexpr ModuleHandle kModule = static_cast<ModuleHandle>(0x10000000);

  FakeSystem() = default;
  ~FakeSystem() override;

  // --- scripting -------------------------------------------------------------------------------
  EditorModel editor;

  // Keys: Press sets bit 15 (and, as the system does, the rest of the high byte, bit 7 included) and
  // flips the toggle bit; Release clears the high byte.
  void Press(int virtualKey);
  void Release(int virtualKey);
  void SetKeyState(int virtualKey, std::uint16_t state) { keys_[virtualKey] = state; }
  // The keyboard as GetAsyncKeyState reads it, apart from this thread's key states: a key pressed now,
  // in whichever window or program.
  void SetAsyncKeyState(int virtualKey, std::uint16_t state) { asyncKeys_[virtualKey] = state; }
  // The foreground window, and the thread each window belongs to: the host's is this thread's, the
  // other program's another thread's. A window not listed has no thread (it is gone).
  static constexpr std::uint32_t kEditorThread = 0x111;
  static constexpr std::uint32_t kOtherProgramThread = 0x222;
  WindowHandle foregroundWindow = kHostWindow;
  std::map<WindowHandle, std::uint32_t> windowThreads = {{kHostWindow, kEditorThread},
                                                         {kOtherProgramWindow, kOtherProgramThread}};

  // The thread's queue: Post a message whose dispatch runs action.
  void Post(std::function<void()> action);
  // Queues a quit message (WM_QUIT posted as a message, as another part of the program may post one),
  // without counting it as posted by the plug-in. It keeps its place among the posted messages.
  void PostQuit(int exitCode);
  // PostQuitMessage does not queue a message: the quit it requests is pending, as the system keeps it.
  // Requested again, only the exit code changes; PeekMessageW takes it once no posted message is left,
  // those posted after it included.
  std::vector<int> quitsPosted;  // exit codes the plug-in posted back
  std::size_t QueueLength() const { return queue_.size() + (quit_ ? 1 : 0); }  // a pending quit counts
  // Messages dispatched. Dispatching a quit, or a message the queue never gave, fails the test.
  int dispatched = 0;
  static constexpr std::uint32_t kPostedMessage = 0x8000;  // WM_APP: what Post queues

  // AnswerSentMessages runs whileAnsweringSent, standing for the messages other threads sent, which
  // the system delivers during the call; the clock's time of each such call is kept in order. It
  // takes nothing from the queue.
  std::function<void()> whileAnsweringSent;
  std::vector<std::uint64_t> answeredAtMs;
  // The clock's time of every PaintTopLevelNow, which must name the host's window.
  std::vector<std::uint64_t> paintedAtMs;

  // The key messages waiting in the queue (WM_KEYDOWN to WM_CHAR), apart from the posted ones: what
  // PeekKeyMessage shows and RemoveKeyMessage takes, first to last.
  std::deque<ThreadMessage> keyMessages;

  // WaitForInput answers true at once while a message waits. Otherwise whileWaiting runs, standing for
  // the time the wait lasts (it may Post what arrives meanwhile), and the answer is whether anything
  // arrived; a wait that nothing ended adds its bound to waitedMs, the fake's clock of idle time.
  std::function<void()> whileWaiting;
  std::vector<std::uint32_t> waits;  // the bound of every wait asked for, in order
  std::uint32_t waitedMs = 0;
  // Every Sleep, in order; each adds to sleptMs.
  std::vector<std::uint32_t> sleeps;
  std::uint32_t sleptMs = 0;
  // The fake's clock, as TickCount answers it: it moves only by tickStepMs at each TickCount, and by
  // every Sleep and every wait that nothing ended, so a test sets how fast the work it drives goes.
  // Atomic: a test's model of a slow disk moves it from the walk's threads.
  std::atomic<std::uint64_t> nowMs{0};
  std::uint64_t tickStepMs = 0;

  // The status bar as the editor showed it: every text 2104 wrote, with the clock's time.
  struct StatusText {
    std::uint64_t atMs;
    std::wstring text;
  };
  std::vector<StatusText> statusTexts;

  // Every GlobalAlloc request that reached the model, in order (a planned fault refuses one before).
  struct Allocation {
    std::uint32_t flags;
    std::size_t bytes;
  };
  std::vector<Allocation> allocations;

  // The clipboard's text, once the plug-in set one.
  std::optional<std::wstring> clipboardText;
  int LiveBlocks() const;      // global blocks neither freed nor handed to the clipboard
  bool clipboardOpen = false;  // not counted: a second OpenClipboard succeeds, one close closes
  // The window the clipboard was last opened for, and the one that owns it since it was last emptied:
  // at first another program's. As Windows documents, a clipboard emptied while opened for no window
  // refuses SetClipboardData; one that was not emptied takes the data beside its owner's.
  WindowHandle clipboardOpenedFor = WindowHandle::None;
  WindowHandle clipboardOwner = kOtherProgramWindow;

  std::vector<std::wstring> traces;  // every OutputDebugStringW, in order
  std::wstring TraceText() const;    // all of them joined

  // The module's string table.
  std::map<std::uint32_t, std::wstring> strings;
  int messageBoxAnswer = 7;  // IDNO
  struct MessageBoxCall {
    WindowHandle owner;
    std::wstring text;
    std::wstring caption;
    std::uint32_t type;
  };
  std::vector<MessageBoxCall> messageBoxes;

  // --- the seam --------------------------------------------------------------------------------
  std::intptr_t SendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
  bool PeekMessageW(ThreadMessage& taken) override;
  bool AnswerSentMessages() override;
  bool PeekKeyMessage(ThreadMessage& first) override;
  bool RemoveKeyMessage() override;
  // Waits for the object a millisecond of real time at most, so that a test's model of a slow disk
  // runs fast; a wait that runs out moves the fake's clock on by its whole bound.
  WaitEnd WaitForObjectOrSentMessage(SyncHandle object, std::uint32_t milliseconds) override;
  void PaintTopLevelNow(WindowHandle window) override;
  void TranslateAndDispatchMessageW(const ThreadMessage& taken) override;
  bool WaitForInput(std::uint32_t milliseconds) override;
  void PostQuitMessage(int exitCode) override;
  std::uint64_t TickCount() override;

  std::uint16_t GetKeyState(int virtualKey) override;
  std::uint16_t GetAsyncKeyState(int virtualKey) override;
  WindowHandle GetForegroundWindow() override;
  std::uint32_t GetWindowThreadId(WindowHandle window) override;

  MemoryHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes) override;
  void* GlobalLock(MemoryHandle block) override;
  void GlobalUnlock(MemoryHandle block) override;
  void GlobalFree(MemoryHandle block) override;
  bool OpenClipboard(WindowHandle owner) override;
  bool EmptyClipboard() override;
  bool SetClipboardData(std::uint32_t format, MemoryHandle block) override;
  void CloseClipboard() override;
  void Sleep(std::uint32_t milliseconds) override;

  void OutputDebugStringW(const wchar_t* text) override;

  ModuleHandle ModuleInstance() override;
  int LoadStringW(ModuleHandle module, std::uint32_t id, wchar_t* buffer, int size) override;
  int MessageBoxW(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                  std::uint32_t type) override;

 private:
  struct QueuedMessage {
    std::function<void()> action;  // empty for a quit message
    int exitCode;
  };
  struct Block {
    std::vector<unsigned char> bytes;
    int locks = 0;
    bool freed = false;
    bool owned_by_clipboard = false;
  };

  std::map<int, std::uint16_t> keys_;
  std::map<int, std::uint16_t> asyncKeys_;
  std::deque<QueuedMessage> queue_;  // posted messages
  std::optional<int> quit_;          // the exit code of the quit PostQuitMessage left pending
  // Messages taken from the queue and not dispatched yet, by the lParam PeekMessageW gave them.
  std::map<std::intptr_t, std::function<void()>> taken_;
  std::intptr_t nextTaken_ = 1;
  std::map<std::uintptr_t, Block> blocks_;
  std::uintptr_t nextBlock_ = 0x100;
};

// The fake as the unit tests use it: FakeSystem's models under the fault layer, whose recorder it is.
// Every call the plug-in makes through it is logged (calls, Count) and any faultable one can be made
// to fail (Fail, FailNth), while the test scripts and reads the models directly.
class FakePlatform : public SeamRecorder, public Faulted<FakeSystem> {
 public:
  FakePlatform() : Faulted<FakeSystem>(static_cast<SeamRecorder&>(*this)) {}
  // The threads the plug-in started end before the layers and the models they call go.
  ~FakePlatform() override { JoinThreads(); }
};

}  // namespace models
}  // namespace wordpluck::testing
