// The mock editor: a real window, of a class of its own, that the real DLL sends its host messages
// to. Its window procedure answers the host's message range through an EditorModel and records every
// such message, in order and with what lParam carried in, in the model's log; the model's scripted
// actions (At) therefore run inside the window procedure, on the thread the plug-in runs on. Messages
// a test posts to itself (WM_APP to 0xBFFF) are recorded too, so the log shows where the plug-in's
// message pump dispatched them; any other message can be watched on request. Everything else goes to
// DefWindowProcW.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dllkit/PluginLibrary.h"
#include "models/EditorModel.h"
#include "models/HostLog.h"

namespace wordpluck::dllkit {

// The host's message range: answered by the model.
constexpr UINT kFirstHostMessage = 2050;
constexpr UINT kLastHostMessage = 2140;

class MockEditor {
 public:
  // A hidden top-level window, or a hidden child of parent (a frame whose window tree the plug-in may
  // walk). A popup menu the plug-in shows with this window as its owner reports to it (WM_ENTERIDLE).
  explicit MockEditor(HWND parent = nullptr);
  ~MockEditor();
  MockEditor(const MockEditor&) = delete;
  MockEditor& operator=(const MockEditor&) = delete;

  HWND hwnd() const { return window_; }
  HWND parent() const { return GetParent(window_); }

  // Records message as well (running its At actions), then lets DefWindowProcW answer it.
  void Watch(UINT message) { watched_.insert(message); }

  const std::vector<testing::HostRow>& log() const { return model.log(); }
  // The host messages the window has received since it was made, whichever model answered them: each
  // counts on arrival, before its actions run. A count, not a walk of the log, for a timed run to read.
  long hostMessages() const { return hostMessages_; }

  // The document, its selection and the answers; replace it whole to start afresh.
  testing::EditorModel model;
  // When set, runs in the window procedure as each host message arrives, before the model answers it:
  // a test's guard that must see every pass of the plug-in, whichever message it is at.
  std::function<void()> beforeHostMessage;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  std::set<UINT> watched_;
  long hostMessages_ = 0;
};

// A plain hidden top-level window, of a class of its own, to stand as the editor's frame.
class FrameWindow {
 public:
  FrameWindow();
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  HWND hwnd() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// Removes every message waiting in this thread's queue, a quit request included, dispatching none
// but the WM_PAINT of a shown window, which stays in the queue until the window has painted.
void DiscardQueuedMessages();

// A double-click on the editor's selection as the plug-in sees it: the left button goes down, the
// selection change goes to onEvents, and the button comes up at the second selection-state query, so
// that the plug-in's drag loop ends after its second pass. The document and the selection, and any
// other key held, are the test's.
void DoubleClickIn(MockEditor& editor, PluginLibrary::OnEventsFn onEvents);

// The clipboard as another program uses it, opened with no owner window (Wine takes data so; Windows
// takes none after emptying it). Put answers false when the clipboard could not be opened or did not
// take the text; the text is nullopt when there is none.
bool PutClipboardText(const std::wstring& text);
std::optional<std::wstring> ClipboardText();

}  // namespace wordpluck::dllkit
