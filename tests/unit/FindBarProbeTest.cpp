// The find-toolbar probe that the plug-in's command runs with F3 held (without F3 it shows the settings
// menu): the walk below the host's parent that looks for the find toolbar's combo box, its traces, and
// the host find command it ends in.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "expected/FindCommandCases.h"
#include "models/HostLog.h"
#include "models/PluginHarness.h"
#include "platform/VirtualKeys.h"

namespace wordpluck::testing {
namespace {

constexpr WindowHandle kNone = WindowHandle::None;

// A frame holding the host window, as the host's main window holds its editing window; the walk
// starts below the frame. Windows are numbered in the walk's order.
struct FindBarProbeHarness : PluginHarness {
  FindBarProbeHarness() {
    frame = platform.AddWindow(kNone, L"Frame", L"frame").handle;
    platform.AddWindowAs(FakePlatform::kHostWindow, frame, L"EditorClient");
  }

  WindowHandle AddRebar(WindowHandle under) { return platform.AddWindow(under, L"ReBarWindow32").handle; }

  // A combo box in a bar whose left edge is at parentLeft, the bar in a band at grandparentLeft, the
  // band below under.
  WindowHandle AddComboBox(WindowHandle under, std::int32_t grandparentLeft, std::int32_t parentLeft,
                           const std::wstring& text = L"needle",
                           const std::wstring& className = L"ComboBox") {
    // The band is the combo box's grandparent and the bar its parent, the two windows whose left
    // edges the probe compares. Right edges are set from the left ones, so a row may give
    // INT32_MIN as an edge without overflow here.
    FakeWindows::Window& band = platform.AddWindow(under, L"Band");
    band.rect = {grandparentLeft, 0, grandparentLeft + 400, 30};
    FakeWindows::Window& bar = platform.AddWindow(band.handle, L"ToolbarWindow32");
    bar.rect = {parentLeft, 0, parentLeft + 200, 30};
    return platform.AddWindow(bar.handle, className, text).handle;
  }

  // A rebar in the frame with one combo box that passes the test (d = 40).
  WindowHandle AddFindBar(const std::wstring& text = L"needle") {
    // 140 - 100 gives a gap of 40, which is neither 0 nor as much as 60, so this box is accepted.
    return AddComboBox(AddRebar(frame), 140, 100, text);
  }

  // Presses F3 first, because the command reads the key's state when it runs to choose between the
  // probe and the menu.
  void CommandWithF3() {
    platform.Press(kVirtualKeyF3);
    Command();
  }
  // Leaves the key state alone, so a test can set an exact value for F3 beforehand.
  void Command() { app.OnCommand(FakePlatform::kHostWindow); }

  // A window's line: "%4d: 0x..." .
  static bool IsWindowLine(const std::wstring& line) {
    // Skips the padding, then the digits, and wants ": 0x" right after them: "   1: 0x00001A2B"
    // has its number at 3 and its colon at 4. The lengths line "N:0,6" has no digit in front, so
    // both positions are 0, and a gap or summary line has an "x" after its first 0. The npos check
    // comes first because comparing from npos would throw.
    const std::size_t number = line.find_first_not_of(L' ');
    const std::size_t colon = line.find_first_not_of(L"0123456789", number);
    return number != std::wstring::npos && colon != number && line.compare(colon, 4, L": 0x") == 0;
  }
  std::vector<std::wstring> WindowLines() const {
    std::vector<std::wstring> lines;
    for (const auto& line : platform.traces)
      if (IsWindowLine(line)) lines.push_back(line);
    return lines;
  }
  // Every trace but the windows' lines: the combo boxes' tests and the summary.
  std::vector<std::wstring> OtherLines() const {
    // Keeps the order of the traces, so a test that compares the whole list also checks that gap
    // lines come before the summary and the summary before the lengths.
    std::vector<std::wstring> lines;
    for (const auto& line : platform.traces)
      if (!IsWindowLine(line)) lines.push_back(line);
    return lines;
  }

  // A reference to the app's own record, so what is read through it after a command is what the
  // last walk left there.
  FindBarProbe& probe() { return app.findBarProbe(); }

  WindowHandle frame = kNone;
};

// Lower-case digits without padding, as the gap and summary lines show a handle; no window comes
// out as "0x0". The windows' own lines write eight upper-case digits instead, so this helper does
// not fit them.
std::wstring Hex(WindowHandle window) {
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%x", static_cast<unsigned>(HandleValue(window)));
  return text;
}

// The line names the bar before the combo box, the reverse of the parameters. With edges 100 and
// 140 it ends in " X:100:140 40", parent first and the gap last.
std::wstring GapLine(WindowHandle comboBox, WindowHandle bar, std::int32_t parentLeft,
                     std::int32_t grandparentLeft, std::int32_t gap) {
  return Hex(bar) + L" " + Hex(comboBox) + L" X:" + std::to_wstring(parentLeft) + L":" +
         std::to_wstring(grandparentLeft) + L" " + std::to_wstring(gap) + L"\n";
}

// Pass kNone and two empty strings for a walk that kept no combo box: the line then ends in ":0x0
// ,".
std::wstring SummaryLine(WindowHandle frame, WindowHandle rebar, WindowHandle comboBox,
                         const std::wstring& className, const std::wstring& text) {
  return Hex(frame) + L":" + Hex(rebar) + L":" + Hex(comboBox) + L" " + className + L"," + text + L"\n";
}

// The test is on the mask 0x80 of the key state. 0xFF80 and 0xFF81 hold it, while 0x8000, the high
// bit alone, does not count as held and shows the menu.
TEST(FindBarProbeCases, F3sBit7DecidesBetweenTheMenuAndTheProbe) {
  const struct {
    const char* name;
    std::uint16_t f3;
    bool probes;
  } rows[] = {
      {"up", 0x0000, false},           {"up, toggled", 0x0001, false}, {"held", 0xFF80, true},
      {"held, toggled", 0xFF81, true}, {"bit 7 alone", 0x0080, true},  {"bit 15 alone", 0x8000, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindBarProbeHarness h;
    h.Events(host::kEventStoreValue);  // builds the menu, so that the menu path shows it
    // The event above is not part of what is counted, so the log and the calls are emptied to
    // leave the command's own.
    h.platform.editor.ClearLog();
    h.platform.calls.clear();
    h.platform.SetKeyState(kVirtualKeyF3, row.f3);
    h.Command();

    // This frame holds no combo box whose parents would be looked up, so the one GetParent
    // expected is the search for the window to walk below.
    EXPECT_EQ(h.Calls(SeamCall::GetParent), row.probes ? 1 : 0);
    EXPECT_EQ(h.Calls(SeamCall::EnumChildWindows), row.probes ? 1 : 0);
    EXPECT_EQ(h.Calls(SeamCall::TrackPopupMenuEx), row.probes ? 0 : 1);
    EXPECT_EQ(h.Sent(host::kRunCommand), row.probes ? 1 : 0);
  }
}

// The gap is the grandparent's left edge without its sign minus the parent's without its sign, and
// it is accepted when it is below 60 and not 0. Edges -160 and 100 give 160 - 100 = 60, refused;
// -100 and 100 give 0, refused. INT32_MIN has no positive counterpart and stays as it is, so with
// 0 on the other side both orders end at INT32_MIN, which is below 60 and accepted.
TEST(FindBarProbeCases, TheLeftEdgesOfTheComboBoxsParentAndGrandparentDecide) {
  const struct {
    const char* name;
    std::int32_t grandparentLeft;
    std::int32_t parentLeft;
    std::int32_t gap;
    bool accepted;
  } rows[] = {
      {"d = 0", 100, 100, 0, false},
      {"d = 1", 101, 100, 1, true},
      {"d = 59", 159, 100, 59, true},
      {"d = 60", 160, 100, 60, false},
      {"d = -300", 100, 400, -300, true},
      {"negative edges, d = 50", -150, -100, 50, true},
      {"negative edges, d = -100", -100, -200, -100, true},
      {"negative edges, d = 60", -160, 100, 60, false},
      {"mirrored edges, d = 0", -100, 100, 0, false},
      {"grandparent at INT32_MIN keeps its sign", INT32_MIN, 0, INT32_MIN, true},
      {"parent at INT32_MIN wraps", 0, INT32_MIN, INT32_MIN, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindBarProbeHarness h;
    const WindowHandle rebar = h.AddRebar(h.frame);
    const WindowHandle comboBox = h.AddComboBox(rebar, row.grandparentLeft, row.parentLeft);
    // The gap line names the bar, whose handle AddComboBox does not return, so it is asked for
    // here.
    const WindowHandle bar = h.platform.GetParent(comboBox);
    h.CommandWithF3();

    const WindowHandle kept = row.accepted ? comboBox : kNone;
    // A refused box still has its gap traced; it shows in the summary as no window with empty
    // texts. The lengths line gives the last word first and the combo text second: "needle" makes
    // it 0,6, and a refused box 0,0.
    EXPECT_EQ(h.OtherLines(),
              (std::vector<std::wstring>{GapLine(comboBox, bar, row.parentLeft, row.grandparentLeft, row.gap),
                                         SummaryLine(h.frame, rebar, kept, row.accepted ? L"ComboBox" : L"",
                                                     row.accepted ? L"needle" : L""),
                                         row.accepted ? L"N:0,6\n" : L"N:0,0\n"}));
    EXPECT_EQ(h.probe().comboBox, kept);
    // The host command goes out in both cases: the toolbar-text find when a box with text was
    // kept, the plain find otherwise.
    EXPECT_TRUE(SequenceMatches(
        {{host::kRunCommand, row.accepted ? host::kCommandFindToolbarText : host::kCommandFind, ""}},
        h.platform.editor.log()));
  }
}

// A window counts as visible when its parents are visible too: in the last row the combo box keeps
// its own flag and is still passed over because its bar is hidden.
TEST(FindBarProbeCases, OnlyVisibleWindowsCount) {
  const struct {
    const char* name;
    std::function<void(FindBarProbeHarness&, WindowHandle rebar, WindowHandle comboBox)> hide;
    bool rebarKept;
  } rows[] = {
      {"invisible rebar",
       [](FindBarProbeHarness& h, WindowHandle rebar, WindowHandle) {
         h.platform.window(rebar).visible = false;
       },
       false},
      {"invisible combo box",
       [](FindBarProbeHarness& h, WindowHandle, WindowHandle comboBox) {
         h.platform.window(comboBox).visible = false;
       },
       true},
      {"combo box in a hidden bar",
       [](FindBarProbeHarness& h, WindowHandle, WindowHandle comboBox) {
         h.platform.window(h.platform.GetParent(comboBox)).visible = false;
       },
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindBarProbeHarness h;
    // The combo box lies beside the rebar, so that hiding the rebar leaves it visible.
    const WindowHandle rebar = h.AddRebar(h.frame);
    const WindowHandle comboBox = h.AddComboBox(h.frame, 140, 100);
    row.hide(h, rebar, comboBox);
    h.CommandWithF3();

    EXPECT_EQ(h.probe().rebar, row.rebarKept ? rebar : kNone);
    EXPECT_EQ(h.probe().comboBox, kNone);
    std::vector<std::wstring> expected;
    // Without a kept rebar there is no summary line at all, only the lengths. The first row also
    // shows that a visible combo box is not tested while no rebar has been kept.
    if (row.rebarKept) expected.push_back(SummaryLine(h.frame, rebar, kNone, L"", L""));
    expected.push_back(L"N:0,0\n");
    EXPECT_EQ(h.OtherLines(), expected) << "no combo box is tested";
    // Five are the host window, the rebar, the band, the bar and the combo box.
    EXPECT_EQ(h.WindowLines().size(), 5u) << "invisible windows are traced too";
  }
}

// The whole name has to match: one trailing blank, a longer name such as ComboBoxEx32 and a mere
// beginning such as Combo are all refused.
TEST(FindBarProbeCases, ClassNamesMatchWithoutRegardToCase) {
  const struct {
    const wchar_t* rebarClass;
    const wchar_t* comboClass;
    bool accepted;
  } rows[] = {
      {L"ReBarWindow32", L"ComboBox", true},   {L"rebarwindow32", L"COMBOBOX", true},
      {L"REBARWINDOW32", L"combobox", true},   {L"ReBarWindow", L"ComboBox", false},
      {L"ReBarWindow32 ", L"ComboBox", false}, {L"ReBarWindow32", L"ComboBoxEx32", false},
      {L"ReBarWindow32", L"ComboLBox", false}, {L"ReBarWindow32", L"Combo", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(std::wstring(row.rebarClass) + L" / " + row.comboClass));
    FindBarProbeHarness h;
    const WindowHandle rebar = h.platform.AddWindow(h.frame, row.rebarClass).handle;
    const WindowHandle comboBox = h.AddComboBox(rebar, 140, 100, L"needle", row.comboClass);
    h.CommandWithF3();

    EXPECT_EQ(h.probe().comboBox, row.accepted ? comboBox : kNone);
    EXPECT_EQ(std::wstring(h.probe().comboClass), row.accepted ? row.comboClass : L"")
        << "the class is kept as the window has it";
    // A walk that finds nothing still ends in one host command.
    EXPECT_EQ(h.Sent(host::kRunCommand), 1);
  }
}

TEST(FindBarProbeCases, AComboBoxWithoutGrandparentOrRectanglesIsPassedOverAndTheWalkGoesOn) {
  const struct {
    const char* name;
    std::function<WindowHandle(FindBarProbeHarness&, WindowHandle rebar)> add;  // answers the combo box
  } rows[] = {
      {"parent without a parent",
       [](FindBarProbeHarness& h, WindowHandle) {
         // Placed directly in the frame, the box has the frame as its parent, and the frame has
         // none, so there is no grandparent to measure.
         return h.platform.AddWindow(h.frame, L"ComboBox", L"stray").handle;
       }},
      {"parent's rectangle unreadable",
       [](FindBarProbeHarness& h, WindowHandle rebar) {
         const WindowHandle comboBox = h.AddComboBox(rebar, 140, 100, L"stray");
         h.platform.window(h.platform.GetParent(comboBox)).rectFails = true;
         return comboBox;
       }},
      {"grandparent's rectangle unreadable",
       [](FindBarProbeHarness& h, WindowHandle rebar) {
         const WindowHandle comboBox = h.AddComboBox(rebar, 140, 100, L"stray");
         // Two steps up from the combo box is the band; the bar's rectangle stays readable, so
         // this row fails on the second of the two edges.
         h.platform.window(h.platform.GetParent(h.platform.GetParent(comboBox))).rectFails = true;
         return comboBox;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindBarProbeHarness h;
    const WindowHandle rebar = h.AddRebar(h.frame);
    const WindowHandle stray = row.add(h, rebar);
    // Under the same rebar as two of the strays and added after them, so a walk that stopped at an
    // unreadable rectangle would miss it.
    const WindowHandle good = h.AddComboBox(rebar, 140, 100);
    h.CommandWithF3();

    // Guards the comparisons below, which would prove nothing if both names meant one window.
    EXPECT_NE(stray, good);
    EXPECT_EQ(h.probe().comboBox, good);
    EXPECT_EQ(h.OtherLines(), (std::vector<std::wstring>{
                                  GapLine(good, h.platform.GetParent(good), 100, 140, 40),
                                  SummaryLine(h.frame, rebar, good, L"ComboBox", L"needle"), L"N:0,6\n"}))
        << "only the combo box with edges to compare is traced";
  }
}

TEST(FindBarProbeCases, TheFindCommandFollowsTheComboTextAndTheLastWord) {
  for (const FindCommandCase& row : FindCommandCases()) {
    // A row says only whether there is a last word; "words" stands in for one and has five
    // letters, which is the first number of the lengths line.
    const wchar_t* lastWord = row.lastWord ? L"words" : L"";
    SCOPED_TRACE(Utf8(std::wstring(row.comboText ? row.comboText : L"(none)") + L" / " + lastWord));
    FindBarProbeHarness h;
    std::wcscpy(h.app.searchState().LastWord, lastWord);
    // A null text means no find bar at all, which is a different case from a find bar whose box is
    // empty.
    if (row.comboText != nullptr) h.AddFindBar(row.comboText);
    h.CommandWithF3();

    // The lengths line is the last trace of a command, so back() finds it whether or not a summary
    // came before.
    EXPECT_EQ(h.platform.traces.back(), row.lengths);
    EXPECT_TRUE(SequenceMatches({{host::kRunCommand, row.command, ""}}, h.platform.editor.log()));
    EXPECT_EQ(std::wstring(h.app.searchState().LastWord), lastWord) << "the command only reads the last word";
  }
}

// Being the fixture and the harness at once lets a test use the helpers unqualified; gtest makes a
// new object for each test, so windows, traces and key states do not carry over.
class FindBarProbeTest : public ::testing::Test, public FindBarProbeHarness {};

// The menu is built by an earlier host event, which is left out here, so with F3 up the command
// has nothing to show. The find bar is there so that a walk, had one started, would have had
// something to find.
TEST_F(FindBarProbeTest, F3UpBeforeAnyEventShowsNoMenuAndWalksNothing) {
  AddFindBar();
  Command();

  EXPECT_EQ(Calls(SeamCall::GetParent), 0);
  EXPECT_EQ(Calls(SeamCall::EnumChildWindows), 0);
  EXPECT_TRUE(platform.traces.empty());
  EXPECT_TRUE(platform.editor.log().empty());
}

// The gaps are 40, 200 and 20, so the middle box is refused. It is traced but does not clear the
// first one, and the third then replaces the first. Their texts differ in length, so the 6 in the
// lengths line also points to "second".
TEST_F(FindBarProbeTest, TheLastOfTwoAcceptedComboBoxesWins) {
  const WindowHandle rebar = AddRebar(frame);
  const WindowHandle first = AddComboBox(rebar, 140, 100, L"first");
  const WindowHandle rejected = AddComboBox(rebar, 300, 100, L"rejected");
  const WindowHandle second = AddComboBox(rebar, 120, 100, L"second");
  CommandWithF3();

  EXPECT_EQ(OtherLines(), (std::vector<std::wstring>{
                              GapLine(first, platform.GetParent(first), 100, 140, 40),
                              GapLine(rejected, platform.GetParent(rejected), 100, 300, 200),
                              GapLine(second, platform.GetParent(second), 100, 120, 20),
                              SummaryLine(frame, rebar, second, L"ComboBox", L"second"),
                              L"N:0,6\n",
                          }));
  EXPECT_EQ(std::wstring(probe().comboText), L"second");
}

// A later visible rebar replaces an earlier one, while the hidden third one leaves the second in
// place.
TEST_F(FindBarProbeTest, TheLastVisibleRebarIsKept) {
  const WindowHandle first = AddRebar(frame);
  const WindowHandle second = AddRebar(frame);
  platform.window(AddRebar(frame)).visible = false;
  CommandWithF3();

  EXPECT_EQ(probe().rebar, second);
  EXPECT_NE(probe().rebar, first);
}

// The record keeps empty texts when no box was found, so the summary shows just the comma between
// them. With "abc" as last word and no combo text the lengths are 3,0, and the command becomes the
// one that finds the word.
TEST_F(FindBarProbeTest, ARebarWithoutComboBoxShowsNoneAndTwoEmptyTexts) {
  const WindowHandle rebar = AddRebar(frame);
  std::wcscpy(app.searchState().LastWord, L"abc");
  CommandWithF3();

  EXPECT_EQ(OtherLines(),
            (std::vector<std::wstring>{Hex(frame) + L":" + Hex(rebar) + L":0x0 ,\n", L"N:3,0\n"}));
  EXPECT_TRUE(SequenceMatches({{host::kRunCommand, host::kCommandFindWord, ""}}, platform.editor.log()));
}

// The walk is a single pass: a box met before any rebar is passed over without a gap line, and
// keeping a rebar later does not bring it back, although its gap of 40 would be accepted.
TEST_F(FindBarProbeTest, AComboBoxBeforeTheFirstRebarIsNotLookedAtAgain) {
  AddComboBox(frame, 140, 100);
  const WindowHandle rebar = AddRebar(frame);
  CommandWithF3();

  EXPECT_EQ(probe().comboBox, kNone);
  EXPECT_EQ(OtherLines(),
            (std::vector<std::wstring>{SummaryLine(frame, rebar, kNone, L"", L""), L"N:0,0\n"}));
}

TEST_F(FindBarProbeTest, WindowLinesAreNumberedFromOneAtEveryCommand) {
  AddFindBar();
  for (int command = 1; command <= 2; ++command) {
    SCOPED_TRACE(command);
    // Traces add up over commands; without this the second round would collect ten lines.
    platform.traces.clear();
    CommandWithF3();
    std::vector<std::wstring> numbers;
    // Six characters are the number padded to four, the colon and the blank.
    for (const auto& line : WindowLines()) numbers.push_back(line.substr(0, 6));
    // The host window, the rebar, the band, the bar and the combo box, in the walk's order.
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"   1: ", L"   2: ", L"   3: ", L"   4: ", L"   5: "}));
  }
}

TEST_F(FindBarProbeTest, EveryCommandStartsFromAnEmptyRecord) {
  const WindowHandle comboBox = AddFindBar();
  CommandWithF3();
  ASSERT_EQ(probe().comboBox, comboBox);

  // The same box now fails the test because its parent's edge cannot be read, so anything left of
  // it in the record after the second command would have come from the first.
  platform.window(platform.GetParent(comboBox)).rectFails = true;
  platform.traces.clear();
  platform.editor.ClearLog();
  CommandWithF3();

  EXPECT_EQ(probe().comboBox, kNone);
  EXPECT_EQ(std::wstring(probe().comboText), L"");
  EXPECT_EQ(std::wstring(probe().comboClass), L"");
  EXPECT_EQ(platform.traces.back(), L"N:0,0\n");
  EXPECT_TRUE(SequenceMatches({{host::kRunCommand, host::kCommandFind, ""}}, platform.editor.log()));
}

// The last place of the buffer is for the terminating null, so kTextLength - 1 characters are
// kept. The lengths line counts what was kept, 4095, not the 5000 the window has.
TEST_F(FindBarProbeTest, AComboTextLongerThanTheBufferIsCut) {
  const std::wstring longText(5000, L'x');
  AddFindBar(longText);
  CommandWithF3();

  EXPECT_EQ(std::wstring(probe().comboText), longText.substr(0, FindBarProbe::kTextLength - 1));
  EXPECT_EQ(platform.traces.back(), L"N:0,4095\n");
  EXPECT_TRUE(
      SequenceMatches({{host::kRunCommand, host::kCommandFindToolbarText, ""}}, platform.editor.log()));
}

// A window of another thread that is busy does not answer WM_GETTEXT: the probe waits a short while
// for each text, never without limit, and a window that did not answer has no text; the walk goes on.
TEST_F(FindBarProbeTest, BusyWindowHasNoTextAndEveryTextReadWaitsBriefly) {
  const WindowHandle busyBox = AddFindBar(L"needle");
  platform.window(busyBox).busy = true;
  // Comes after the busy box in the walk, so its line at the end shows that the unanswered read
  // did not stop the walk.
  const WindowHandle label = platform.AddWindow(frame, L"Static", L"after").handle;
  CommandWithF3();

  EXPECT_EQ(std::wstring(probe().comboText), L"") << "the busy combo box's text";
  EXPECT_EQ(probe().comboBox, busyBox) << "it is still the find toolbar's";
  // The box is kept but its text is empty, and it is the text that selects the toolbar command, so
  // the plain find goes out.
  EXPECT_TRUE(SequenceMatches({{host::kRunCommand, host::kCommandFind, ""}}, platform.editor.log()));
  ASSERT_FALSE(platform.textWaits.empty());
  for (std::uint32_t wait : platform.textWaits) {
    EXPECT_GT(wait, 0u);
    EXPECT_LE(wait, 100u) << "a short limit";
  }
  const std::vector<std::wstring> lines = WindowLines();
  ASSERT_FALSE(lines.empty());
  // Looks for the opening bracket and the text alone, because padding stands between a short text
  // and its closing bracket.
  EXPECT_NE(lines.back().find(L"[after"), std::wstring::npos) << "the walk went on to " << Hex(label);
}

TEST(FindBarProbeLineCases, AWindowsLineShowsItsNumberHandleStateLettersClassAndText) {
  const std::wstring padded = L"hello" + std::wstring(45, L' ');
  const struct {
    const char* name;
    std::function<void(FindBarProbeHarness&, FakeWindows::Window&)> set;
    const wchar_t* letters;
    std::wstring classAndText;
  } rows[] = {
      // Another thread destroys it as the walk hands it over: every query answers for no window.
      {"gone before it is asked about",
       [](FindBarProbeHarness& h, FakeWindows::Window& w) {
         // The handle is copied into the callback because w refers to the window that the callback
         // destroys. The host window is visited as well and has to survive, hence the comparison.
         // O still shows for the destroyed window, since a window that is gone has no owner to
         // report.
         h.platform.beforeVisit = [&h, handle = w.handle](WindowHandle visited) {
           if (visited == handle) h.platform.Destroy(visited);
         };
       },
       L"O _ _ _ _ _ _", L"[] [" + std::wstring(50, L' ') + L"]"},
      {"a window", [](FindBarProbeHarness&, FakeWindows::Window&) {}, L"O _ _ _ _ _ W", L""},
      {"owned", [](FindBarProbeHarness& h, FakeWindows::Window& w) { w.owner = h.frame; }, L"_ _ _ _ _ _ W",
       L""},
      {"unicode", [](FindBarProbeHarness&, FakeWindows::Window& w) { w.unicode = true; }, L"O U _ _ _ _ W",
       L""},
      {"visible", [](FindBarProbeHarness&, FakeWindows::Window& w) { w.visible = true; }, L"O _ V _ _ _ W",
       L""},
      {"enabled", [](FindBarProbeHarness&, FakeWindows::Window& w) { w.enabled = true; }, L"O _ _ E _ _ W",
       L""},
      {"iconic", [](FindBarProbeHarness&, FakeWindows::Window& w) { w.iconic = true; }, L"O _ _ _ I _ W",
       L""},
      {"zoomed", [](FindBarProbeHarness&, FakeWindows::Window& w) { w.zoomed = true; }, L"O _ _ _ _ Z W",
       L""},
      {"everything holds",
       [](FindBarProbeHarness& h, FakeWindows::Window& w) {
         w.owner = h.frame;
         w.unicode = w.visible = w.enabled = w.iconic = w.zoomed = true;
       },
       L"_ U V E I Z W", L""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindBarProbeHarness h;
    // A chosen handle makes the expected line exact: 0xABC is printed as 0x00000ABC.
    FakeWindows::Window& window =
        h.platform.AddWindowAs(static_cast<WindowHandle>(0xABC), h.frame, L"Edit", L"hello");
    // The fake creates windows with some of these states on, so all are cleared first and a row
    // then turns on just what it names.
    window.unicode = window.visible = window.enabled = window.iconic = window.zoomed = false;
    row.set(h, window);
    h.CommandWithF3();

    ASSERT_EQ(h.WindowLines().size(), 2u);
    // An empty string in a row stands for the usual class and text; only the destroyed window
    // spells out its own.
    const std::wstring classAndText =
        row.classAndText.empty() ? L"[Edit] [" + padded + L"]" : row.classAndText;
    EXPECT_EQ(h.WindowLines()[1],
              L"   2: 0x00000ABC " + std::wstring(row.letters) + L" " + classAndText + L"\n");
  }
}

// Fifty is the least width, not a limit: 60 characters come out whole, and a window without text
// gets 50 blanks. The second handle fills all eight digits, so it shows without leading zeros.
TEST_F(FindBarProbeTest, ATextOfFiftyOrMoreIsNotPaddedAndAnEmptyOneIsAllPadding) {
  platform.window(FakePlatform::kHostWindow).text = std::wstring(60, L'y');
  platform.AddWindowAs(static_cast<WindowHandle>(0x7FFFFFF0), frame, L"Static");
  CommandWithF3();

  ASSERT_EQ(WindowLines().size(), 2u);
  EXPECT_EQ(WindowLines()[0],
            L"   1: 0x00001A2B O U V E _ _ W [EditorClient] [" + std::wstring(60, L'y') + L"]\n");
  EXPECT_EQ(WindowLines()[1], L"   2: 0x7FFFFFF0 O U V E _ _ W [Static] [" + std::wstring(50, L' ') + L"]\n");
}

}  // namespace
}  // namespace wordpluck::testing
