// What the editor's thread does while a find in files walks the document's folder tree on threads of
// its own, paced by the system's clock: it answers the messages other threads and programs send the
// editor's windows, lets Esc call the walk off, and, once the walk has taken half a second, shows on
// the editor's status bar how far it has come and then how it ended, painted as it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/HostWindow.h"
#include "platform/Platform.h"
#include "search/FileScan.h"

namespace wordpluck {

class WalkProgress final {
 public:
  // How the walk ended, as the status bar says it.
  enum class End {
    Searching,  // the walk is done and the editor is asked for the find in files
    Refused,    // the editor did not take the request
    CalledOff,  // Esc ended the walk: no find in files
  };

  // The walk starts now, for the editor's window host.
  WalkProgress(MessageService& messages, KeyboardService& keyboard, ThreadService& threads,
               const host::HostWindow& host);

  // At every file the walk hands on. Reads the clock, which costs nothing; every 10 ms or more it
  // checks: it answers what other threads sent and reads Esc; from half a second on it writes the
  // number of files listed on the status bar every half second. False, and from then on always, once
  // Esc has called the walk off.
  bool Continue(std::size_t filesListed);
  // While the walk's next file is not listed yet: waits for ready, the walk's signal, for no longer
  // than one check's time, and ends early for a message sent to the editor's windows; then checks.
  // False once Esc has called the walk off.
  bool WaitForWalk(SyncHandle ready, std::size_t filesListed);
  // After Esc called the walk off: waits, answering what is sent, until Esc is up again (for a tenth
  // of a second and a half at most), then takes Esc's key messages that wait at the head of the key
  // messages out of the queue, so that the editor, which has an Escape command of its own, does not
  // act on the key too. Every other message stays, in its order. Nothing when Esc did not call it off.
  void TakeEscapeOut();

  // Says on the status bar how the walk ended, and, when it is not the document's own, under which
  // folder the editor searches. A walk that took less than half a second writes nothing, but one called
  // off, since the user asked for it and waits to see it done.
  void ShowEnd(End end, const std::wstring& searchedFolder = L"");

 private:
  bool Check(std::uint64_t now);
  bool EscPressedInTheEditor();
  void Show(const std::wstring& text);

  MessageService& messages_;
  KeyboardService& keyboard_;
  ThreadService& threads_;
  const host::HostWindow& host_;
  const std::uint32_t editorThread_;
  const std::uint64_t startMs_;
  std::uint64_t lastCheckMs_;
  std::uint64_t lastShownMs_ = 0;
  bool shown_ = false;
  bool calledOff_ = false;
  std::size_t filesListed_ = 0;
};

// A count with its thousands grouped by commas: "12,345".
std::wstring GroupedCount(std::size_t count);

}  // namespace wordpluck
