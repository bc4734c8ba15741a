#include "search/DoubleClickTracker.h"

#include <cwchar>
#include <optional>

#include "platform/VirtualKeys.h"
#include "search/FindInDocument.h"
#include "search/FindInFiles.h"
#include "search/Gesture.h"
#include "search/MessagePump.h"
#include "search/Selection.h"
#include "support/TraceLines.h"

namespace wordpluck {

namespace {
constexpr std::intptr_t kFewestLines = 1;  // a document of one line or more has a word to follow
constexpr std::int32_t kMinWidth = 2;
// How long a held button waits for input between passes when nothing else is to be done. Any input
// or message ends the wait at once, so the release is decided as soon as it arrives; the limit only
// bounds the passes of a button held still, each of which costs three host messages.
constexpr std::uint32_t kIdleWaitMs = 50;
}  // namespace

DoubleClickTracker::DoubleClickTracker(const SearchContext& context, const host::HostWindow& host,
                                       wchar_t* word)
    : context_(context), host_(host), word_(word) {}

void DoubleClickTracker::Run() {
  if (host_.Send(host::kGetLineCount, host::LineCountParam(host::kCurrentDocument)) < kFewestLines) return;
  entryButton_ = context_.keyboard.GetKeyState(kVirtualKeyLeftButton);
  ReadSelectionPoints(host_, points_);
  entryModifier_ = context_.keyboard.GetKeyState(FindInFilesKey(context_.options));
  lastWidth_ = SelectionWidth(points_);
  widthChanged_ = false;
  if (Follow()) Decide();
}

// Passes while the button is held; true when the button was released on a selection still worth
// deciding on.
bool DoubleClickTracker::Follow() {
  if (!QuerySelectionState()) return false;
  for (;;) {
    if ((state_ & host::selection::kTypeMask) != host::selection::kCharacters) return false;
    if (!ReadWidth()) return false;
    if (const std::optional<int> quit = PumpPendingMessages(context_.messages)) {
      // The editor is closing: nothing more is followed or searched, and its own loop gets the quit
      // the pump posted again. Returning at once is also what keeps the pending quit, which ends
      // every wait for input, from being met pass after pass.
      context_.trace.Print(trace::kQuitLeft, *quit);
      return false;
    }
    if ((context_.keyboard.GetKeyState(kVirtualKeyLeftButton) & kButtonDown) == 0) return true;
    // The queue is empty, and only input or a message can change the selection or let go of the
    // button: sleep until one arrives, or briefly.
    context_.messages.WaitForInput(kIdleWaitMs);
    context_.trace.Print(trace::kLineBreak);
    if (!QuerySelectionState()) return false;
  }
}

// Asks the host for the selection type; false when the keyboard made the selection and nothing else
// is said of it.
bool DoubleClickTracker::QuerySelectionState() {
  state_ = static_cast<std::uint32_t>(host_.Send(host::kGetSelectionType));
  context_.trace.Print(trace::kSelectionType, state_);
  if ((state_ & 0xFFF0) != host::selection::kByKeyboard) return true;
  context_.trace.Print(trace::kKeyboardChanged);
  return false;
}

// Reads the points again; false when the selection is not one line of 2 to 1024 characters.
bool DoubleClickTracker::ReadWidth() {
  ReadSelectionPoints(host_, points_);
  const std::int32_t dx = SelectionWidth(points_);
  const std::int32_t dy = SelectionHeight(points_);
  context_.trace.Print(trace::kSelectionSize, dx, dy);
  if (!FitsInt32(points_) || dy > 0 || dx > host::kWordLength || dx < kMinWidth) {
    context_.trace.Print(trace::kNotAWord, dx, dy);
    return false;
  }
  if (dx != lastWidth_) widthChanged_ = true;
  lastWidth_ = dx;
  return true;
}

void DoubleClickTracker::Decide() {
  if ((entryButton_ & kButtonDown) == 0) {
    // Made without the mouse: remember a placeholder so the next double-click counts as new.
    std::wcscpy(context_.state.LastWord, L"dummy");
    return;
  }
  const std::uint16_t modifier = context_.keyboard.GetKeyState(FindInFilesKey(context_.options));
  if (modifier != entryModifier_ || widthChanged_) {
    context_.trace.Print(trace::kSelectionMoved);
    return;
  }
  // The host is offered the whole buffer and answers the size the text needs with its terminator,
  // pointer-sized and unsigned: a text that needs more than the buffer was not read whole.
  constexpr std::uintptr_t kWordBufferSize = host::kWordLength + 1;
  const auto answer =
      static_cast<std::uintptr_t>(host_.SendAddress(host::kGetSelectedText, kWordBufferSize, word_));
  word_[host::kWordLength] = L'\0';  // a host that filled the whole buffer cannot make the read run past it
  if (answer > kWordBufferSize) return;
  if (context_.strlib.TrimControlChars(word_) < 1) return;

  const Gesture gesture =
      DecideGesture(context_.keyboard, context_.options, GestureStart::DoubleClick(modifier));
  if (gesture == Gesture::FindInFiles) {
    FindInFiles(context_, host_, word_, points_);
  } else {
    FindInDocument(context_, host_, word_, points_, gesture);
  }
}

}  // namespace wordpluck
