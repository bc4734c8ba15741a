// The contract of the seam's files, window tree, menus and debug window: what the find in files, the
// find-toolbar probe, the settings menu and the debug window rely on, held alike against the fake
// and the system.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "contract/SeamContract.h"

namespace wordpluck::testing {

std::string ServiceName(const ::testing::TestParamInfo<PlatformFactory>& info) { return info.param.name; }

// Menu items compare as the menu shows them: a separator's id and text do not count.
bool operator==(const PlatformUnderTest::MenuItem& a, const PlatformUnderTest::MenuItem& b) {
  return a.separator == b.separator && a.checked == b.checked &&
         (a.separator || (a.id == b.id && a.text == b.text));
}
void PrintTo(const PlatformUnderTest::MenuItem& item, std::ostream* out) {
  if (item.separator) {
    *out << "separator";
  } else {
    *out << item.id << " \"" << item.text << "\"" << (item.checked ? " checked" : "");
  }
}

namespace {

constexpr std::uint32_t kDirectory = kAttributeDirectory;
constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// --- files ---------------------------------------------------------------------------------------

struct Listed {
  std::string name;
  bool folder;
  bool operator==(const Listed& other) const { return name == other.name && folder == other.folder; }
};
void PrintTo(const Listed& entry, std::ostream* out) { *out << entry.name << (entry.folder ? "\\" : ""); }

// Every entry a search of pattern gives, in its order; an empty list when it cannot start.
std::vector<Listed> List(FileService& files, const std::wstring& pattern) {
  std::vector<Listed> listed;
  DirectoryEntry entry;
  const FindHandle search = files.FindFirstFileExW(pattern, entry);
  if (search == FindHandle::Invalid) return listed;
  do {
    listed.push_back({Narrow(entry.name), (entry.attributes & kDirectory) != 0});
  } while (files.FindNextFileW(search, entry));
  EXPECT_FALSE(files.FindNextFileW(search, entry)) << "the end of a search stays the end";
  files.FindClose(search);
  return listed;
}

// Wine and NTFS list a folder's entries by name compared in upper case, "." and ".." first, whatever
// order they were made in; FAT lists them in the order they were made, so on Windows this holds for
// an NTFS temporary folder only. The walk of the find in files keeps this order.
TEST_P(FileContract, SearchListsDotEntriesThenEveryEntryOnceByUpperCaseName) {
  for (const wchar_t* name : {L"b.txt", L"_under", L"A.txt", L"c.TXT", L"a2"}) under().MakeFile(name, "x");
  under().MakeFolder(L"Zed");
  under().MakeFile(L"Zed\\inner.txt", "x");
  const std::vector<Listed> expected = {{".", true},   {"..", true},     {"A.txt", false},
                                        {"a2", false}, {"b.txt", false}, {"c.TXT", false},
                                        {"Zed", true}, {"_under", false}};
  for (const std::wstring& pattern : {under().Folder() + L"\\*.*", under().Folder() + L"\\\\*.*"}) {
    SCOPED_TRACE(Narrow(pattern));
    EXPECT_EQ(List(platform(), pattern), expected);
  }
}

TEST_P(FileContract, SearchOfAMissingFolderOrOfAFileCannotStart) {
  under().MakeFile(L"file.txt", "x");
  for (const wchar_t* folder : {L"missing", L"file.txt"}) {
    SCOPED_TRACE(Narrow(folder));
    DirectoryEntry entry;
    EXPECT_EQ(platform().FindFirstFileExW(under().Folder() + L"\\" + folder + L"\\*.*", entry),
              FindHandle::Invalid);
  }
}

// The entry of name in its folder's listing, as the search gives it.
DirectoryEntry ListedEntry(FileService& files, const std::wstring& folder, const std::wstring& name) {
  DirectoryEntry entry;
  DirectoryEntry found;
  const FindHandle search = files.FindFirstFileExW(folder + L"\\*.*", entry);
  if (search == FindHandle::Invalid) return found;
  do {
    if (entry.name == name) found = entry;
  } while (files.FindNextFileW(search, entry));
  files.FindClose(search);
  return found;
}

// The listing carries each file's size, the low 32 bits with the high ones beside, whoever holds the
// file open and however they share it: the walk measures files without opening them.
TEST_P(FileContract, ListingGivesEverySizeInTwoHalvesWhoeverHoldsTheFile) {
  const struct {
    const wchar_t* name;
    std::uint64_t size;
    bool held;
    PlatformUnderTest::Hold hold;
  } rows[] = {
      {L"empty", 0, false, PlatformUnderTest::Hold::WithoutSharing},
      {L"five", 5, false, PlatformUnderTest::Hold::WithoutSharing},
      {L"over1MiB", kMiB + 1, false, PlatformUnderTest::Hold::WithoutSharing},
      {L"beyond4GiB", 4 * kGiB + 5, false, PlatformUnderTest::Hold::WithoutSharing},
      {L"locked.db", kMiB + 7, true, PlatformUnderTest::Hold::WithoutSharing},
      {L"growing.log", kMiB + 9, true, PlatformUnderTest::Hold::WritingSharingReadAndWrite},
  };
  for (const auto& row : rows) {
    if (row.size <= 5) {
      under().MakeFile(row.name, std::string(row.size, 'x'));
    } else {
      under().MakeLargeFile(row.name, row.size);
    }
    if (row.held) under().HoldOpen(row.name, row.hold);
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.name));
    const DirectoryEntry entry = ListedEntry(platform(), under().Folder(), row.name);
    EXPECT_EQ(entry.name, row.name);
    EXPECT_EQ(entry.sizeLow, static_cast<std::uint32_t>(row.size));
    EXPECT_EQ(entry.sizeHigh, static_cast<std::uint32_t>(row.size >> 32));
  }
}

TEST_P(FileContract, ExistenceAsksForAFileOrAFolderInAnyCase) {
  under().MakeFile(L"ignoreext.txt", "");
  under().MakeFolder(L"sub");
  const struct {
    const wchar_t* name;
    bool exists;
  } rows[] = {{L"ignoreext.txt", true}, {L"IGNOREEXT.TXT", true}, {L"sub", true}, {L"missing.txt", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.name));
    EXPECT_EQ(platform().FileExists(under().Folder() + L"\\" + row.name), row.exists);
  }
}

// Every line ReadLine gives from a stream opened with mode on the file, count bytes at a time.
std::vector<std::string> Lines(Platform& platform, const std::wstring& path, const wchar_t* mode, int count) {
  std::vector<std::string> lines;
  const StreamHandle stream = platform.OpenStream(path, mode);
  if (stream == StreamHandle::None) return {"(cannot open)"};
  std::vector<char> line(static_cast<std::size_t>(count) + 1, '#');
  while (platform.ReadLine(stream, line.data(), count)) lines.emplace_back(line.data());
  platform.CloseStream(stream);
  return lines;
}

// Text mode drops a carriage return before a line feed; binary mode gives the bytes as they are, those
// of a code page's double-byte characters ("\x82\xa0") included.
TEST_P(FileContract, StreamsReadLinesInTextOrBinaryModeCutToTheBuffer) {
  under().MakeFile(L"lines.txt", "first\r\nsecond\r\nlone\rcr\nlast");
  under().MakeFile(L"bytes.txt", "*.\x82\xa0;*.\xe9\r\nnext");
  under().MakeFile(L"empty.txt", "");
  const std::wstring lines = under().Folder() + L"\\lines.txt";
  const std::wstring empty = under().Folder() + L"\\empty.txt";
  EXPECT_EQ(Lines(platform(), lines, L"r", 64),
            (std::vector<std::string>{"first\n", "second\n", "lone\rcr\n", "last"}));
  EXPECT_EQ(Lines(platform(), lines, L"r", 4),
            (std::vector<std::string>{"fir", "st\n", "sec", "ond", "\n", "lon", "e\rc", "r\n", "las", "t"}));
  EXPECT_EQ(Lines(platform(), empty, L"r", 64), std::vector<std::string>{});
  EXPECT_EQ(Lines(platform(), lines, L"rb", 64),
            (std::vector<std::string>{"first\r\n", "second\r\n", "lone\rcr\n", "last"}));
  EXPECT_EQ(Lines(platform(), under().Folder() + L"\\bytes.txt", L"rb", 64),
            (std::vector<std::string>{"*.\x82\xa0;*.\xe9\r\n", "next"}));
  EXPECT_EQ(Lines(platform(), empty, L"rb", 64), std::vector<std::string>{});
}

// A read-only file opened for update is refused by Windows (and the fake); Wine run as root, as the
// tests run, opens it, since root passes over the permission Wine maps the attribute to. The contract
// leaves that case out.
TEST_P(FileContract, StreamsOpenWhatTheirModeAndTheFolderAllow) {
  under().MakeFolder(L"folder");
  under().MakeFile(L"locked.txt", "held");
  under().MakeFile(L"growing.log", "grows\n");
  under().HoldOpen(L"locked.txt", PlatformUnderTest::Hold::WithoutSharing);
  under().HoldOpen(L"growing.log", PlatformUnderTest::Hold::WritingSharingReadAndWrite);
  const struct {
    const wchar_t* name;
    const wchar_t* mode;
    bool opens;
  } rows[] = {
      {L"missing.txt", L"r", false},
      {L"folder", L"r", false},
      {L"missing\\new.txt", L"w+", false},  // in a folder that is not there
      {L"locked.txt", L"r", false},
      {L"growing.log", L"r", true},  // the C runtime shares reading and writing
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.name) + " " + Narrow(row.mode));
    const StreamHandle stream = platform().OpenStream(under().Folder() + L"\\" + row.name, row.mode);
    EXPECT_EQ(stream != StreamHandle::None, row.opens);
    if (stream != StreamHandle::None) platform().CloseStream(stream);
  }
}

TEST_P(FileContract, StreamMadeWithWPlusHoldsWhatWasWritten) {
  const std::wstring path = under().Folder() + L"\\ignoreext.txt";
  const StreamHandle made = platform().OpenStream(path, L"w+");
  ASSERT_NE(made, StreamHandle::None);
  EXPECT_TRUE(platform().WriteText(made, "*.exe;*.dll"));
  EXPECT_TRUE(platform().CloseStream(made));
  EXPECT_TRUE(platform().FileExists(path));
  EXPECT_EQ(Lines(platform(), path, L"r", 64), std::vector<std::string>{"*.exe;*.dll"});
}

// A new file made for binary writing holds the bytes as written: no line feed becomes CR LF.
TEST_P(FileContract, NewStreamMadeForBinaryWritingHoldsTheBytesAsWritten) {
  const std::wstring path = under().Folder() + L"\\made.txt";
  const StreamHandle made = platform().CreateNewStream(path, L"wb+");
  ASSERT_NE(made, StreamHandle::None);
  EXPECT_TRUE(platform().WriteText(made, "*.\x82\xa0\n*.b"));
  EXPECT_TRUE(platform().CloseStream(made));
  EXPECT_EQ(Lines(platform(), path, L"rb", 64), (std::vector<std::string>{"*.\x82\xa0\n", "*.b"}));
}

// Only a file that nobody holds open can be removed: neither another program, however it shares the
// file, nor a stream of this process, since none of them shares deletion.
TEST_P(FileContract, RemoveDeletesOnlyAFileNobodyHoldsOpen) {
  under().MakeFile(L"made.txt", "*.exe");
  under().MakeFile(L"locked.txt", "held");
  under().MakeFile(L"growing.log", "grows\n");
  under().MakeFile(L"read.txt", "ours");
  under().MakeFolder(L"folder");
  under().HoldOpen(L"locked.txt", PlatformUnderTest::Hold::WithoutSharing);
  under().HoldOpen(L"growing.log", PlatformUnderTest::Hold::WritingSharingReadAndWrite);
  const StreamHandle reading = platform().OpenStream(under().Folder() + L"\\read.txt", L"r");
  ASSERT_NE(reading, StreamHandle::None);
  const struct {
    const wchar_t* name;
    bool removed;
  } rows[] = {
      {L"made.txt", true},    {L"missing.txt", false}, {L"folder", false},
      {L"locked.txt", false}, {L"growing.log", false}, {L"read.txt", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.name));
    const std::wstring path = under().Folder() + L"\\" + row.name;
    const bool existed = platform().FileExists(path);
    EXPECT_EQ(platform().RemoveFile(path), row.removed);
    EXPECT_EQ(platform().FileExists(path), existed && !row.removed);
  }
  platform().CloseStream(reading);
}

// --- the window tree -----------------------------------------------------------------------------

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

// --- menus ---------------------------------------------------------------------------------------

using MenuItem = PlatformUnderTest::MenuItem;

TEST_P(MenuContract, InsertionsByPositionMakePlainItemsAndSeparators) {
  const MenuHandle menu = platform().CreatePopupMenu();
  ASSERT_NE(menu, MenuHandle::None);
  EXPECT_TRUE(platform().InsertMenuItemA(menu, 0, 1, "first"));
  EXPECT_TRUE(platform().InsertMenuItemA(menu, 1, 3, "third"));
  EXPECT_TRUE(platform().InsertMenuItemA(menu, 1, 2, "second"));  // between the two
  EXPECT_TRUE(platform().InsertSeparator(menu, 3));
  EXPECT_TRUE(platform().InsertMenuItemA(menu, 99, 6, "last"));  // past the end: appended
  EXPECT_EQ(under().MenuItems(menu),
            (std::vector<MenuItem>{{1, "first"}, {2, "second"}, {3, "third"}, {0, "", true}, {6, "last"}}));
  platform().DestroyMenu(menu);
}

TEST_P(MenuContract, MenuThatIsNotThereTakesNoItemsAndNoMarks) {
  const MenuHandle destroyed = platform().CreatePopupMenu();
  ASSERT_NE(destroyed, MenuHandle::None);
  platform().DestroyMenu(destroyed);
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
  EXPECT_EQ(under().MenuItems(menu), (std::vector<MenuItem>{{1, "one"}, {2, "two", false, true}}));
  platform().DestroyMenu(menu);
}

TEST_P(MenuContract, ShownMenuAnswersTheChosenIdAtThePointGiven) {
  const MenuHandle menu = platform().CreatePopupMenu();
  ASSERT_TRUE(platform().InsertMenuItemA(menu, 0, 11, "eleven"));
  ASSERT_TRUE(platform().InsertSeparator(menu, 1));
  ASSERT_TRUE(platform().InsertMenuItemA(menu, 2, 12, "twelve"));
  for (const std::uint32_t choice : {11u, 12u, 0u}) {
    SCOPED_TRACE(choice);
    under().ChooseWhenShown(menu, choice);
    EXPECT_EQ(platform().TrackPopupMenuEx(menu, {120, 90}, under().MenuOwner()),
              static_cast<std::int32_t>(choice));
    EXPECT_EQ(under().LastMenuCorner().x, 120);
    EXPECT_EQ(under().LastMenuCorner().y, 90);
  }
  platform().DestroyMenu(menu);
}

TEST_P(MenuContract, CursorIsReadInScreenCoordinates) {
  under().MoveCursor({211, 157});
  ScreenPoint at;
  ASSERT_TRUE(platform().GetCursorPos(at));
  EXPECT_EQ(at.x, 211);
  EXPECT_EQ(at.y, 157);
}

// --- the debug window ----------------------------------------------------------------------------

// A debug window for the length of a scope.
class DebugWindowOf {
 public:
  explicit DebugWindowOf(PlatformUnderTest& under)
      : windows_(under.platform()), window_(windows_.CreateDebugWindow(L"Wordpluck DebugWindow")) {}
  ~DebugWindowOf() {
    if (window_ != WindowHandle::None) windows_.DestroyDebugWindow(window_);
  }
  WindowHandle get() const { return window_; }

 private:
  DebugWindowService& windows_;
  WindowHandle window_;
};

TEST_P(DebugWindowContract, MadeHiddenWithItsTitleAndShownAndHiddenOnRequest) {
  DebugWindowOf window(under());
  ASSERT_NE(window.get(), WindowHandle::None);
  EXPECT_EQ(Narrow(under().DebugWindowTitle(window.get())), "Wordpluck DebugWindow");
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "");
  EXPECT_FALSE(platform().IsDebugWindowShown(window.get())) << "made hidden";

  platform().ShowDebugWindow(window.get());
  EXPECT_TRUE(platform().IsDebugWindowShown(window.get()));
  platform().ShowDebugWindow(window.get());
  EXPECT_TRUE(platform().IsDebugWindowShown(window.get())) << "shown twice is shown";
  platform().HideDebugWindow(window.get());
  EXPECT_FALSE(platform().IsDebugWindowShown(window.get()));
}

// One update takes characters away at the start and adds text at the end; the text grows past the
// 30,000 characters an edit control holds by default; dropping more than there is empties it.
TEST_P(DebugWindowContract, OneUpdateDropsTheStartAndAddsAtTheEnd) {
  DebugWindowOf window(under());
  ASSERT_NE(window.get(), WindowHandle::None);
  platform().ShowDebugWindow(window.get());

  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 0, L"first\r\nsel(0x01)"));
  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 0, L"[7:0]\r\n"));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "first\r\nsel(0x01)[7:0]\r\n");

  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 7, L"x\r\n"));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "sel(0x01)[7:0]\r\nx\r\n");
  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 16, L""));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "x\r\n");

  const std::wstring line(99, L'x');
  std::wstring many;
  for (int i = 0; i < 400; ++i) many += line + L"\r\n";
  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 0, many.c_str()));
  EXPECT_EQ(under().DebugWindowText(window.get()).size(), 3 + many.size());

  EXPECT_TRUE(platform().UpdateDebugText(window.get(), SIZE_MAX, L"new"));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "new");
}

// Where the user's selection and caret are after an update: a selection on its text, a caret at the
// end at the new end, a caret elsewhere on its character.
TEST_P(DebugWindowContract, UpdateKeepsTheUsersSelectionOnItsText) {
  const struct {
    const char* name;
    std::size_t start, end;  // in "old\r\nsel\r\n"
    std::size_t dropped;
    std::size_t wantStart, wantEnd;  // in the text after, "sel\r\nnew\r\n" or "old\r\nsel\r\nnew\r\n"
  } rows[] = {
      {"caret at the end follows it", 10, 10, 0, 15, 15},
      {"caret at the end follows it past a drop", 10, 10, 5, 10, 10},
      {"caret elsewhere stays on its character", 6, 6, 5, 1, 1},
      {"selection after the dropped lines moves with its text", 5, 8, 5, 0, 3},
      {"selection with nothing dropped stays", 0, 3, 0, 0, 3},
      {"selection that all went leaves the caret at the end", 0, 3, 5, 10, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DebugWindowOf window(under());
    ASSERT_NE(window.get(), WindowHandle::None);
    platform().ShowDebugWindow(window.get());
    ASSERT_TRUE(platform().UpdateDebugText(window.get(), 0, L"old\r\nsel\r\n"));
    under().SelectInDebugWindow(window.get(), row.start, row.end);

    ASSERT_TRUE(platform().UpdateDebugText(window.get(), row.dropped, L"new\r\n"));

    EXPECT_EQ(under().DebugWindowSelection(window.get()), std::make_pair(row.wantStart, row.wantEnd));
  }
}

// Only the thread that made the window can destroy it. Another thread, an unload on a thread of the
// editor's other than its user-interface thread, leaves it with the system's procedure and asks the
// window's own thread to destroy it, which it does when it next reads its queue.
TEST_P(DebugWindowContract, AnotherThreadLeavesTheWindowToItsOwnThread) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    const WindowHandle window = platform().CreateDebugWindow(L"Wordpluck DebugWindow");
    ASSERT_NE(window, WindowHandle::None);
    if (shown) platform().ShowDebugWindow(window);
    EXPECT_TRUE(platform().IsDebugWindowOfThisThread(window));
    bool ofThatThread = true;
    under().OnAnotherThread([&] {
      ofThatThread = platform().IsDebugWindowOfThisThread(window);
      platform().AbandonDebugWindow(window);
    });
    EXPECT_FALSE(ofThatThread);
    EXPECT_FALSE(under().DebugWindowExists(window)) << "the window's thread did not destroy it";
  }
}

// Every way the user closes the window only hides it, with its text; it shows again on request.
TEST_P(DebugWindowContract, ClosingOnlyHidesTheWindowWithItsText) {
  for (const auto how : {PlatformUnderTest::Close::Message, PlatformUnderTest::Close::SystemCommand}) {
    SCOPED_TRACE(how == PlatformUnderTest::Close::Message ? "WM_CLOSE" : "SC_CLOSE");
    DebugWindowOf window(under());
    ASSERT_NE(window.get(), WindowHandle::None);
    platform().ShowDebugWindow(window.get());
    ASSERT_TRUE(platform().UpdateDebugText(window.get(), 0, L"kept\r\n"));

    under().CloseDebugWindow(window.get(), how);

    EXPECT_TRUE(under().DebugWindowExists(window.get()));
    EXPECT_FALSE(platform().IsDebugWindowShown(window.get()));
    EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "kept\r\n");
    platform().ShowDebugWindow(window.get());
    EXPECT_TRUE(platform().IsDebugWindowShown(window.get()));
  }
}

TEST_P(DebugWindowContract, DestroyedWindowIsGoneAndAnotherCanBeMade) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    const WindowHandle window = platform().CreateDebugWindow(L"Wordpluck DebugWindow");
    ASSERT_NE(window, WindowHandle::None);
    if (shown) platform().ShowDebugWindow(window);
    platform().DestroyDebugWindow(window);
    EXPECT_FALSE(under().DebugWindowExists(window));
  }
}

}  // namespace

}  // namespace wordpluck::testing
