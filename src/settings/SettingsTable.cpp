#include "settings/SettingsTable.h"

#include "plugin/PluginMain.h"

namespace wordpluck {

// The rows are in the order of the menu, which is not the order of the flags in the object.
SettingsTable::SettingsTable(PluginMain& app)
    : rows_{{
          {1, &app.ToClipboard, L"ToClipboard", "To Clipboard"},
          {2, &app.CtrlorAlt, L"CtrlorAlt", "Ctrl or Alt"},
          {3, &app.SaveHistory, L"SaveHistory", "Save History"},
          {4, &app.IgnoreSelf, L"IgnoreSelf", "Ignore SelfFile"},
          {5, &app.IgnoreLarge, L"IgnoreLarge", "Ignore LargeFile"},
          {kDebugDisplaySetting, &app.DebugDisplay, L"DebugDisplay", "DebugDisplay"},
          {kEndOfSettings, nullptr, nullptr, nullptr},
      }} {}

const SettingRow* SettingsTable::Find(std::int32_t id) const {
  for (const SettingRow* row = rows(); row->id != kEndOfSettings; ++row)
    if (row->id == id) return row;
  return nullptr;
}

}  // namespace wordpluck
