// The six on/off settings: for each, its number (also the command id of its menu item), the flag of
// the application object it switches, the value name it is stored under in the host's profile and
// the text of its menu item. The rows point at the flags of one application object, so each object
// has its table.
#pragma once

#include <array>
#include <cstdint>

namespace wordpluck {

class PluginMain;

struct SettingRow {
  std::int32_t id;     // 1 to 6; kEndOfSettings ends the table
  std::uint8_t* flag;  // 0 off, any other value on
  const wchar_t* key;  // the value name in the profile
  const char* label;   // the menu item's text, in the system's code page
};

constexpr std::int32_t kEndOfSettings = -1;
// The setting that opens the debug console; it is switched in memory only, never saved.
constexpr std::int32_t kDebugDisplaySetting = 6;

class SettingsTable {
 public:
  explicit SettingsTable(PluginMain& app);
  SettingsTable(const SettingsTable&) = delete;
  SettingsTable& operator=(const SettingsTable&) = delete;

  // The first row; the rows follow in table order up to the one whose id is kEndOfSettings.
  const SettingRow* rows() const { return rows_.data(); }
  // The row of setting id, or null when no setting has that id.
  const SettingRow* Find(std::int32_t id) const;

 private:
  std::array<SettingRow, 7> rows_;
};

}  // namespace wordpluck
