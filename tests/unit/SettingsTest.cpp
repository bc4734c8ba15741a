// The settings: loaded from the host's profile at the first event 0x400, shown in the popup menu with
// their check marks, switched by the user's choice and saved at once; the sixth opens the console.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "common/HostLog.h"
#include "common/HostSequences.h"
#include "common/PluginHarness.h"
#include "host/HostMessages.h"

namespace wordpluck::testing {
namespace {

// The flags in table order: ToClipboard, CtrlorAlt, SaveHistory, IgnoreSelf, IgnoreLarge, DebugDisplay.
using Flags = std::array<int, 6>;
constexpr Flags kDefaults = {0, 1, 1, 1, 1, 0};

Flags FlagsOf(const PluginMain& app) {
  const Settings& s = app.settings();
  return {s.ToClipboard, s.CtrlorAlt, s.SaveHistory, s.IgnoreSelf, s.IgnoreLarge, s.DebugDisplay};
}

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
    app.settings().ToClipboard = static_cast<std::uint8_t>(flags[0]);
    app.settings().CtrlorAlt = static_cast<std::uint8_t>(flags[1]);
    app.settings().SaveHistory = static_cast<std::uint8_t>(flags[2]);
    app.settings().IgnoreSelf = static_cast<std::uint8_t>(flags[3]);
    app.settings().IgnoreLarge = static_cast<std::uint8_t>(flags[4]);
    app.settings().DebugDisplay = static_cast<std::uint8_t>(flags[5]);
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
       {1, 0, 1, 1, 1, 0}},
      {"a 32-bit 1", {{L"ToClipboard", {1, 0, 0, 0}}}, {1, 1, 1, 1, 1, 0}},
      {"a 32-bit 256: the lowest byte is 0", {{L"SaveHistory", {0, 1, 0, 0}}}, {0, 1, 0, 1, 1, 0}},
      {"a stored 2 is kept as it is", {{L"IgnoreSelf", {2}}}, {0, 1, 1, 2, 1, 0}},
      {"DebugDisplay is loaded too", {{L"DebugDisplay", {1}}}, {0, 1, 1, 1, 1, 1}},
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
    EXPECT_EQ(fresh.Calls(SeamCall::AllocConsole), 0) << "a stored DebugDisplay opens no console";
  }
}

TEST_F(SettingsTest, FailedReadLeavesItsFlagAsItWas) {
  for (const wchar_t* key :
       {L"ToClipboard", L"CtrlorAlt", L"SaveHistory", L"IgnoreSelf", L"IgnoreLarge", L"DebugDisplay"})
    Store({key, {2}});
  platform.Fail(SeamCall::SendMessageA, 1);  // the second read, CtrlorAlt's

  Load();

  EXPECT_EQ(Current(), (Flags{2, 1, 2, 2, 2, 2}));
}

TEST_F(SettingsTest, SecondEventNeitherAddsItemsNorReloads) {
  Load();
  const std::size_t items = Menu().items.size();
  Store({L"CtrlorAlt", {0}});
  platform.editor.ClearLog();

  Events(host::kEventStoreValue, 9);

  EXPECT_EQ(platform.editor.Count(host::kReadProfile), 0);
  EXPECT_EQ(app.settings().CtrlorAlt, 1);
  EXPECT_EQ(Menu().items.size(), items);
  EXPECT_EQ(Calls(SeamCall::CreatePopupMenu), 1);
  EXPECT_EQ(platform.LiveMenus(), 1);
}

TEST_F(SettingsTest, MenuHoldsTheFiveSettingsThenTheConsoleItem) {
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
    for (std::uint32_t id = 1; id <= 6; ++id)
      if (c.flags[id - 1] != 0) on.push_back(id);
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
  // 0: the menu was dismissed; the others are ids no setting has, -1 the table's end included.
  for (std::int32_t answer : {0, 7, -1, 1000}) {
    SCOPED_TRACE(answer);
    Choose(answer);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(platform.editor.Count(host::kWriteProfile), 0);
  }
  EXPECT_EQ(Calls(SeamCall::AllocConsole), 0);
}

// A switch the profile did not take, as the value read back shows, is taken back and traced: the
// setting, and the check mark the menu shows next, stay what the profile holds, whatever the host
// answered to the write.
TEST(SettingsWriteFailures, SwitchTheProfileDidNotTakeIsTakenBackAndTraced) {
  const struct {
    const char* name;
    std::optional<std::uint8_t> stored;  // the setting's byte in the profile before, if any
    bool writeFails;                     // the write's host message fails; otherwise the host keeps nothing
    std::int32_t choice;
    const wchar_t* key;
    int kept;
    std::string storedAfter;
  } rows[] = {
      {"the write fails", 1, true, 2, L"CtrlorAlt", 1, "4:01"},
      {"the host answers but keeps nothing", std::nullopt, false, 1, L"ToClipboard", 0, "absent"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SettingsHarness h;
    if (row.stored) h.Store({row.key, {*row.stored}});
    h.Load();
    if (row.writeFails) {
      h.platform.Fail(SeamCall::SendMessageA);  // the write
    } else {
      h.platform.editor.profileStoresWrites = false;  // answers every write, keeps none
    }

    h.Choose(row.choice);

    EXPECT_EQ(h.Current()[static_cast<std::size_t>(row.choice - 1)], row.kept);
    EXPECT_EQ(h.Stored(row.key), row.storedAfter);
    EXPECT_EQ(h.platform.traces.back(), L"profile write failed: " + std::wstring(row.key) + L"\n");
    if (!row.writeFails) {
      const std::string key(row.key, row.key + std::wcslen(row.key));
      EXPECT_TRUE(SequenceMatches(SaveSetting(key, row.kept, 1 - row.kept), h.platform.editor.log()));
    }
  }
}

TEST_F(SettingsTest, CommandBeforeAnyEventShowsNoMenu) {
  Set({1, 1, 1, 1, 1, 1});
  platform.choice = 2;

  app.settings().ShowMenu(FakePlatform::kHostWindow);

  EXPECT_TRUE(platform.tracks.empty());
  EXPECT_TRUE(platform.traces.empty());
  EXPECT_EQ(Calls(SeamCall::GetCursorPos), 0);
  EXPECT_EQ(app.settings().CtrlorAlt, 1);
  EXPECT_TRUE(platform.editor.log().empty());
}

TEST_F(SettingsTest, FailedCursorReadShowsNoMenuAndChangesNothing) {
  Load();
  platform.Fail(SeamCall::GetCursorPos);

  Choose(2);

  EXPECT_TRUE(platform.tracks.empty());
  EXPECT_TRUE(platform.traces.empty());
  EXPECT_EQ(Calls(SeamCall::CheckMenuItem), 0);
  EXPECT_EQ(app.settings().CtrlorAlt, 1);
  EXPECT_TRUE(platform.editor.log().empty());
}

TEST_F(SettingsTest, MenuThatCouldNotBeMadeIsTriedAgainAtTheNextEvent) {
  Store({L"CtrlorAlt", {0}});
  platform.Fail(SeamCall::CreatePopupMenu);

  Load();

  EXPECT_EQ(app.settings().menu(), MenuHandle::None);
  EXPECT_EQ(app.settings().CtrlorAlt, 0) << "the settings are loaded all the same";
  EXPECT_EQ(Calls(SeamCall::InsertMenuItemA), 0);
  Choose(2);
  EXPECT_TRUE(platform.tracks.empty());
  EXPECT_EQ(app.settings().CtrlorAlt, 0);

  Store({L"CtrlorAlt", {1}});
  Load();

  EXPECT_NE(app.settings().menu(), MenuHandle::None);
  EXPECT_EQ(Menu().items.size(), 7u);
  EXPECT_EQ(platform.editor.Count(host::kReadProfile), 6) << "loaded again";
  EXPECT_EQ(app.settings().CtrlorAlt, 1);
  Choose(2);
  EXPECT_EQ(platform.tracks.size(), 1u);
  EXPECT_EQ(app.settings().CtrlorAlt, 0);
}

TEST_F(SettingsTest, DebugDisplayItemOpensTheConsoleAndIsNeverSaved) {
  Load();

  Choose(6);

  EXPECT_EQ(app.settings().DebugDisplay, 1);
  EXPECT_TRUE(platform.editor.log().empty()) << "nothing saved";
  EXPECT_TRUE(app.console()->IsOpen());
  EXPECT_EQ(platform.title, "Wordpluck DebugWindow");

  // Every trace from now on shows in the console too.
  platform.written.clear();
  Choose(0);
  ASSERT_EQ(platform.written.size(), 6u);
  EXPECT_EQ(platform.written[5].text, L"6:DebugDisplay:CHECKED\n");
  EXPECT_EQ(platform.written[0].text, platform.traces[0]);

  // Switched off, the console stays; switched on again, the open console is kept as it is.
  Choose(6);
  EXPECT_EQ(app.settings().DebugDisplay, 0);
  EXPECT_TRUE(app.console()->IsOpen());
  Choose(6);
  EXPECT_EQ(app.settings().DebugDisplay, 1);
  EXPECT_EQ(platform.consolesMade, 1);
  EXPECT_EQ(platform.reopened.size(), 3u);
  EXPECT_TRUE(platform.editor.log().empty());
  EXPECT_EQ(Stored(L"DebugDisplay"), "absent");
}

TEST_F(SettingsTest, DebugDisplayLoadedOnIsSwitchedOffWithoutAConsole) {
  Store({L"DebugDisplay", {1}});
  Load();

  Choose(6);

  EXPECT_EQ(app.settings().DebugDisplay, 0);
  EXPECT_FALSE(app.console()->IsOpen());
  EXPECT_EQ(Calls(SeamCall::AllocConsole), 0);
}

TEST_F(SettingsTest, DebugDisplayStaysSwitchedWhenTheConsoleIsRefused) {
  Load();
  platform.heldElsewhere = true;

  Choose(6);

  EXPECT_EQ(app.settings().DebugDisplay, 1);
  EXPECT_FALSE(app.console()->IsOpen());
}

// Whichever step fails once the system has granted the console, the console is given back with every
// stream reopened on it, the failure is traced, and DebugDisplay (so the menu's check mark) is off.
TEST(SettingsConsoleFailures, ConsoleThatCannotBeUsedIsGivenBackAndTheSettingSaysSo) {
  const struct {
    SeamCall failing;
    int skip;
    const wchar_t* step;
  } rows[] = {
      // The first three reads are of what the slots held before the console was asked for.
      {SeamCall::GetStdHandle, 3, L"GetStdHandle(STD_OUTPUT_HANDLE)"},
      {SeamCall::GetStdHandle, 4, L"GetStdHandle(STD_INPUT_HANDLE)"},
      {SeamCall::GetStdHandle, 5, L"GetStdHandle(STD_ERROR_HANDLE)"},
      {SeamCall::ReopenStandardStream, 0, L"freopen(stdout)"},
      {SeamCall::ReopenStandardStream, 1, L"freopen(stdin)"},
      {SeamCall::ReopenStandardStream, 2, L"freopen(stderr)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.step));
    PluginHarness h;
    h.Events(host::kEventStoreValue, 5);
    h.platform.Fail(row.failing, row.skip);
    h.platform.choice = 6;
    h.app.settings().ShowMenu(FakePlatform::kHostWindow);

    EXPECT_EQ(h.platform.fired().size(), 1u);
    EXPECT_EQ(h.app.settings().DebugDisplay, 0);
    EXPECT_FALSE(h.app.console()->IsOpen());
    EXPECT_FALSE(h.platform.allocated) << "the console was given back";
    EXPECT_EQ(h.platform.consolesMade, 1);
    for (const auto& stream : h.platform.reopened) EXPECT_TRUE(stream.closed) << stream.device;
    EXPECT_EQ(h.platform.OpenConsoleHandles(), 0);
    EXPECT_EQ(h.platform.traces.back(), std::wstring(L"console not opened: ") + row.step + L" failed\n");

    h.platform.choice = 0;
    h.platform.traces.clear();
    h.app.settings().ShowMenu(FakePlatform::kHostWindow);
    EXPECT_EQ(h.platform.traces.back(), L"6:DebugDisplay:UNCHECKED\n");
  }
}

TEST(SettingsUnloadTest, UnloadDestroysTheMenuBeforeTheConsole) {
  FakePlatform platform;
  {
    PluginMain app(platform);
    app.OnEvents(FakePlatform::kHostWindow, host::kEventStoreValue, 0);
    platform.calls.clear();
  }
  ASSERT_FALSE(platform.calls.empty());
  EXPECT_EQ(platform.calls.front(), SeamCall::DestroyMenu);
  EXPECT_EQ(platform.LiveMenus(), 0);
}

}  // namespace
}  // namespace wordpluck::testing
