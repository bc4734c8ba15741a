// What the plug-in says to the host: the window messages it sends, the host commands it runs and the
// event bits the host reports to OnEvents. Numbers are the host's own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostRecords.h"

namespace wordpluck::host {

// Characters of a word the tracker follows; buffers hold one more for the terminator.
constexpr int kWordLength = 1024;

// Window messages sent with SendMessageA to the host window.
enum Message : std::uint32_t {
  kUpdateToolbarButton = 2050,  // 0x802  wParam: the command id of the button (the value kept from 0x400)
  kGetLineCount = 2052,         // 0x804  wParam: LineCountParam; answers the document's number of lines
  kSetCaret = 2066,             // 0x812  wParam 2, lParam: a point
  kRunCommand = 2070,           // 0x816  wParam: a host command
  kGetSelectionStart = 2074,    // 0x81A  wParam 2, lParam: a point to fill
  kGetSelectionEnd = 2075,      // 0x81B  wParam 2, lParam: a point to fill
  kExtendSelection = 2076,      // 0x81C  wParam: a width in characters
  kGetSelectionType = 2093,     // 0x82D  answers the selection type: the selection:: bits
  kGetSelectedText = 2094,      // 0x82E  wParam: the buffer's size, lParam: wide buffer; answers the size
                                //        the text needs, its terminator included
  kFindText = 2101,             // 0x835  wParam: the find_option:: bits, lParam: the word; nonzero when found
  kSetStatusText = 2104,        // 0x838  wParam 0, lParam: a wide text the editor's status bar shows
  kGetInformation = 2106,       // 0x83A  wParam: InformationParam, lParam: what the command fills
  kFindInFiles = 2113,          // 0x841  lParam: the find-in-files request; nonzero when accepted
  kFindInFilesWide = 2114,      // 0x842  lParam: the same request with wide texts; nonzero when accepted
  kSetSelectionAnchor = 2118,   // 0x846  wParam 2, lParam: a point
  kWriteProfile = 2133,         // 0x855  lParam: profile write record
  kReadProfile = 2134,          // 0x856  lParam: profile read record
};

// Host commands, run with kRunCommand.
enum Command : std::uint32_t {
  kCommandFind = 4200,             // 0x1068
  kCommandReplace = 4201,          // 0x1069  the Replace dialog
  kCommandFindWord = 4204,         // 0x106C
  kCommandFindToolbarText = 4565,  // 0x11D5
  kCommandFindToolbarWord = 4570,  // 0x11DA
};

// Event bits of OnEvents, handled in this order.
enum EventBit : std::uint32_t {
  kEventStoreValue = 0x400,             // keep the value, then load the settings
  kEventModified = 0x40,                // the document was modified: update the toolbar button
  kEventSelectionChanged = 0x10,        // the selection changed: run the double-click tracker
  kEventOtherDocumentActive = 0x40000,  // another document became active: forget the last word
  kEventFrameClosing = 0x20000,         // a frame of the editor's closes: the debug window goes with
                                        // a frame of its own thread
  kEventClose = 0x800,                  // with no window: the editor closes or may free the plug-in,
                                        // which calls its walks off and releases what
                                        // the system holds for it
};

// Requests of PlugInProc.
enum PlugInRequest : std::uint32_t {
  kRequestName = 2306,             // 0x902
  kRequestVersion = 2308,          // 0x904
  kRequestUninstallMethod = 2310,  // 0x906  answers an UninstallMethod
  kRequestUninstall = 2311,        // 0x907
  kRequestBitmapId = 2312,         // 0x908
};

// Answers to kRequestUninstallMethod: how the plug-in is uninstalled.
enum UninstallMethod : std::int32_t {
  kUninstallRefused = 0,     // the plug-in cannot be uninstalled
  kUninstallDeleteDll = 1,   // the editor deletes the DLL
  kUninstallRunCommand = 2,  // the editor runs a command the plug-in gives
};

// 2093's answer: the low four bits are the kind of selection, the bits above say how it was made.
namespace selection {
constexpr std::uint32_t kTypeMask = 0xF;
constexpr std::uint32_t kNone = 0;
constexpr std::uint32_t kCharacters = 1;
constexpr std::uint32_t kLines = 2;
constexpr std::uint32_t kBox = 3;
constexpr std::uint32_t kByKeyboard = 0x10;  // the selection was made with the keyboard
constexpr std::uint32_t kExists = 0x20;      // there is a selection
}  // namespace selection

// 2101's wParam.
namespace find_option {
constexpr std::uintptr_t kMatchCase = 0x2;
constexpr std::uintptr_t kFindWord = 0x800C1;  // every find of a double-clicked word: its next occurrence
constexpr std::uintptr_t kKeepInHistory = 0x40000;  // the word goes to the find history too
}  // namespace find_option

// Two 16-bit values in one wParam, the first in the low word.
constexpr std::uintptr_t PackWords(std::uint32_t low, std::uint32_t high) {
  return ((high & 0xFFFFu) << 16) | (low & 0xFFFFu);
}

// The high word of 2052's and 2106's wParam names the document: its index + 1, or this for the
// current one.
constexpr std::uint32_t kCurrentDocument = 0;

// 2052's low word: 0 counts the lines as the view shows them.
constexpr std::uint32_t kViewLines = 0;
constexpr std::uintptr_t LineCountParam(std::uint32_t document) { return PackWords(kViewLines, document); }

// 2106's low word is an information command, not a size: the host is told nothing of the buffer, so
// the one for the file name must hold the longest path the editor may write.
enum Information : std::uint32_t {
  kInformationFileNameWide = 280,  // lParam: a wide buffer that receives the document's full path
};
constexpr std::uintptr_t InformationParam(Information command, std::uint32_t document) {
  return PackWords(command, document);
}

}  // namespace wordpluck::host
