// The seam's contract, held alike against the fake and the system. Key states: what the tracker and the
// command read of the keyboard.
#include <string>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(KeyStateContract)

namespace {

constexpr int kKeys[] = {0x10 /* VK_SHIFT */, 0x11 /* VK_CONTROL */, 0x12 /* VK_MENU */, 0x72 /* VK_F3 */};

// GetKeyState's SHORT read as 16 bits: a key that is down has the whole high byte set, bit 7 too.
TEST_P(KeyStateContract, GetKeyStateAnswersDownAndToggle) {
  const struct {
    bool down;
    bool toggled;
    std::uint16_t state;
  } cases[] = {{false, false, 0x0000}, {false, true, 0x0001}, {true, false, 0xFF80}, {true, true, 0xFF81}};
  for (const int key : kKeys) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "key " << key << " down " << c.down << " toggled " << c.toggled);
      under().SetKey(key, c.down, c.toggled);
      EXPECT_EQ(platform().GetKeyState(key), c.state);
    }
  }
}

TEST_P(KeyStateContract, EachPressFlipsTheToggle) {
  for (const int key : kKeys) {
    SCOPED_TRACE(key);
    under().SetKey(key, false, false);
    under().PressKey(key);
    EXPECT_EQ(platform().GetKeyState(key), 0xFF81);
    under().ReleaseKey(key);
    EXPECT_EQ(platform().GetKeyState(key), 0x0001);
    under().PressKey(key);
    EXPECT_EQ(platform().GetKeyState(key), 0xFF80);
    under().ReleaseKey(key);
    EXPECT_EQ(platform().GetKeyState(key), 0x0000);
  }
}

// The keyboard as it is now is not this thread's key states: a key set down in them is not down on the
// keyboard, and a key nobody presses (F24) reads up.
TEST_P(KeyStateContract, AsyncKeyStateIsTheKeyboardsNotTheThreads) {
  constexpr int kF24 = 0x87;
  under().SetKey(kF24, true, false);
  EXPECT_EQ(platform().GetKeyState(kF24), 0xFF80);
  EXPECT_EQ(platform().GetAsyncKeyState(kF24) & 0x8000, 0);
  under().SetKey(kF24, false, false);
}

// A window of this thread has the thread's id; no window has none.
TEST_P(KeyStateContract, WindowOfThisThreadHasItsThreadsId) {
  const std::uint32_t thread = platform().GetWindowThreadId(under().OwnerWindow());
  EXPECT_NE(thread, 0u);
  EXPECT_EQ(platform().GetWindowThreadId(under().OwnerWindow()), thread);
  EXPECT_EQ(platform().GetWindowThreadId(WindowHandle::None), 0u);
}

TEST_P(KeyStateContract, KeysAreIndependent) {
  under().SetKey(0x11, true, false);
  under().SetKey(0x12, false, false);
  EXPECT_EQ(platform().GetKeyState(0x11), 0xFF80);
  EXPECT_EQ(platform().GetKeyState(0x12), 0x0000);
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
