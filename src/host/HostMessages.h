// What the plug-in says to the host: the window messages it sends, the host commands it runs and the
// event bits the host reports to OnEvents. Numbers are the host's own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostRecords.h"

namespace wordpluck::host {

// Characters of a word: the capacity 2094 is given; buffers hold one more for the terminator.
constexpr int kWordLength = 1024;

// Window messages sent with SendMessageA to the host window.
enum Message : std::uint32_t {
  kSendEventValue = 2050,      // 0x802  wParam: the stored event value
  kQuerySelectionType = 2052,  // 0x804  answers >= 2 when a selection is worth following
  kSetCaret = 2066,            // 0x812  wParam 2, lParam: a point
  kRunCommand = 2070,          // 0x816  wParam: a host command
  kGetSelectionStart = 2074,   // 0x81A  wParam 2, lParam: a point to fill
  kGetSelectionEnd = 2075,     // 0x81B  wParam 2, lParam: a point to fill
  kExtendSelection = 2076,     // 0x81C  wParam: a width in characters
  kGetSelectionState = 2093,   // 0x82D  low four bits 1: keep tracking; bits 4-15 == 0x10: keyboard
  kGetSelectedText = 2094,     // 0x82E  wParam: capacity, lParam: wide buffer; answers above it on failure
  kFindText = 2101,            // 0x835  wParam: find options, lParam: the word; nonzero when found
  kGetDocumentPath = 2106,     // 0x83A  lParam: wide buffer of the length in wParam's low word
  kFindInFiles = 2113,         // 0x841  lParam: the find-in-files request; nonzero when accepted
  kFindInFilesWide = 2114,     // 0x842  lParam: the same request with wide texts; nonzero when accepted
  kSetSelectionAnchor = 2118,  // 0x846  wParam 2, lParam: a point
  kWriteProfile = 2133,        // 0x855  lParam: profile write record
  kReadProfile = 2134,         // 0x856  lParam: profile read record
};

// Host commands, run with kRunCommand.
enum Command : std::uint32_t {
  kCommandFind = 4200,             // 0x1068
  kCommandAfterFindNext = 4201,    // 0x1069  follows a find with the other modifier held
  kCommandFindWord = 4204,         // 0x106C
  kCommandFindToolbarText = 4565,  // 0x11D5
  kCommandFindToolbarWord = 4570,  // 0x11DA
};

// Event bits of OnEvents, handled in this order.
enum EventBit : std::uint32_t {
  kEventStoreValue = 0x400,         // store the event value, then load the settings
  kEventSendValue = 0x40,           // send the stored value back
  kEventSelectionChanged = 0x10,    // run the double-click tracker
  kEventDocumentChanged = 0x40000,  // forget the last word
};

// Two 16-bit values in one wParam, the first in the low word.
constexpr std::uintptr_t PackWords(std::uint32_t low, std::uint32_t high) {
  return ((high & 0xFFFFu) << 16) | (low & 0xFFFFu);
}

// wParam of kGetDocumentPath: the high word is the document's index + 1 (-1, the current document,
// gives 0), the low word the buffer's length in characters.
constexpr std::uintptr_t DocumentPathParam(std::int32_t document, std::uint32_t length) {
  return PackWords(length, static_cast<std::uint32_t>(document + 1));
}

}  // namespace wordpluck::host
