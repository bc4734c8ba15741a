// The on/off settings: one table of rows (name, menu command id, value name in the host's profile,
// menu text, default, what switching it does), their flags, their place in the host's profile and
// their popup menu. The menu is built and the values are loaded at the first event 0x400; a saved
// setting the user switches in the menu is saved at once. A setting that shows the debug window is
// never saved: the window shows while it is on, and its check mark goes off when the user closes the
// window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Platform.h"
#include "support/DebugWindow.h"
#include "support/Trace.h"

namespace wordpluck {

// The settings by name, in the order of the table's rows: a new setting is a name here and a row there.
// The name is the flag's place; the command id the menu answers is the row's own.
enum class Setting : std::uint8_t {
  ToClipboard,
  CtrlorAlt,
  SaveHistory,
  IgnoreSelf,
  IgnoreLarge,
  SearchProject,
  DebugDisplay,
};

// What switching a setting in the menu does besides flipping its flag.
enum class OnSwitch : std::uint8_t {
  Save,             // the flag is written to the profile at once, and taken back when it did not stay
  ShowDebugWindow,  // on shows the debug window, off hides it; never saved, and off when the user
                    // has closed the window
};

struct SettingRow {
  Setting id;
  std::int32_t command;  // the menu item's command id: its own, whatever the row's place
  const wchar_t* key;    // the value name in the profile
  const char* label;     // the menu item's text, in the system's code page
  std::uint8_t initial;  // the flag before the profile is read, and while it holds no value
  OnSwitch onSwitch;     // the saved settings come first; the menu sets the others apart
};

// The rows in the order of the menu.
inline constexpr SettingRow kSettingRows[] = {
    {Setting::ToClipboard, 1, L"ToClipboard", "To Clipboard", 0, OnSwitch::Save},
    {Setting::CtrlorAlt, 2, L"CtrlorAlt", "Ctrl or Alt", 1, OnSwitch::Save},
    {Setting::SaveHistory, 3, L"SaveHistory", "Save History", 1, OnSwitch::Save},
    {Setting::IgnoreSelf, 4, L"IgnoreSelf", "Ignore SelfFile", 1, OnSwitch::Save},
    {Setting::IgnoreLarge, 5, L"IgnoreLarge", "Ignore LargeFile", 1, OnSwitch::Save},
    {Setting::SearchProject, 7, L"SearchProject", "Search Project", 0, OnSwitch::Save},
    {Setting::DebugDisplay, 6, L"DebugDisplay", "DebugDisplay", 0, OnSwitch::ShowDebugWindow},
};
inline constexpr std::size_t kSettingCount = sizeof kSettingRows / sizeof kSettingRows[0];

constexpr std::size_t IndexOf(Setting id) { return static_cast<std::size_t>(id); }
// The command id of the setting's menu item.
constexpr std::int32_t CommandOf(Setting id) { return kSettingRows[IndexOf(id)].command; }

constexpr bool RowsFollowTheNames() {
  for (std::size_t i = 0; i < kSettingCount; ++i)
    if (IndexOf(kSettingRows[i].id) != i) return false;
  return true;
}
static_assert(RowsFollowTheNames(), "each setting's row stands at its name's place in the table");

// 0 is the menu's answer when it was dismissed; two items of one id could not be told apart.
constexpr bool CommandsAreDistinct() {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    if (kSettingRows[i].command <= 0) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kSettingRows[j].command == kSettingRows[i].command) return false;
  }
  return true;
}
static_assert(CommandsAreDistinct(), "each setting's menu item has a command id of its own, above 0");

class Settings {
 public:
  Settings(MenuService& menus, MessageService& messages, Trace& trace, DebugWindow& window);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The flags, one per row: 0 off, any other value on.
  std::uint8_t& flag(Setting id) { return flags_[IndexOf(id)]; }
  std::uint8_t flag(Setting id) const { return flags_[IndexOf(id)]; }

  bool on(Setting id) const { return flag(id) != 0; }

  // Builds the menu and loads the settings from the host's profile, once: a menu that exists means
  // the settings were loaded.
  void Init(WindowHandle host);
  // Shows the menu at the cursor and switches and saves the setting chosen.
  void ShowMenu(WindowHandle host);
  // Destroys the menu, at the editor's close; the next ShowMenu makes it again.
  void ReleaseMenu();
  // The popup: None until Init has made it.
  MenuHandle menu() const { return menu_; }

  // The row of a menu item's command id, or null.
  static const SettingRow* Find(std::int32_t command);

  // Sends the host a profile write record (2133) of these fields; answers the host's result.
  std::int32_t WriteProfileValue(WindowHandle host, std::uint32_t store, const wchar_t* section,
                                 const wchar_t* key, std::uint32_t type, const void* data, std::uint32_t size,
                                 std::uint32_t last);

 private:
  void BuildMenu();
  void InsertItems();
  void Load(WindowHandle host);
  std::uint8_t ReadStored(WindowHandle host, const SettingRow& row, std::uint8_t absent) const;
  void Switch(WindowHandle host, std::int32_t command);
  void Save(WindowHandle host, const SettingRow& row, std::uint8_t before);
  void FollowWithTheWindow(std::uint8_t& switched);

  MenuService& menus_;
  MessageService& messages_;
  Trace& trace_;
  DebugWindow& window_;
  MenuHandle menu_ = MenuHandle::None;
  bool menuReleased_ = false;  // ReleaseMenu destroyed the menu that Init made
  std::array<std::uint8_t, kSettingCount> flags_;
};

}  // namespace wordpluck
