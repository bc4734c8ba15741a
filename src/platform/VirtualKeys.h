// The virtual keys the plug-in reads with the keyboard service, and the key-state bits that count.
#pragma once

#include <cstdint>

namespace wordpluck {

constexpr int kVirtualKeyLeftButton = 0x01;  // VK_LBUTTON
constexpr int kVirtualKeyControl = 0x11;     // VK_CONTROL
constexpr int kVirtualKeyAlt = 0x12;         // VK_MENU
constexpr int kVirtualKeyEscape = 0x1B;      // VK_ESCAPE
constexpr int kVirtualKeyF3 = 0x72;          // VK_F3

constexpr std::uint16_t kModifierDown = 0x8000;  // Ctrl and Alt count as down on bit 15
constexpr std::uint16_t kButtonDown = 0x80;      // the mouse button and F3 on bit 7

}  // namespace wordpluck
