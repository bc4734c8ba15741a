// Virtual keys and key-state bits that the tracker and the command read, and width helpers.
#pragma once

#include <cstdint>

#include "host/HostMessages.h"

namespace wordpluck {

constexpr int kVirtualKeyLeftButton = 0x01;  // VK_LBUTTON
constexpr int kVirtualKeyControl = 0x11;     // VK_CONTROL
constexpr int kVirtualKeyAlt = 0x12;         // VK_MENU
constexpr int kVirtualKeyF3 = 0x72;          // VK_F3

constexpr std::uint16_t kModifierDown = 0x8000;  // Ctrl and Alt count as down on bit 15
constexpr std::uint16_t kButtonDown = 0x80;      // the mouse button and F3 on bit 7

// |a - b| of two 32-bit host coordinates.
std::int32_t Distance(std::int32_t a, std::int32_t b);
// The host's coordinates are pointer-sized; the tracker's arithmetic is 32-bit. True when every
// coordinate of the points fits 32 bits; points that do not are never a word.
bool FitsInt32(const host::SelectionPoints& points);
// A coordinate's low 32 bits, as the 32-bit host would give it.
std::int32_t Low32(std::intptr_t coordinate);
// A coordinate counted from 1, for traces.
std::int32_t OneBased(std::intptr_t coordinate);
// |end x - start x| and |end y - start y| on the coordinates' low 32 bits.
std::int32_t SelectionWidth(const host::SelectionPoints& points);
std::int32_t SelectionHeight(const host::SelectionPoints& points);

}  // namespace wordpluck
