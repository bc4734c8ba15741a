#include "search/MessagePump.h"

namespace wordpluck {

bool PumpPendingMessages(MessageService& messages) {
  while (messages.PeekMessageA()) {
    if (!PumpMessage(messages)) return false;
  }
  return true;
}

bool PumpMessage(MessageService& messages) {
  int exitCode = 0;
  if (messages.GetAndDispatchMessage(exitCode)) return true;
  messages.PostQuitMessage(exitCode);
  return false;
}

}  // namespace wordpluck
