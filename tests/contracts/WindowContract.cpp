// The seam's contract, held alike against the fake and the system. The window tree: what the find-toolbar
// probe relies on.
#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(WindowContract)

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

using NewWindow = PlatformUnderTest::NewWindow;

// A frame on the screen with, in creation order: a label, a bar holding a box, a hidden panel holding
// an edit that has the visible style itself, a disabled label.
struct Tree {
  WindowHandle frame, label, bar, box, panel, edit, disabled;
};

constexpr std::uint32_t kTextWaitMs = 50;                // the limit of a window text read
constexpr ScreenRect kFrameRect = {-300, 40, 300, 240};  // left of the screen's edge: a valid position

Tree MakeTree(PlatformUnderTest& under) {
  Tree t{};
  t.frame =
      under.AddWindow({WindowHandle::None, WindowHandle::None, L"WordpluckFrame", L"frame", kFrameRect});
  t.label = under.AddWindow({t.frame, WindowHandle::None, L"Static", L"first", {-250, 45, -150, 69}});
  t.bar = under.AddWindow({t.frame, WindowHandle::None, L"WordpluckBar", L"", {-300, 80, 0, 110}});
  t.box = under.AddWindow({t.bar, WindowHandle::None, L"WordpluckBox", L"needle", {-290, 85, -190, 105}});
  NewWindow panel{t.frame, WindowHandle::None, L"Button", L"hidden", {-100, 120, 0, 150}};
  panel.visible = false;
  t.panel = under.AddWindow(panel);
  t.edit = under.AddWindow({t.panel, WindowHandle::None, L"Edit", L"inner", {-95, 125, -5, 145}});
  NewWindow disabled{t.frame, WindowHandle::None, L"Static", L"disabled", {0, 160, 100, 184}};
  disabled.enabled = false;
  t.disabled = under.AddWindow(disabled);
  return t;
}

std::vector<WindowHandle> Walk(WindowService& windows, WindowHandle parent) {
  std::vector<WindowHandle> visited;
  windows.EnumChildWindows(parent, [&visited](WindowHandle child) {
    visited.push_back(child);
    return true;
  });
  return visited;
}

TEST_P(WindowContract, WalkVisitsEachWindowBeforeItsChildrenInCreationOrder) {
  const Tree t = MakeTree(under());
  EXPECT_EQ(Walk(platform(), t.frame),
            (std::vector<WindowHandle>{t.label, t.bar, t.box, t.panel, t.edit, t.disabled}));
  EXPECT_EQ(Walk(platform(), t.panel), std::vector<WindowHandle>{t.edit});
  EXPECT_TRUE(Walk(platform(), t.label).empty());
}

TEST_P(WindowContract, VisitAnsweringFalseStopsTheWholeWalk) {
  const Tree t = MakeTree(under());
  std::vector<WindowHandle> visited;
  platform().EnumChildWindows(t.frame, [&visited](WindowHandle child) {
    visited.push_back(child);
    return visited.size() < 3;  // stops inside the bar
  });
  EXPECT_EQ(visited, (std::vector<WindowHandle>{t.label, t.bar, t.box}));
}

// The walk takes its list before it visits: a window made meanwhile is not visited, nor one
// destroyed before the walk reaches it.
TEST_P(WindowContract, WalkSkipsWindowsMadeOrDestroyedWhileItRuns) {
  const Tree t = MakeTree(under());
  std::vector<WindowHandle> visited;
  WindowHandle added = WindowHandle::None;
  platform().EnumChildWindows(t.frame, [&](WindowHandle child) {
    visited.push_back(child);
    if (child == t.label) {
      added = under().AddWindow({t.frame, WindowHandle::None, L"Static", L"late", {0, 0, 10, 10}});
      under().DestroyWindow(t.panel);
    }
    return true;
  });
  EXPECT_EQ(visited, (std::vector<WindowHandle>{t.label, t.bar, t.box, t.disabled}));
  EXPECT_NE(added, WindowHandle::None);
}

// Windows walks the top-level windows for no parent, as EnumWindows does; Wine walks nothing.
TEST_P(WindowContract, WalkBelowNoWindowVisitsNothingUnderWine) {
  if (under().OnWindows()) GTEST_SKIP() << "Windows walks every top-level window of the desktop here";
  MakeTree(under());
  EXPECT_TRUE(Walk(platform(), WindowHandle::None).empty());
}

TEST_P(WindowContract, ParentsAndOwners) {
  const Tree t = MakeTree(under());
  const WindowHandle owned =
      under().AddWindow({WindowHandle::None, t.frame, L"WordpluckFrame", L"owned", {0, 0, 10, 10}});
  EXPECT_EQ(platform().GetParent(t.box), t.bar);
  EXPECT_EQ(platform().GetParent(t.bar), t.frame);
  EXPECT_EQ(platform().GetParent(t.frame), WindowHandle::None) << "a top-level window without owner";
  EXPECT_EQ(platform().GetParent(owned), t.frame) << "a popup's parent is its owner";
  EXPECT_EQ(platform().GetOwner(owned), t.frame);
  EXPECT_EQ(platform().GetOwner(t.frame), WindowHandle::None);
  EXPECT_EQ(platform().GetOwner(t.box), WindowHandle::None) << "a child window has a parent, not an owner";
}

TEST_P(WindowContract, ClassNamesAndTextsAreCutToTheBuffer) {
  const Tree t = MakeTree(under());
  const struct {
    const char* name;
    WindowHandle window;
    bool className;
    int count;
    const wchar_t* expected;
  } rows[] = {
      {"class", t.bar, true, 64, L"WordpluckBar"}, {"system class", t.label, true, 64, L"Static"},
      {"class cut", t.bar, true, 5, L"Word"},      {"class of two", t.bar, true, 2, L"W"},
      {"text", t.box, false, 64, L"needle"},       {"text cut", t.box, false, 3, L"ne"},
      {"text of one", t.box, false, 1, L""},       {"empty text", t.bar, false, 64, L""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    wchar_t buffer[65];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    const int copied = row.className
                           ? platform().GetClassNameW(row.window, buffer, row.count)
                           : platform().GetWindowTextTimeout(row.window, buffer, row.count, kTextWaitMs);
    EXPECT_EQ(Narrow(buffer), Narrow(row.expected));
    EXPECT_EQ(copied, static_cast<int>(std::wcslen(row.expected)));
    EXPECT_EQ(buffer[row.count], L'#') << "written past the buffer";
  }
  // No room at all: nothing is copied. (Wine leaves a class name's buffer of one character as it
  // was too; what Windows writes there the plug-in never asks.)
  wchar_t untouched[2] = {L'#', L'#'};
  EXPECT_EQ(platform().GetWindowTextTimeout(t.box, untouched, 0, kTextWaitMs), 0);
  EXPECT_EQ(platform().GetClassNameW(t.box, untouched, 0), 0);
  EXPECT_EQ(untouched[0], L'#');
}

TEST_P(WindowContract, VisibilityAsksEveryWindowAbove) {
  const Tree t = MakeTree(under());
  EXPECT_TRUE(platform().IsWindowVisible(t.frame));
  EXPECT_TRUE(platform().IsWindowVisible(t.box));
  EXPECT_FALSE(platform().IsWindowVisible(t.panel));
  EXPECT_FALSE(platform().IsWindowVisible(t.edit)) << "its own style is visible, its parent's is not";
}

TEST_P(WindowContract, StateQueries) {
  const Tree t = MakeTree(under());
  NewWindow narrow{t.frame, WindowHandle::None, L"WordpluckNarrow", L"narrow", {0, 0, 10, 10}};
  narrow.unicode = false;
  const WindowHandle narrowWindow = under().AddWindow(narrow);
  EXPECT_TRUE(platform().IsWindowUnicode(t.label));
  EXPECT_FALSE(platform().IsWindowUnicode(narrowWindow)) << "a window of a class registered narrow";
  EXPECT_TRUE(platform().IsWindowEnabled(t.label));
  EXPECT_FALSE(platform().IsWindowEnabled(t.disabled));
  EXPECT_TRUE(platform().IsWindow(t.edit));

  const struct {
    const char* name;
    PlatformUnderTest::Show show;
    bool iconic;
    bool zoomed;
  } rows[] = {
      {"restored", PlatformUnderTest::Show::Normal, false, false},
      {"minimised", PlatformUnderTest::Show::Minimised, true, false},
      {"maximised", PlatformUnderTest::Show::Maximised, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NewWindow wanted{WindowHandle::None, WindowHandle::None, L"WordpluckFrame", L"sized", {0, 0, 200, 100}};
    wanted.show = row.show;
    const WindowHandle window = under().AddWindow(wanted);
    EXPECT_EQ(platform().IsIconic(window), row.iconic);
    EXPECT_EQ(platform().IsZoomed(window), row.zoomed);
  }
}

TEST_P(WindowContract, RectanglesAreInScreenCoordinates) {
  const Tree t = MakeTree(under());
  for (const auto& [window, expected] :
       {std::pair{t.frame, kFrameRect}, std::pair{t.label, ScreenRect{-250, 45, -150, 69}}}) {
    ScreenRect rect;
    ASSERT_TRUE(platform().GetWindowRect(window, rect));
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(rect.bottom, expected.bottom);
  }
}

// A handle whose window is gone, with its children: every query answers as for no window.
TEST_P(WindowContract, WindowThatIsGoneAnswersNothing) {
  const Tree t = MakeTree(under());
  under().DestroyWindow(t.bar);
  for (const WindowHandle gone : {t.bar, t.box}) {
    SCOPED_TRACE(gone == t.bar ? "the window" : "its child");
    wchar_t buffer[16] = {L'#'};
    EXPECT_EQ(platform().GetWindowTextTimeout(gone, buffer, 16, kTextWaitMs), -1);
    EXPECT_EQ(platform().GetClassNameW(gone, buffer, 16), 0);
    EXPECT_EQ(platform().GetParent(gone), WindowHandle::None);
    EXPECT_EQ(platform().GetOwner(gone), WindowHandle::None);
    EXPECT_FALSE(platform().IsWindowUnicode(gone));
    EXPECT_FALSE(platform().IsWindowVisible(gone));
    EXPECT_FALSE(platform().IsWindowEnabled(gone));
    EXPECT_FALSE(platform().IsIconic(gone));
    EXPECT_FALSE(platform().IsZoomed(gone));
    EXPECT_FALSE(platform().IsWindow(gone));
    ScreenRect rect;
    EXPECT_FALSE(platform().GetWindowRect(gone, rect));
    EXPECT_TRUE(Walk(platform(), gone).empty());
  }
  EXPECT_EQ(Walk(platform(), t.frame), (std::vector<WindowHandle>{t.label, t.panel, t.edit, t.disabled}));
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
