// The settings: loaded from the host's profile at the first event 0x400, shown in the popup menu with
// their check marks, switched by the user's choice and saved at once; the sixth shows and hides the
// debug window, and its check mark follows the window.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/HostLog.h"
#include "common/HostSequences.h"
#include "common/PluginHarness.h"
#include "host/HostMessages.h"

namespace wordpluck::testing {
namespace {

// The flags in table order.
using Flags = std::array<int, kSettingCount>;

Flags FlagsOf(const PluginMain& app) {
  Flags flags = {};
  for (const SettingRow& row : kSettingRows) flags[IndexOf(row.id)] = app.settings().flag(row.id);
  return flags;
}

// The defaults, with the values given for some settings.
Flags With(std::initializer_list<std::pair<Setting, int>> values) {
  Flags flags = {};
  for (const SettingRow& row : kSettingRows) flags[IndexOf(row.id)] = row.initial;
  for (const auto& [id, value] : values) flags[IndexOf(id)] = value;
  return flags;
}

Flags All(int value) {
  Flags flags = {};
  flags.fill(value);
  return flags;
}

const Flags kDefaults = With({});
const std::int32_t kDebugDisplayItem = CommandOf(Setting::DebugDisplay);

struct StoredValue {
  const wchar_t* key;
  std::vector<std::uint8_t> bytes;
};

struct SettingsHarness : PluginHarness {
  void Store(const StoredValue& value) {
    platform.editor.profile[{L"Wordpluck", value.key}] = {4, value.bytes};
  }

  // What the profile holds for key: its type and bytes, as "4:01", or "absent".
  std::string Stored(const wchar_t* key) const {
    const auto it = platform.editor.profile.find({L"Wordpluck", key});
    if (it == platform.editor.profile.end()) return "absent";
    std::string text = std::to_string(it->second.type) + ":";
    for (std::uint8_t byte : it->second.bytes) {
      char two[3];
      std::snprintf(two, sizeof two, "%02x", byte);
      text += two;
    }
    return text;
  }

  Flags Current() const { return FlagsOf(app); }
  void Set(const Flags& flags) {
    for (const SettingRow& row : kSettingRows)
      app.settings().flag(row.id) = static_cast<std::uint8_t>(flags[IndexOf(row.id)]);
  }

  void Load() { Events(host::kEventStoreValue, 5); }

  // Shows the menu with the user's answer scripted; forgets what came before.
  void Choose(std::int32_t choice) {
    platform.choice = choice;
    platform.editor.ClearLog();
    platform.traces.clear();
    app.settings().ShowMenu(FakePlatform::kHostWindow);
  }

  const FakeMenus::Menu& Menu() const {
    const FakeMenus::Menu* menu = platform.MenuOf(app.settings().menu());
    EXPECT_NE(menu, nullptr) << "no settings menu";
    static const FakeMenus::Menu kNone;
    return menu != nullptr ? *menu : kNone;
  }
};

class SettingsTest : public ::testing::Test, public SettingsHarness {};

TEST_F(SettingsTest, FirstEventReadsEveryRowInTableOrder) {
  Load();

  EXPECT_TRUE(SequenceMatches(LoadDefaults(), platform.editor.log()));
}

TEST_F(SettingsTest, LoadedFlagsFollowTheStoredBytes) {
  struct Case {
    const char* name;
    std::vector<StoredValue> profile;
    Flags expected;
  };
  const Case cases[] = {
      {"nothing stored: the defaults", {}, kDefaults},
      {"one byte 0 for CtrlorAlt beside ToClipboard",
       {{L"ToClipboard", {1}}, {L"CtrlorAlt", {0}}},
       With({{Setting::ToClipboard, 1}, {Setting::CtrlorAlt, 0}})},
      {"a 32-bit 1", {{L"ToClipboard", {1, 0, 0, 0}}}, With({{Setting::ToClipboard, 1}})},
      {"a 32-bit 256: the lowest byte is 0",
       {{L"SaveHistory", {0, 1, 0, 0}}},
       With({{Setting::SaveHistory, 0}})},
      {"a stored 2 is kept as it is", {{L"IgnoreSelf", {2}}}, With({{Setting::IgnoreSelf, 2}})},
      {"DebugDisplay is loaded too", {{L"DebugDisplay", {1}}}, With({{Setting::DebugDisplay, 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PluginHarness fresh;
    // A value of the same name in another section is not the plug-in's.
    fresh.platform.editor.profile[{L"Other", L"CtrlorAlt"}] = {4, {0}};
    for (const StoredValue& value : c.profile)
      fresh.platform.editor.profile[{L"Wordpluck", value.key}] = {4, value.bytes};

    fresh.Events(host::kEventStoreValue);

    EXPECT_EQ(FlagsOf(fresh.app), c.expected);
    EXPECT_EQ(fresh.Calls(SeamCall::CreateDebugWindow), 0) << "a stored DebugDisplay makes no window";
  }
}

TEST_F(SettingsTest, FailedReadLeavesItsFlagAsItWas) {
  for (const SettingRow& row : kSettingRows) Store({row.key, {2}});
  platform.Fail(SeamCall::SendMessageA, 1);  // the second read

  Load();

  Flags expected = All(2);
  expected[IndexOf(kSettingRows[1].id)] = kSettingRows[1].initial;
  EXPECT_EQ(Current(), expected);
}

TEST_F(SettingsTest, SecondEventNeitherAddsItemsNorReloads) {
  Load();
  const std::size_t items = Menu().items.size();
  Store({L"CtrlorAlt", {0}});
  platform.editor.ClearLog();

  Events(host::kEventStoreValue, 9);

  EXPECT_EQ(platform.editor.Count(host::kReadProfile), 0);
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 1);
  EXPECT_EQ(Menu().items.size(), items);
  EXPECT_EQ(Calls(SeamCall::CreatePopupMenu), 1);
  EXPECT_EQ(platform.LiveMenus(), 1);
}

TEST_F(SettingsTest, MenuHoldsTheFiveSettingsThenTheDebugWindowItem) {
  Load();

  struct Row {
    bool separator;
    std::uint32_t id;
    const char* text;
  };
  const Row expected[] = {
      {false, 1, "To Clipboard"},    {false, 2, "Ctrl or Alt"},      {false, 3, "Save History"},
      {false, 4, "Ignore SelfFile"}, {false, 5, "Ignore LargeFile"}, {true, 0, ""},
      {false, 6, "DebugDisplay"},
  };
  const std::vector<FakeMenus::Item>& items = Menu().items;
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].separator, expected[i].separator);
    EXPECT_EQ(items[i].id, expected[i].id);
    EXPECT_EQ(items[i].text, expected[i].text);
    EXPECT_FALSE(items[i].checked) << "check marks are set when the menu is shown";
  }
}

TEST_F(SettingsTest, ShownMenuChecksTheSettingsThatAreOnAndTracesThem) {
  Load();
  struct Case {
    Flags flags;
    std::vector<std::wstring> traces;
  };
  // The second shows the marks set afresh: what was checked before is cleared.
  const Case cases[] = {
      {{1, 0, 2, 0, 255, 1},
       {L"1:ToClipboard:CHECKED\n", L"2:CtrlorAlt:UNCHECKED\n", L"3:SaveHistory:CHECKED\n",
        L"4:IgnoreSelf:UNCHECKED\n", L"5:IgnoreLarge:CHECKED\n", L"6:DebugDisplay:CHECKED\n"}},
      {{0, 1, 0, 1, 0, 0},
       {L"1:ToClipboard:UNCHECKED\n", L"2:CtrlorAlt:CHECKED\n", L"3:SaveHistory:UNCHECKED\n",
        L"4:IgnoreSelf:CHECKED\n", L"5:IgnoreLarge:UNCHECKED\n", L"6:DebugDisplay:UNCHECKED\n"}},
  };
  platform.cursor = {123, 456};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    Set(c.flags);
    // DebugDisplay's check mark says whether the window shows.
    if (c.flags[5] != 0) {
      ASSERT_TRUE(app.debugWindow().Show());
    } else {
      app.debugWindow().Hide();
    }
    platform.tracks.clear();

    Choose(0);

    EXPECT_EQ(platform.traces, c.traces);
    ASSERT_EQ(platform.tracks.size(), 1u);
    const FakeMenus::Track& shown = platform.tracks[0];
    EXPECT_EQ(shown.menu, app.settings().menu());
    EXPECT_EQ(shown.owner, FakePlatform::kHostWindow);
    EXPECT_EQ(shown.at.x, 123);
    EXPECT_EQ(shown.at.y, 456);
    std::vector<std::uint32_t> checked;
    for (const FakeMenus::Item& item : shown.shown)
      if (item.checked) checked.push_back(item.id);
    std::vector<std::uint32_t> on;
    for (const SettingRow& row : kSettingRows)
      if (c.flags[IndexOf(row.id)] != 0) on.push_back(static_cast<std::uint32_t>(CommandOf(row.id)));
    EXPECT_EQ(checked, on);
  }
}

TEST_F(SettingsTest, ChoosingASettingSwitchesItAndSavesItsOneByte) {
  struct Case {
    std::int32_t choice;
    const char* key;
    int before;
    int after;
  };
  const Case cases[] = {
      {2, "CtrlorAlt", 1, 0},   {1, "ToClipboard", 0, 1},
      {3, "SaveHistory", 2, 0},  // a stored 2 is on: shown checked, and switched off
      {4, "IgnoreSelf", 1, 0},  {5, "IgnoreLarge", 0, 1},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const auto row = static_cast<std::size_t>(c.choice - 1);
    Flags flags = kDefaults;
    flags[row] = c.before;
    Set(flags);
    platform.tracks.clear();

    Choose(c.choice);

    ASSERT_EQ(platform.tracks.size(), 1u);
    EXPECT_EQ(platform.tracks[0].shown[row].checked, c.before != 0);
    flags[row] = c.after;
    EXPECT_EQ(Current(), flags) << "only the chosen setting switches";
    EXPECT_TRUE(SequenceMatches(SaveSetting(c.key, c.before, c.after), platform.editor.log()));
    const std::wstring key(c.key, c.key + std::char_traits<char>::length(c.key));
    EXPECT_EQ(Stored(key.c_str()), "4:0" + std::to_string(c.after));
  }
}

TEST_F(SettingsTest, AnswerOfNoSettingChangesAndSavesNothing) {
  Load();
  const Flags before = {1, 0, 2, 1, 0, 0};
  Set(before);
  // 0: the menu was dismissed; the others are ids no setting has.
  for (std::int32_t answer : {0, static_cast<std::int32_t>(kSettingCount) + 1, -1, 1000}) {
    SCOPED_TRACE(answer);
    Choose(answer);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(platform.editor.Count(host::kWriteProfile), 0);
  }
  EXPECT_EQ(Calls(SeamCall::CreateDebugWindow), 0);
}

// A switch the profile did not take, as the value read back shows, is taken back and traced: the
// setting, and the check mark the menu shows next, stay what the profile holds, whatever the host
// answered to the write.
TEST(SettingsWriteFailures, SwitchTheProfileDidNotTakeIsTakenBackAndTraced) {
  const struct {
    const char* name;
    std::optional<std::uint8_t> stored;  // the setting's byte in the profile before, if any
    bool writeFails;                     // the write's host message fails; otherwise the host keeps nothing
    Setting setting;
    int kept;
    std::string storedAfter;
  } rows[] = {
      {"the write fails", 1, true, Setting::CtrlorAlt, 1, "4:01"},
      {"the host answers but keeps nothing", std::nullopt, false, Setting::ToClipboard, 0, "absent"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const wchar_t* const key = kSettingRows[IndexOf(row.setting)].key;
    SettingsHarness h;
    if (row.stored) h.Store({key, {*row.stored}});
    h.Load();
    if (row.writeFails) {
      h.platform.Fail(SeamCall::SendMessageA);  // the write
    } else {
      h.platform.editor.profileStoresWrites = false;  // answers every write, keeps none
    }

    h.Choose(CommandOf(row.setting));

    EXPECT_EQ(h.Current()[IndexOf(row.setting)], row.kept);
    EXPECT_EQ(h.Stored(key), row.storedAfter);
    EXPECT_EQ(h.platform.traces.back(), L"profile write failed: " + std::wstring(key) + L"\n");
    if (!row.writeFails) {
      EXPECT_TRUE(SequenceMatches(SaveSetting(Utf8(key), row.kept, 1 - row.kept), h.platform.editor.log()));
    }
  }
}

// A popup menu closes on an outside click only when its thread is in front: the host's top-level
// window comes to the front before the menu opens, and a null message is posted to the host after
// it closes, whatever the system answered.
TEST(SettingsMenuForeground, HostsTopLevelWindowComesToTheFrontAndANullMessageFollowsTheMenu) {
  constexpr WindowHandle kFrame = static_cast<WindowHandle>(0x7A00);
  const struct {
    const char* name;
    bool hostIsChild;
    std::optional<SeamCall> failing;
    WindowHandle front;  // the front window while the menu is open
  } rows[] = {
      {"a top-level host", false, std::nullopt, FakePlatform::kHostWindow},
      {"a host inside the frame", true, std::nullopt, kFrame},
      {"top-level window unknown", true, SeamCall::GetRootWindow, FakePlatform::kHostWindow},
      {"the system refuses the front", true, SeamCall::SetForegroundWindow, WindowHandle::None},
      {"the null message cannot be posted", true, SeamCall::PostNullMessage, kFrame},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.Events(host::kEventStoreValue);
    if (row.hostIsChild) h.platform.roots[FakePlatform::kHostWindow] = kFrame;
    h.platform.choice = 3;  // Save History
    if (row.failing) h.platform.Fail(*row.failing);
    h.platform.calls.clear();
    h.app.settings().ShowMenu(FakePlatform::kHostWindow);

    std::vector<SeamCall> order;
    for (SeamCall call : h.platform.calls)
      if (call == SeamCall::GetRootWindow || call == SeamCall::SetForegroundWindow ||
          call == SeamCall::TrackPopupMenuEx || call == SeamCall::PostNullMessage)
        order.push_back(call);
    EXPECT_EQ(order, (std::vector<SeamCall>{SeamCall::GetRootWindow, SeamCall::SetForegroundWindow,
                                            SeamCall::TrackPopupMenuEx, SeamCall::PostNullMessage}));
    ASSERT_EQ(h.platform.tracks.size(), 1u);
    EXPECT_EQ(h.platform.tracks[0].foreground, row.front);
    EXPECT_EQ(h.platform.nullsPosted.size(), row.failing == SeamCall::PostNullMessage ? 0u : 1u);
    for (WindowHandle posted : h.platform.nullsPosted) EXPECT_EQ(posted, FakePlatform::kHostWindow);
    EXPECT_EQ(h.app.settings().flag(Setting::SaveHistory), 0) << "the choice is taken as ever";
  }
}

TEST_F(SettingsTest, CommandBeforeAnyEventShowsNoMenu) {
  Set(All(1));
  platform.choice = 2;

  app.settings().ShowMenu(FakePlatform::kHostWindow);

  EXPECT_TRUE(platform.tracks.empty());
  EXPECT_TRUE(platform.traces.empty());
  EXPECT_EQ(Calls(SeamCall::GetCursorPos), 0);
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 1);
  EXPECT_TRUE(platform.editor.log().empty());
}

TEST_F(SettingsTest, FailedCursorReadShowsNoMenuAndChangesNothing) {
  Load();
  platform.Fail(SeamCall::GetCursorPos);

  Choose(2);

  EXPECT_TRUE(platform.tracks.empty());
  EXPECT_TRUE(platform.traces.empty());
  EXPECT_EQ(Calls(SeamCall::CheckMenuItem), 0);
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 1);
  EXPECT_TRUE(platform.editor.log().empty());
}

TEST_F(SettingsTest, MenuThatCouldNotBeMadeIsTriedAgainAtTheNextEvent) {
  Store({L"CtrlorAlt", {0}});
  platform.Fail(SeamCall::CreatePopupMenu);

  Load();

  EXPECT_EQ(app.settings().menu(), MenuHandle::None);
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 0) << "the settings are loaded all the same";
  EXPECT_EQ(Calls(SeamCall::InsertMenuItemA), 0);
  Choose(2);
  EXPECT_TRUE(platform.tracks.empty());
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 0);

  Store({L"CtrlorAlt", {1}});
  Load();

  EXPECT_NE(app.settings().menu(), MenuHandle::None);
  EXPECT_EQ(Menu().items.size(), kSettingCount + 1) << "the settings and the separator";
  EXPECT_EQ(platform.editor.Count(host::kReadProfile), static_cast<int>(kSettingCount)) << "loaded again";
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 1);
  Choose(2);
  EXPECT_EQ(platform.tracks.size(), 1u);
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 0);
}

// The text the debug window holds: the traces written while it showed, each line break as CR LF.
std::wstring WindowText(const FakePlatform& platform) {
  const FakeDebugWindow::Window* window = platform.OnlyDebugWindow();
  return window != nullptr ? window->text : L"(no window)";
}

TEST_F(SettingsTest, DebugDisplayShowsAndHidesTheWindowAndIsNeverSaved) {
  Load();

  Choose(kDebugDisplayItem);

  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 1);
  EXPECT_TRUE(platform.editor.log().empty()) << "nothing saved";
  const FakeDebugWindow::Window* window = platform.OnlyDebugWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title, L"Wordpluck DebugWindow");
  EXPECT_TRUE(window->shown);

  // Every trace from now on shows in the window too.
  Choose(0);
  app.FlushDebugWindow();  // as the command's end does
  const std::wstring checks =
      L"1:ToClipboard:UNCHECKED\r\n2:CtrlorAlt:CHECKED\r\n3:SaveHistory:CHECKED\r\n4:IgnoreSelf:CHECKED\r\n"
      L"5:IgnoreLarge:CHECKED\r\n6:DebugDisplay:CHECKED\r\n";
  EXPECT_EQ(Utf8(WindowText(platform)), Utf8(checks));

  // Switched off, the window hides and takes no trace; switched on again, the same window shows
  // with the lines it kept.
  Choose(6);
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 0);
  EXPECT_FALSE(window->shown);
  EXPECT_FALSE(window->destroyed);
  Choose(0);
  Choose(6);
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 1);
  EXPECT_TRUE(window->shown);
  EXPECT_EQ(Utf8(WindowText(platform)), Utf8(checks) +
                                            "1:ToClipboard:UNCHECKED\r\n2:CtrlorAlt:CHECKED\r\n"
                                            "3:SaveHistory:CHECKED\r\n4:IgnoreSelf:CHECKED\r\n"
                                            "5:IgnoreLarge:CHECKED\r\n6:DebugDisplay:CHECKED\r\n")
      << "the menu that hid it shows; the two menus shown while it was hidden do not";
  EXPECT_EQ(Calls(SeamCall::CreateDebugWindow), 1);
  EXPECT_TRUE(platform.editor.log().empty());
  EXPECT_EQ(Stored(L"DebugDisplay"), "absent");
}

// However the user closes the window, it only hides: the menu shows DebugDisplay unchecked, the
// traces written meanwhile reach the debugger alone, and choosing DebugDisplay shows it again.
TEST_F(SettingsTest, WindowClosedByTheUserTakesTheCheckMarkOff) {
  Load();
  Choose(6);
  const FakeDebugWindow::Window* window = platform.OnlyDebugWindow();
  ASSERT_NE(window, nullptr);
  platform.CloseEveryDebugWindow();
  const std::wstring before = window->text;

  Choose(0);

  EXPECT_EQ(platform.traces.back(), L"6:DebugDisplay:UNCHECKED\n");
  EXPECT_FALSE(platform.tracks.back().shown.back().checked);
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 0);
  EXPECT_EQ(Utf8(window->text), Utf8(before)) << "a closed window takes no trace";

  Choose(6);

  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 1);
  EXPECT_TRUE(window->shown);
  EXPECT_EQ(Calls(SeamCall::CreateDebugWindow), 1) << "the window closed is the one shown again";
}

// A DebugDisplay the profile holds on shows no window, so its item is unchecked, and choosing it
// shows the window.
TEST_F(SettingsTest, DebugDisplayLoadedOnShowsUncheckedUntilChosen) {
  Store({L"DebugDisplay", {1}});
  Load();

  Choose(kDebugDisplayItem);

  EXPECT_FALSE(platform.tracks.back().shown.back().checked);
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 1);
  ASSERT_NE(platform.OnlyDebugWindow(), nullptr);
  EXPECT_TRUE(platform.OnlyDebugWindow()->shown);
}

TEST_F(SettingsTest, WindowThatCannotBeMadeLeavesTheSettingOffAndIsTriedAgain) {
  Load();
  platform.Fail(SeamCall::CreateDebugWindow);

  Choose(6);

  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 0);
  EXPECT_EQ(platform.traces.back(), L"debug window not shown\n");
  EXPECT_EQ(platform.LiveDebugWindows(), 0);

  Choose(kDebugDisplayItem);

  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 1);
  EXPECT_EQ(platform.LiveDebugWindows(), 1);
}

// The window goes at unload, shown or hidden, after the menu; one never made is not destroyed.
TEST(SettingsUnloadTest, UnloadDestroysTheMenuThenTheWindow) {
  for (const int shows : {0, 1, 2}) {  // never shown; shown; shown, then hidden again
    SCOPED_TRACE(shows);
    FakePlatform platform;
    {
      PluginMain app(platform);
      app.OnEvents(FakePlatform::kHostWindow, host::kEventStoreValue, 0);
      platform.choice = 6;
      for (int i = 0; i < shows; ++i) app.OnCommand(FakePlatform::kHostWindow);
      platform.calls.clear();
    }
    std::vector<SeamCall> expected = {SeamCall::DestroyMenu};
    if (shows > 0)
      expected.insert(expected.end(), {SeamCall::IsDebugWindowOfThisThread, SeamCall::DestroyDebugWindow});
    EXPECT_EQ(platform.calls, expected);
    EXPECT_EQ(platform.LiveMenus(), 0);
    EXPECT_EQ(platform.LiveDebugWindows(), 0);
  }
}

}  // namespace
}  // namespace wordpluck::testing
