// The application object's operations that the tracker and both searches share: reading and putting
// back the selection, the clipboard copy, the modifier keys and the message pump.
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "plugin/PluginMain.h"
#include "search/VirtualKeys.h"

namespace wordpluck {

namespace {
constexpr std::uint32_t kGlobalMoveableZeroed = 0x42;  // GMEM_MOVEABLE | GMEM_ZEROINIT
constexpr std::uint32_t kUnicodeText = 13;             // CF_UNICODETEXT
constexpr std::uintptr_t kPointArgument = 2;
}  // namespace

namespace {
bool FitsInt32(std::intptr_t coordinate) { return Low32(coordinate) == coordinate; }
}  // namespace

bool FitsInt32(const host::SelectionPoints& points) {
  return FitsInt32(points.start.x) && FitsInt32(points.start.y) && FitsInt32(points.end.x) &&
         FitsInt32(points.end.y);
}

std::int32_t Low32(std::intptr_t coordinate) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uintptr_t>(coordinate)));
}

std::int32_t OneBased(std::intptr_t coordinate) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Low32(coordinate)) + 1u);
}

std::int32_t SelectionWidth(const host::SelectionPoints& points) {
  return Distance(Low32(points.end.x), Low32(points.start.x));
}

std::int32_t SelectionHeight(const host::SelectionPoints& points) {
  return Distance(Low32(points.end.y), Low32(points.start.y));
}

std::int32_t Distance(std::int32_t a, std::int32_t b) {
  // Wrapping arithmetic, as the host's 32-bit values would give it; the one value whose magnitude
  // does not fit stays negative and so fails every width test.
  const auto difference =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  if (difference >= 0 || difference == INT32_MIN) return difference;
  return -difference;
}

void PluginMain::ReadSelectionPoints(const host::HostWindow& host, host::SelectionPoints& points) {
  host.SendAddress(host::kGetSelectionStart, kPointArgument, &points.start);
  host.SendAddress(host::kGetSelectionEnd, kPointArgument, &points.end);
}

void PluginMain::RestoreSelection(const host::HostWindow& host, host::SelectionPoints& points) {
  host.SendAddress(host::kSetCaret, kPointArgument, &points.start);
  host.SendAddress(host::kSetSelectionAnchor, kPointArgument, &points.start);
  host.Send(host::kExtendSelection, static_cast<std::uint32_t>(SelectionWidth(points)), 0);
}

void PluginMain::CopyToClipboard(const host::HostWindow& host, const wchar_t* text) {
  if (!settings_->CopiesToClipboard()) return;
  const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  const MemoryHandle block = platform_.GlobalAlloc(kGlobalMoveableZeroed, bytes);
  if (block == MemoryHandle::None) return;

  void* data = platform_.GlobalLock(block);
  if (data != nullptr) {
    std::memcpy(data, text, bytes);
    platform_.GlobalUnlock(block);
  }

  // Emptied while opened for no window, the clipboard has no owner, and Windows then refuses the data.
  bool handedOver = false;
  if (data != nullptr && platform_.OpenClipboard(host.handle())) {
    if (platform_.EmptyClipboard()) handedOver = platform_.SetClipboardData(kUnicodeText, block);
    platform_.CloseClipboard();
  }
  // The system owns a block it took; any other stays ours to free.
  if (!handedOver) platform_.GlobalFree(block);
}

bool PluginMain::PumpPendingMessages() {
  while (platform_.PeekMessageA()) {
    if (!PumpMessage()) return false;
  }
  return true;
}

// One step of the message pump. A quit request retrieved here is posted again, so that the host's
// own loop still sees it and the editor can close.
bool PluginMain::PumpMessage() {
  int exitCode = 0;
  if (platform_.GetAndDispatchMessage(exitCode)) return true;
  platform_.PostQuitMessage(exitCode);
  return false;
}

}  // namespace wordpluck
