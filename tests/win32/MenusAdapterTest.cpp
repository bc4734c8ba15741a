// What the menu contract (tests/contract) cannot say of the Win32 adapter: the items the insertions
// make, read back whole with GetMenuItemInfoA (plain text or separator, no state, no submenu, no
// bitmap), and the menu's loop answering the chosen id without posting it to the owner.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dllkit/PopupMenuDriver.h"
#include "platform/win32/Win32Menus.h"
#include "winshared/TestWindow.h"

namespace wordpluck::win32 {
namespace {

using dllkit::PopupMenuDriver;

HMENU ToMenu(MenuHandle menu) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(menu)); }
WindowHandle H(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window)); }

struct ReadBack {
  UINT id;
  std::string text;
  UINT type;
  UINT state;
  HMENU submenu;
  HBITMAP bitmap;
};

ReadBack ItemAt(HMENU menu, UINT position) {
  char text[64] = {};
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_BITMAP;
  info.dwTypeData = text;
  info.cch = sizeof text;
  EXPECT_TRUE(GetMenuItemInfoA(menu, position, TRUE, &info)) << "position " << position;
  return {info.wID, text, info.fType, info.fState, info.hSubMenu, info.hbmpItem};
}

class MenusAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    menu = adapter.CreatePopupMenu();
    ASSERT_NE(menu, MenuHandle::None);
  }
  void TearDown() override {
    adapter.DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(ToMenu(menu)));
  }

  Win32Menus adapter;
  MenuHandle menu = MenuHandle::None;
};

TEST_F(MenusAdapter, InsertionsMakePlainTextItemsAndSeparatorsWithNothingElse) {
  ASSERT_TRUE(adapter.InsertMenuItemA(menu, 0, 1, "first"));
  ASSERT_TRUE(adapter.InsertMenuItemA(menu, 1, 3, "third"));
  ASSERT_TRUE(adapter.InsertMenuItemA(menu, 1, 2, "second"));  // between the two
  ASSERT_TRUE(adapter.InsertSeparator(menu, 3));
  ASSERT_TRUE(adapter.InsertMenuItemA(menu, 99, 6, "last"));  // past the end: appended

  const struct {
    UINT id;
    const char* text;
    UINT type;
  } expected[] = {
      {1, "first", MFT_STRING}, {2, "second", MFT_STRING}, {3, "third", MFT_STRING},
      {0, "", MFT_SEPARATOR},   {6, "last", MFT_STRING},
  };
  ASSERT_EQ(GetMenuItemCount(ToMenu(menu)), static_cast<int>(std::size(expected)));
  for (UINT i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ReadBack item = ItemAt(ToMenu(menu), i);
    EXPECT_EQ(item.type, expected[i].type);
    EXPECT_EQ(item.state, 0u) << "no state: enabled, unchecked, not the default";
    EXPECT_EQ(item.submenu, nullptr);
    EXPECT_EQ(item.bitmap, nullptr);
    if (expected[i].type == MFT_STRING) {
      EXPECT_EQ(item.id, expected[i].id);
      EXPECT_EQ(item.text, expected[i].text);
    }
  }
}

class TrackedMenu : public MenusAdapter {
 protected:
  void SetUp() override {
    MenusAdapter::SetUp();
    ASSERT_NE(owner, nullptr) << "CreateWindowEx: " << ownerWindow.error();
    ASSERT_TRUE(adapter.InsertMenuItemA(menu, 0, 11, "eleven"));
    ASSERT_TRUE(adapter.InsertSeparator(menu, 1));
    ASSERT_TRUE(adapter.InsertMenuItemA(menu, 2, 12, "twelve"));
  }
  // A popup of the test's own class that owns the menu.
  static testing::WindowSpec Owner(const wchar_t* text, DWORD style, HWND parent) {
    testing::WindowSpec wanted(L"WordpluckMenuOwner", &DefWindowProcW);
    wanted.text = text;
    wanted.style = style;
    wanted.parent = parent;
    return wanted;
  }

  const testing::TestWindow ownerWindow{Owner(L"owner", WS_POPUP, nullptr)};
  const HWND owner = ownerWindow.get();
};

TEST_F(TrackedMenu, ReturnsTheChosenIdInsteadOfPostingIt) {
  const struct {
    const char* name;
    std::vector<WPARAM> keys;
    std::int32_t answer;
  } cases[] = {
      {"the first item", PopupMenuDriver::Choose(1), 11},
      {"the second, past the separator", PopupMenuDriver::Choose(2), 12},
      {"dismissed", PopupMenuDriver::Dismiss(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PopupMenuDriver driver(owner, c.keys);

    EXPECT_EQ(adapter.TrackPopupMenuEx(menu, {120, 90}, H(owner)), c.answer);

    ASSERT_EQ(driver.menusSeen(), 1);
    EXPECT_EQ(driver.menu(), ToMenu(menu));
    // The menu's top-left corner at the point given.
    EXPECT_EQ(driver.menuRect().left, 120);
    EXPECT_EQ(driver.menuRect().top, 90);
    MSG posted;
    EXPECT_FALSE(PeekMessageW(&posted, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "the choice was posted";
  }
}

// The front window the menu needs: the top-level window of a child, and the null message waiting in
// the owner's queue afterwards. (Bringing a window to the front is left out: Wine then waits seconds
// for the active window to go when it is destroyed.)
TEST_F(TrackedMenu, RootOfAChildIsItsTopLevelWindowAndTheNullMessageIsQueuedForTheOwner) {
  const testing::TestWindow childWindow{Owner(L"child", WS_CHILD, owner)};
  const HWND child = childWindow.get();
  ASSERT_NE(child, nullptr) << "CreateWindowEx: " << childWindow.error();
  EXPECT_EQ(adapter.GetRootWindow(H(child)), H(owner));
  EXPECT_EQ(adapter.GetRootWindow(H(owner)), H(owner));
  EXPECT_EQ(adapter.GetRootWindow(WindowHandle::None), WindowHandle::None);

  MSG waiting;
  while (PeekMessageW(&waiting, owner, 0, 0, PM_REMOVE)) {
  }
  ASSERT_TRUE(adapter.PostNullMessage(H(owner)));
  ASSERT_TRUE(PeekMessageW(&waiting, owner, 0, 0, PM_REMOVE));
  EXPECT_EQ(waiting.message, static_cast<UINT>(WM_NULL));
  EXPECT_EQ(waiting.wParam, 0u);
  EXPECT_EQ(waiting.lParam, 0);
}

}  // namespace
}  // namespace wordpluck::win32
