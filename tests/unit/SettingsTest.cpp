// The settings: loaded from the host's profile at the first event 0x400, shown in the popup menu with
// their check marks, switched by the user's choice and saved at once; DebugDisplay shows and hides
// the debug window, and its check mark follows the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expected/HostSequences.h"
#include "expected/SettingsCatalogue.h"
#include "expected/TraceLines.h"
#include "host/HostMessages.h"
#include "models/HostLog.h"
#include "models/PluginHarness.h"

namespace wordpluck::testing {
namespace {

using Flags = SettingFlags;

Flags With(std::initializer_list<std::pair<std::string, int>> values) { return DefaultFlags(values); }

const Flags kDefaults = DefaultFlags();
const auto kDebugDisplayItem = static_cast<std::int32_t>(SettingCommand("DebugDisplay"));
const auto kCtrlorAltItem = static_cast<std::int32_t>(SettingCommand("CtrlorAlt"));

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

  Flags Current() const { return CurrentFlags(); }
  void Set(const Flags& flags) { SetFlags(flags); }

  void Load() { Events(host::kEventStoreValue, 5); }

  // Shows the menu with the user's answer scripted; forgets what came before.
  void Choose(std::int32_t choice) {
    platform.choice = choice;
    platform.editor.ClearLog();
    platform.traces.clear();
    app.settings().ShowMenu(FakePlatform::kHostWindow);
  }

  // Whether the last menu shown checked the setting's item.
  bool ShownChecked(const std::string& key) const {
    for (const FakeMenus::Item& item : platform.tracks.back().shown)
      if (!item.separator && item.id == SettingCommand(key)) return item.checked;
    ADD_FAILURE() << "no item for " << key;
    return false;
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
       With({{"ToClipboard", 1}, {"CtrlorAlt", 0}})},
      {"a 32-bit 1", {{L"ToClipboard", {1, 0, 0, 0}}}, With({{"ToClipboard", 1}})},
      {"a 32-bit 256: the lowest byte is 0", {{L"SaveHistory", {0, 1, 0, 0}}}, With({{"SaveHistory", 0}})},
      {"a stored 2 is kept as it is", {{L"IgnoreSelf", {2}}}, With({{"IgnoreSelf", 2}})},
      {"DebugDisplay is loaded too", {{L"DebugDisplay", {1}}}, With({{"DebugDisplay", 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PluginHarness fresh;
    // A value of the same name in another section is not the plug-in's.
    fresh.platform.editor.profile[{L"Other", L"CtrlorAlt"}] = {4, {0}};
    for (const StoredValue& value : c.profile)
      fresh.platform.editor.profile[{L"Wordpluck", value.key}] = {4, value.bytes};

    fresh.Events(host::kEventStoreValue);

    EXPECT_EQ(fresh.CurrentFlags(), c.expected);
    EXPECT_EQ(fresh.Calls(SeamCall::CreateDebugWindow), 0) << "a stored DebugDisplay makes no window";
  }
}

TEST_F(SettingsTest, FailedReadLeavesItsFlagAsItWas) {
  std::vector<std::wstring> keys;
  for (const SettingEntry& entry : kSettingsCatalogue) keys.push_back(WideKey(entry.key));
  for (const std::wstring& key : keys) Store({key.c_str(), {2}});
  platform.Fail(SeamCall::SendMessageA, 1);  // the second read

  Load();

  Flags expected = AllFlags(2);
  const SettingEntry& second = kSettingsCatalogue[1];
  expected[second.key] = second.initial;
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

TEST_F(SettingsTest, MenuHoldsTheSavedSettingsThenTheOthersApart) {
  Load();

  const std::vector<MenuEntry> expected = MenuItems();
  const std::vector<FakeMenus::Item>& items = Menu().items;
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].separator, expected[i].separator);
    EXPECT_EQ(items[i].id, expected[i].command);
    EXPECT_EQ(items[i].text, expected[i].text);
    EXPECT_FALSE(items[i].checked) << "check marks are set when the menu is shown";
  }
}

TEST_F(SettingsTest, ShownMenuChecksTheSettingsThatAreOnAndTracesThem) {
  Load();
  // Every value a flag takes, 0 and not 0, in turn; the second shows the marks set afresh: what was
  // checked before is cleared. Any value but 0 is on.
  const int values[] = {1, 0, 2, 0, 255, 1, 0};
  Flags first;
  Flags second;
  int i = 0;
  for (const SettingEntry& entry : kSettingsCatalogue) {
    first[entry.key] = values[i++ % std::size(values)];
    second[entry.key] = first[entry.key] == 0 ? 1 : 0;
  }
  platform.cursor = {123, 456};
  for (const Flags& flags : {first, second}) {
    SCOPED_TRACE(::testing::PrintToString(flags));
    Set(flags);
    // DebugDisplay's check mark says whether the window shows.
    if (flags.at("DebugDisplay") != 0) {
      ASSERT_TRUE(app.debugWindow().Show());
    } else {
      app.debugWindow().Hide();
    }
    platform.tracks.clear();

    Choose(0);

    EXPECT_EQ(platform.traces, MenuTrace(flags));
    ASSERT_EQ(platform.tracks.size(), 1u);
    const FakeMenus::Track& shown = platform.tracks[0];
    EXPECT_EQ(shown.menu, app.settings().menu());
    EXPECT_EQ(shown.owner, FakePlatform::kHostWindow);
    EXPECT_EQ(shown.at.x, 123);
    EXPECT_EQ(shown.at.y, 456);
    std::vector<bool> checked;
    for (const FakeMenus::Item& item : shown.shown)
      if (!item.separator) checked.push_back(item.checked);
    EXPECT_EQ(checked, CheckMarks(flags));
  }
}

TEST_F(SettingsTest, ChoosingASettingSwitchesItAndSavesItsOneByte) {
  // Each saved setting from each side, a stored 2 among them: it is on, shown checked, and switched
  // off.
  Load();
  for (const SettingEntry& entry : kSettingsCatalogue) {
    if (!entry.saved) continue;
    for (const int before : {0, 1, 2}) {
      const int after = before == 0 ? 1 : 0;
      SCOPED_TRACE(std::string(entry.key) + " from " + std::to_string(before));
      Flags flags = kDefaults;
      flags[entry.key] = before;
      Set(flags);
      platform.tracks.clear();

      Choose(static_cast<std::int32_t>(entry.command));

      ASSERT_EQ(platform.tracks.size(), 1u);
      EXPECT_EQ(ShownChecked(entry.key), before != 0);
      flags[entry.key] = after;
      EXPECT_EQ(Current(), flags) << "only the chosen setting switches";
      EXPECT_TRUE(SequenceMatches(SaveSetting(entry.key, before, after), platform.editor.log()));
      EXPECT_EQ(Stored(WideKey(entry.key).c_str()), "4:0" + std::to_string(after));
    }
  }
}

TEST_F(SettingsTest, AnswerOfNoSettingChangesAndSavesNothing) {
  Load();
  const Flags before = With({{"ToClipboard", 1}, {"CtrlorAlt", 0}, {"SaveHistory", 2}});
  Set(before);
  // 0: the menu was dismissed; the others are ids no setting has.
  for (std::int32_t answer : {0, static_cast<std::int32_t>(UnusedCommand()), -1, 1000}) {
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
    const char* setting;
    int kept;
    std::string storedAfter;
  } rows[] = {
      {"the write fails", 1, true, "CtrlorAlt", 1, "4:01"},
      {"the host answers but keeps nothing", std::nullopt, false, "ToClipboard", 0, "absent"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::wstring wideKey = WideKey(row.setting);
    const wchar_t* const key = wideKey.c_str();
    SettingsHarness h;
    if (row.stored) h.Store({key, {*row.stored}});
    h.Load();
    if (row.writeFails) {
      h.platform.Fail(SeamCall::SendMessageA);  // the write
    } else {
      h.platform.editor.profileStoresWrites = false;  // answers every write, keeps none
    }

    h.Choose(static_cast<std::int32_t>(SettingCommand(row.setting)));

    EXPECT_EQ(h.Current().at(row.setting), row.kept);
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
    h.platform.choice = static_cast<std::int32_t>(SettingCommand("SaveHistory"));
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
    EXPECT_EQ(h.Flag("SaveHistory"), 0) << "the choice is taken as ever";
  }
}

TEST_F(SettingsTest, CommandBeforeAnyEventShowsNoMenu) {
  Set(AllFlags(1));
  platform.choice = static_cast<std::int32_t>(SettingCommand("CtrlorAlt"));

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

  Choose(kCtrlorAltItem);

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
  Choose(kCtrlorAltItem);
  EXPECT_TRUE(platform.tracks.empty());
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 0);

  Store({L"CtrlorAlt", {1}});
  Load();

  EXPECT_NE(app.settings().menu(), MenuHandle::None);
  EXPECT_EQ(Menu().items.size(), MenuItems().size()) << "the settings and the separator";
  EXPECT_EQ(platform.editor.Count(host::kReadProfile), kSettingsInCatalogue) << "loaded again";
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 1);
  Choose(kCtrlorAltItem);
  EXPECT_EQ(platform.tracks.size(), 1u);
  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 0);
}

// The lines as the debug window holds them, each line break as CR LF.
std::wstring InWindow(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line;
  return Shown(text);
}

// The rows the debug window shows: the traces written while it showed, each followed by CR LF.
std::wstring WindowText(const FakePlatform& platform) {
  const FakeDebugWindow::Window* window = platform.OnlyDebugWindow();
  return window != nullptr ? window->Text() : L"(no window)";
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
  const std::wstring checks = InWindow(MenuTrace(With({{"DebugDisplay", 1}})));
  EXPECT_EQ(Utf8(WindowText(platform)), Utf8(checks));

  // Switched off, the window hides and takes no trace; switched on again, the same window shows
  // with the lines it kept.
  Choose(kDebugDisplayItem);
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 0);
  EXPECT_FALSE(window->shown);
  EXPECT_FALSE(window->destroyed);
  Choose(0);
  Choose(kDebugDisplayItem);
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 1);
  EXPECT_TRUE(window->shown);
  EXPECT_EQ(Utf8(WindowText(platform)), Utf8(checks + checks))
      << "the menu that hid it shows; the two menus shown while it was hidden do not";
  EXPECT_EQ(Calls(SeamCall::CreateDebugWindow), 1);
  EXPECT_TRUE(platform.editor.log().empty());
  EXPECT_EQ(Stored(L"DebugDisplay"), "absent");
}

// However the user closes the window, it only hides: the menu shows DebugDisplay unchecked, the
// traces written meanwhile reach the debugger alone, and choosing DebugDisplay shows it again.
TEST_F(SettingsTest, WindowClosedByTheUserTakesTheCheckMarkOff) {
  Load();
  Choose(kDebugDisplayItem);
  const FakeDebugWindow::Window* window = platform.OnlyDebugWindow();
  ASSERT_NE(window, nullptr);
  platform.CloseEveryDebugWindow();
  const std::wstring before = window->Text();

  Choose(0);

  EXPECT_EQ(platform.traces, MenuTrace(kDefaults));
  EXPECT_FALSE(ShownChecked("DebugDisplay"));
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 0);
  EXPECT_EQ(Utf8(window->Text()), Utf8(before)) << "a closed window takes no trace";

  Choose(kDebugDisplayItem);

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

  EXPECT_FALSE(ShownChecked("DebugDisplay"));
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 1);
  ASSERT_NE(platform.OnlyDebugWindow(), nullptr);
  EXPECT_TRUE(platform.OnlyDebugWindow()->shown);
}

TEST_F(SettingsTest, WindowThatCannotBeMadeLeavesTheSettingOffAndIsTriedAgain) {
  Load();
  platform.Fail(SeamCall::CreateDebugWindow);

  Choose(kDebugDisplayItem);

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
      platform.choice = kDebugDisplayItem;
      for (int i = 0; i < shows; ++i) app.OnCommand(FakePlatform::kHostWindow);
      platform.calls.clear();
    }
    std::vector<SeamCall> expected = {SeamCall::DestroyMenu};
    if (shows > 0)
      expected.insert(expected.end(), {SeamCall::IsDebugWindowOfThisThread, SeamCall::DestroyDebugWindow});
    EXPECT_EQ(WithoutLockCalls(platform.calls), expected);
    EXPECT_EQ(platform.LiveMenus(), 0);
    EXPECT_EQ(platform.LiveDebugWindows(), 0);
  }
}

}  // namespace
}  // namespace wordpluck::testing
