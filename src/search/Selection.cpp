#include "search/Selection.h"

namespace wordpluck {

namespace {
constexpr std::uintptr_t kPointArgument = 2;     // wParam of every message that carries a point
constexpr std::uintptr_t kFindInFilesWidth = 2;  // what the host's find in files leaves selected
}  // namespace

void ReadSelectionPoints(const host::HostWindow& host, host::SelectionPoints& points) {
  host.SendAddress(host::kGetSelectionStart, kPointArgument, &points.start);
  host.SendAddress(host::kGetSelectionEnd, kPointArgument, &points.end);
}

void RestoreSelection(const host::HostWindow& host, host::SelectionPoints& points) {
  host.SendAddress(host::kSetCaret, kPointArgument, &points.start);
  host.SendAddress(host::kSetSelectionAnchor, kPointArgument, &points.start);
  host.Send(host::kExtendSelection, static_cast<std::uint32_t>(SelectionWidth(points)), 0);
}

void NarrowSelectionAfterFindInFiles(const host::HostWindow& host, host::SelectionPoints& points) {
  host.SendAddress(host::kSetCaret, kPointArgument, &points.start);
  host.Send(host::kExtendSelection, kFindInFilesWidth, 0);
}

namespace {
// A coordinate's low 32 bits, as the 32-bit host would give it.
std::int32_t Low32(std::intptr_t coordinate) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uintptr_t>(coordinate)));
}

// |a - b| of two 32-bit host coordinates.
std::int32_t Distance(std::int32_t a, std::int32_t b) {
  // Wrapping arithmetic, as the host's 32-bit values would give it; the one value whose magnitude
  // does not fit stays negative and so fails every width test.
  const auto difference =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  if (difference >= 0 || difference == INT32_MIN) return difference;
  return -difference;
}

bool FitsInt32(std::intptr_t coordinate) { return Low32(coordinate) == coordinate; }
}  // namespace

bool FitsInt32(const host::SelectionPoints& points) {
  return FitsInt32(points.start.x) && FitsInt32(points.start.y) && FitsInt32(points.end.x) &&
         FitsInt32(points.end.y);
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

}  // namespace wordpluck
