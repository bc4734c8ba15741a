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
// |end x - start x|: the selection's width on its line.
std::int32_t SelectionWidth(const host::SelectionPoints& points);

}  // namespace wordpluck
