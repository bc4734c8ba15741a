/*
 * Drains the thread's queue one message at a time until it is empty or a quit arrives.
 */
#include "search/MessagePump.h"

namespace wordpluck {

std::optional<int> PumpPendingMessages(MessageService& messages) {
  ThreadMessage taken;
  while (messages.PeekMessageW(taken)) {
    if (taken.message == kQuitMessage) {
      const int exitCode = static_cast<int>(taken.wParam);
      messages.PostQuitMessage(exitCode);
      // Exit code 0 still gives an engaged optional, distinct from nullopt.
      return exitCode;
    }
    messages.TranslateAndDispatchMessageW(taken);
  }
  return std::nullopt;
}

}  // namespace wordpluck
