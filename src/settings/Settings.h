// The six on/off settings: their flags, their table (number, flag, profile value name, menu text),
// their place in the host's profile and their popup menu. The menu is built and the values are loaded
// at the first event 0x400; a setting the user switches in the menu is saved at once. DebugDisplay is
// never saved: it shows the debug window while it is on, and its check mark goes off when the user
// closes the window.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Platform.h"
#include "support/DebugWindow.h"
#include "support/Trace.h"

namespace wordpluck {

struct SettingRow {
  std::int32_t id;     // 1 to 6, also the command id of the menu item; kEndOfSettings ends the table
  std::uint8_t* flag;  // 0 off, any other value on
  const wchar_t* key;  // the value name in the profile
  const char* label;   // the menu item's text, in the system's code page
};

constexpr std::int32_t kEndOfSettings = -1;
// The setting that shows the debug window; it is switched in memory only, never saved.
constexpr std::int32_t kDebugDisplaySetting = 6;

class Settings {
 public:
  Settings(MenuService& menus, MessageService& messages, Trace& trace, DebugWindow& window);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The flags, named by their profile values: 0 off, any other value on.
  std::uint8_t CtrlorAlt = 1;
  std::uint8_t ToClipboard = 0;
  std::uint8_t SaveHistory = 1;
  std::uint8_t IgnoreSelf = 1;
  std::uint8_t IgnoreLarge = 1;
  std::uint8_t DebugDisplay = 0;

  // The key held during a double-click to ask for a find in files: Ctrl, or Alt when CtrlorAlt is
  // off; and the other of the two, which a find in the document reads as well.
  int FindInFilesModifier() const;
  int OtherModifier() const;
  bool CopiesToClipboard() const { return ToClipboard != 0; }
  bool SavesHistory() const { return SaveHistory != 0; }
  bool IgnoresSelf() const { return IgnoreSelf != 0; }
  bool IgnoresLargeFiles() const { return IgnoreLarge != 0; }

  // Builds the menu and loads the settings from the host's profile, once: a menu that exists means
  // the settings were loaded.
  void Init(WindowHandle host);
  // Shows the menu at the cursor and switches and saves the setting chosen.
  void ShowMenu(WindowHandle host);
  // The popup: None until Init has made it.
  MenuHandle menu() const { return menu_; }

  // The rows in table order, up to the one whose id is kEndOfSettings; the row of a setting's id.
  const SettingRow* rows() const { return rows_.data(); }
  const SettingRow* Find(std::int32_t id) const;

  // Sends the host a profile write record (2133) of these fields; answers the host's result.
  std::int32_t WriteProfileValue(WindowHandle host, std::uint32_t store, const wchar_t* section,
                                 const wchar_t* key, std::uint32_t type, const void* data, std::uint32_t size,
                                 std::uint32_t last);

 private:
  void InsertItems();
  void Load(WindowHandle host);
  std::uint8_t ReadStored(WindowHandle host, const SettingRow& row, std::uint8_t absent) const;
  void Switch(WindowHandle host, std::int32_t id);

  MenuService& menus_;
  MessageService& messages_;
  Trace& trace_;
  DebugWindow& window_;
  MenuHandle menu_ = MenuHandle::None;
  const std::array<SettingRow, 7> rows_;
};

}  // namespace wordpluck
