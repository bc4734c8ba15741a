// What a find in files does beside its long walk of the document's folder tree, paced by the system's
// clock: it keeps the editor answering the messages other threads and programs send its windows, lets
// Esc call the walk off, and, once the walk has taken half a second, shows on the editor's status bar
// how far it has come and then how it ended, painted as it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/HostWindow.h"
#include "platform/Platform.h"
#include "search/FileScan.h"

namespace wordpluck {

class WalkProgress final : public WalkPace {
 public:
  // How the walk ended, as the status bar says it.
  enum class End {
    Searching,  // the walk is done and the editor is asked for the find in files
    Refused,    // the editor did not take the request
    CalledOff,  // Esc ended the walk: no find in files
  };

  // The walk starts now, for the editor's window host.
  WalkProgress(MessageService& messages, KeyboardService& keyboard, const host::HostWindow& host);

  // At every entry of the walk (and every file it traces afterwards). Reads the clock, which costs
  // nothing; every 10 ms or more it answers what other threads sent and reads Esc; from half a second
  // on it writes the number of files listed on the status bar every half second. False, and from then
  // on always, once Esc has called the walk off.
  bool Continue(std::size_t filesListed) override;

  // Says on the status bar how the walk ended, and, when it is not the document's own, under which
  // folder the editor searches. A walk that took less than half a second writes nothing, but one called
  // off, since the user asked for it and waits to see it done.
  void ShowEnd(End end, const std::wstring& searchedFolder = L"");

 private:
  bool EscPressedInTheEditor();
  void Show(const std::wstring& text);

  MessageService& messages_;
  KeyboardService& keyboard_;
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
