// The seam's contract, held alike against the fake and the system. Menus and the cursor: what the settings
// menu relies on.
#include <ostream>
#include <string>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(MenuContract)

// Menu items compare as the menu shows them: a separator's id and text do not count.
bool operator==(const PlatformUnderTest::MenuItem& a, const PlatformUnderTest::MenuItem& b) {
  // The mark counts for separators too, so the expected {0, "", true} matches a separator of
  // whatever id and text, but only an unmarked one.
  return a.separator == b.separator && a.checked == b.checked &&
         (a.separator || (a.id == b.id && a.text == b.text));
}
// Googletest and std::vector's comparison find this and operator== through MenuItem's own
// namespace, so neither can move into the unnamed namespace below.
void PrintTo(const PlatformUnderTest::MenuItem& item, std::ostream* out) {
  if (item.separator) {
    *out << "separator";
  } else {
    *out << item.id << " \"" << item.text << "\"" << (item.checked ? " checked" : "");
  }
}

namespace {

using MenuItem = PlatformUnderTest::MenuItem;

TEST_P(MenuContract, InsertionsByPositionMakePlainItemsAndSeparators) {
  const MenuHandle menu = platform().CreatePopupMenu();
  ASSERT_NE(menu, MenuHandle::None);
  EXPECT_TRUE(platform().InsertMenuItemA(menu, 0, 1, "first"));
  EXPECT_TRUE(platform().InsertMenuItemA(menu, 1, 3, "third"));
  EXPECT_TRUE(platform().InsertMenuItemA(menu, 1, 2, "second"));  // between the two
  EXPECT_TRUE(platform().InsertSeparator(menu, 3));
  EXPECT_TRUE(platform().InsertMenuItemA(menu, 99, 6, "last"));  // past the end: appended
  // Inserting "second" at 1 moved "third" from position 1 to 2, so the separator put at 3 came
  // after all three. The fields left out are false: a new item starts unmarked.
  EXPECT_EQ(under().MenuItems(menu),
            (std::vector<MenuItem>{{1, "first"}, {2, "second"}, {3, "third"}, {0, "", true}, {6, "last"}}));
  platform().DestroyMenu(menu);
}

TEST_P(MenuContract, MenuThatIsNotThereTakesNoItemsAndNoMarks) {
  const MenuHandle destroyed = platform().CreatePopupMenu();
  ASSERT_NE(destroyed, MenuHandle::None);
  platform().DestroyMenu(destroyed);
  // The destroyed menu's handle is still a value other than None, so a stale handle is tried as
  // well as an empty one.
  for (const MenuHandle menu : {MenuHandle::None, destroyed}) {
    SCOPED_TRACE(menu == MenuHandle::None ? "no menu" : "a destroyed menu");
    EXPECT_FALSE(platform().InsertMenuItemA(menu, 0, 1, "lost"));
    EXPECT_FALSE(platform().InsertSeparator(menu, 0));
    EXPECT_EQ(platform().CheckMenuItem(menu, 1, 0x8), -1);
  }
}

TEST_P(MenuContract, CheckMarksAnswerThePreviousState) {
  const MenuHandle menu = platform().CreatePopupMenu();
  ASSERT_TRUE(platform().InsertMenuItemA(menu, 0, 1, "one"));
  ASSERT_TRUE(platform().InsertMenuItemA(menu, 1, 2, "two"));
  // The steps share one menu, so their order matters: each answer is the state the step before
  // left. Item 1 goes from 0 to 0x8, is marked again (answer 0x8), then cleared (0x8 once more).
  // Id 7 answers -1, which keeps a missing item apart from an unmarked one, 0.
  const struct {
    std::uint32_t id;
    std::uint32_t check;
    std::int32_t previous;
  } steps[] = {
      {1, 0x8, 0}, {1, 0x8, 0x8}, {1, 0, 0x8}, {2, 0x8, 0}, {7, 0x8, -1},  // no such item
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(::testing::Message() << "item " << step.id << " check " << step.check);
    EXPECT_EQ(platform().CheckMenuItem(menu, step.id, step.check), step.previous);
  }
  // Item 1 ended cleared and item 2 marked; the failed step for id 7 added nothing.
  EXPECT_EQ(under().MenuItems(menu), (std::vector<MenuItem>{{1, "one"}, {2, "two", false, true}}));
  platform().DestroyMenu(menu);
}

TEST_P(MenuContract, ShownMenuAnswersTheChosenIdAtThePointGiven) {
  const MenuHandle menu = platform().CreatePopupMenu();
  ASSERT_TRUE(platform().InsertMenuItemA(menu, 0, 11, "eleven"));
  ASSERT_TRUE(platform().InsertSeparator(menu, 1));
  // The separator puts id 12 at position 2, so an answer by position could not pass for the id.
  ASSERT_TRUE(platform().InsertMenuItemA(menu, 2, 12, "twelve"));
  for (const std::uint32_t choice : {11u, 12u, 0u}) {
    SCOPED_TRACE(choice);
    // The choice is set before each showing, since it holds only for the next one and the call
    // below answers with it. For 0 the menu is dismissed and the answer is 0.
    under().ChooseWhenShown(menu, choice);
    EXPECT_EQ(platform().TrackPopupMenuEx(menu, {120, 90}, under().MenuOwner()),
              static_cast<std::int32_t>(choice));
    EXPECT_EQ(under().LastMenuCorner().x, 120);
    EXPECT_EQ(under().LastMenuCorner().y, 90);
  }
  platform().DestroyMenu(menu);
}

TEST_P(MenuContract, CursorIsReadInScreenCoordinates) {
  // The two coordinates differ, so swapping x and y would fail.
  under().MoveCursor({211, 157});
  ScreenPoint at;
  ASSERT_TRUE(platform().GetCursorPos(at));
  EXPECT_EQ(at.x, 211);
  EXPECT_EQ(at.y, 157);
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
