#include "search/WalkProgress.h"

#include "platform/VirtualKeys.h"

namespace wordpluck {

namespace {

// The system's clock moves in steps of 10 to 16 ms: a check at each of its steps. A check costs
// about 15 us (the peek), a thousandth of the time between two, and a message another thread sends
// waits for its answer no longer than one step of the clock, or one slow entry of the directory
// search.
constexpr std::uint64_t kCheckEveryMs = 10;
constexpr std::uint64_t kFirstProgressMs = 500;
constexpr std::uint64_t kProgressEveryMs = 500;
constexpr std::uint16_t kAsyncKeyDown = 0x8000;
// How long a called-off walk waits for Esc to come up, so that its key-up is taken out with its
// key-down: a quick press lasts about a tenth of a second.
constexpr std::uint64_t kEscReleaseWithinMs = 150;

const wchar_t kPrefix[] = L"Wordpluck: ";

}  // namespace

// The digits are made here, not with std::to_wstring: on Windows that formats through the toolchain's
// own wide printf, which would bring some 20 KiB of floating-point formatting into the DLL.
std::wstring GroupedCount(std::size_t count) {
  std::wstring digits;
  int inGroup = 0;
  do {
    if (inGroup == 3) {
      digits.insert(digits.begin(), L',');
      inGroup = 0;
    }
    digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + count % 10));
    count /= 10;
    ++inGroup;
  } while (count > 0);
  return digits;
}

WalkProgress::WalkProgress(MessageService& messages, KeyboardService& keyboard, ThreadService& threads,
                           const host::HostWindow& host)
    : messages_(messages),
      keyboard_(keyboard),
      threads_(threads),
      host_(host),
      editorThread_(keyboard.GetWindowThreadId(host.handle())),
      startMs_(messages.TickCount()),
      lastCheckMs_(startMs_) {}

bool WalkProgress::Continue(std::size_t filesListed) {
  filesListed_ = filesListed;
  if (calledOff_) return false;
  // GetTickCount64 reads a counter the system keeps in memory shared with every process: no call
  // into the kernel, a few nanoseconds, so it is read at every file.
  const std::uint64_t now = messages_.TickCount();
  if (now - lastCheckMs_ < kCheckEveryMs) return true;
  return Check(now);
}

bool WalkProgress::WaitForWalk(SyncHandle ready, std::size_t filesListed) {
  filesListed_ = filesListed;
  if (calledOff_) return false;
  if (ready != SyncHandle::None) threads_.WaitForObjectOrSentMessage(ready, kCheckEveryMs);
  return Check(messages_.TickCount());
}

// The walk's threads list the folders; the editor's thread only hands the files on and waits. A peek
// for sent messages alone delivers what other threads and programs sent its windows, so that they get
// their answers and Windows does not take the editor for hung; it looks at no posted message and no
// input, which stay in the queue for the editor's own loop, in their order, and so it runs no message
// hook.
bool WalkProgress::Check(std::uint64_t now) {
  lastCheckMs_ = now;
  messages_.AnswerSentMessages();
  if (EscPressedInTheEditor()) {
    calledOff_ = true;
    return false;
  }
  if (now - startMs_ >= kFirstProgressMs && (!shown_ || now - lastShownMs_ >= kProgressEveryMs)) {
    Show(std::wstring(kPrefix) + L"measuring files... " + GroupedCount(filesListed_));
    lastShownMs_ = now;
  }
  return true;
}

void WalkProgress::TakeEscapeOut() {
  if (!calledOff_) return;
  // An event nothing signals: the waits end only for a sent message or their time.
  const SyncHandle never = threads_.CreateEventW();
  const std::uint64_t calledOffAt = messages_.TickCount();
  while (never != SyncHandle::None && (keyboard_.GetAsyncKeyState(kVirtualKeyEscape) & kAsyncKeyDown) != 0 &&
         messages_.TickCount() - calledOffAt < kEscReleaseWithinMs) {
    threads_.WaitForObjectOrSentMessage(never, kCheckEveryMs);
    messages_.AnswerSentMessages();
  }
  if (never != SyncHandle::None) threads_.CloseObject(never);
  ThreadMessage first;
  while (messages_.PeekKeyMessage(first) && first.wParam == static_cast<std::uintptr_t>(kVirtualKeyEscape))
    messages_.RemoveKeyMessage();
}

// Esc is read from the keyboard as it is now (GetAsyncKeyState), not from the thread's key states
// nor from its queue. GetKeyState changes only as the thread retrieves key messages, and the walk
// retrieves none. A peek for WM_KEYDOWN gives only the first key message waiting, and while a find
// in files runs one always waits ahead of Esc: the repeats of the Ctrl (or Alt) still held from the
// double-click. The keyboard's state is the whole desktop's, so Esc counts only while the foreground
// window, the one the keyboard's input goes to, is one of the editor's thread: Esc pressed in
// another program leaves the walk alone. Bit 15 alone counts: the system says the low bit ("pressed
// since the last call") cannot be relied on, as any program's call may take it.
bool WalkProgress::EscPressedInTheEditor() {
  if ((keyboard_.GetAsyncKeyState(kVirtualKeyEscape) & kAsyncKeyDown) == 0) return false;
  if (editorThread_ == 0) return false;
  return keyboard_.GetWindowThreadId(keyboard_.GetForegroundWindow()) == editorThread_;
}

void WalkProgress::ShowEnd(End end, const std::wstring& searchedFolder) {
  switch (end) {
    case End::CalledOff:
      Show(std::wstring(kPrefix) + L"find in files called off");
      return;
    case End::Searching:
      if (!shown_ && messages_.TickCount() - startMs_ < kFirstProgressMs) return;
      Show(std::wstring(kPrefix) + GroupedCount(filesListed_) + L" files measured, searching in files" +
           (searchedFolder.empty() ? L"" : L" under " + searchedFolder));
      return;
    case End::Refused:
      if (!shown_) return;
      Show(std::wstring(kPrefix) + L"the editor did not start the find in files");
      return;
  }
}

// A status bar paints its new text only at its next WM_PAINT, and the walk dispatches none: it is
// painted at once, with whatever else of the editor's window waits to be, so the user sees it.
void WalkProgress::Show(const std::wstring& text) {
  host_.SendAddress(host::kSetStatusText, 0, text.c_str());
  messages_.PaintTopLevelNow(host_.handle());
  shown_ = true;
}

}  // namespace wordpluck
