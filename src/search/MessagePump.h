// The thread's message pump while the tracker follows a held button, over the message service.
#pragma once

#include "platform/Platform.h"

namespace wordpluck {

// Dispatches every message waiting in the thread's queue; false when it stopped at a quit request,
// which it has posted again for the host's own loop.
bool PumpPendingMessages(MessageService& messages);

// One step of the pump: retrieves, translates and dispatches one message. A quit request retrieved
// here is posted again, so that the host's own loop still sees it and the editor can close; the
// answer is then false.
bool PumpMessage(MessageService& messages);

}  // namespace wordpluck
