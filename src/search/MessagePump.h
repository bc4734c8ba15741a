// The thread's message pump while the tracker follows a held button, over the message service.
#pragma once

#include <optional>

#include "platform/Platform.h"

namespace wordpluck {

// Retrieves, translates and dispatches every message waiting in the thread's queue, until none is
// left or it takes a quit request out of it. The quit is not dispatched: it is posted again with the
// same exit code, so that the host's own loop still gets it, nothing behind it is retrieved, and the
// answer is its exit code. Nothing when the queue was emptied.
std::optional<int> PumpPendingMessages(MessageService& messages);

}  // namespace wordpluck
