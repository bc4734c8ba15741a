// The thin sender: every host message goes through here, synchronously, to the window the host
// passed to the entry point.
#pragma once

#include <cstdint>

#include "host/HostMessages.h"
#include "platform/Platform.h"

namespace wordpluck::host {

class HostWindow {
 public:
  HostWindow(MessageService& messages, WindowHandle window) : messages_(messages), window_(window) {}

  WindowHandle handle() const { return window_; }

  std::intptr_t Send(Message message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) const {
    return messages_.SendMessageA(window_, message, wParam, lParam);
  }

  // A message whose lParam is the address of a record or buffer of the plug-in's.
  template <typename Record>
  std::intptr_t SendAddress(Message message, std::uintptr_t wParam, Record* record) const {
    return Send(message, wParam, reinterpret_cast<std::intptr_t>(record));
  }

  void RunCommand(Command command) const { Send(kRunCommand, command, 0); }

 private:
  MessageService& messages_;
  WindowHandle window_;
};

}  // namespace wordpluck::host
