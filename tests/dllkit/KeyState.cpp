#include "dllkit/KeyState.h"

#include <windows.h>

namespace wordpluck::dllkit::keys {

namespace {
constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

struct Table {
  BYTE state[256] = {};
  Table() { GetKeyboardState(state); }
  void Store() { SetKeyboardState(state); }
  BYTE& operator[](int virtualKey) { return state[virtualKey & 0xFF]; }
};
}  // namespace

void Set(int virtualKey, bool down, bool toggled) {
  Table table;
  table[virtualKey] = static_cast<BYTE>((down ? kDown : 0) | (toggled ? kToggled : 0));
  table.Store();
}

void Press(int virtualKey) {
  Table table;
  table[virtualKey] = static_cast<BYTE>(kDown | ((table[virtualKey] ^ kToggled) & kToggled));
  table.Store();
}

void Release(int virtualKey) {
  Table table;
  table[virtualKey] = static_cast<BYTE>(table[virtualKey] & kToggled);
  table.Store();
}

bool IsDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

void ReleaseAll() {
  Table table;
  for (BYTE& key : table.state) key = static_cast<BYTE>(key & kToggled);
  table.Store();
}

}  // namespace wordpluck::dllkit::keys
