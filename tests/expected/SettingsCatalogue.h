// The settings as the user and the host meet them, written down once for the tests: each one's value
// name in the profile (its name in the tests), its menu item's command id and text, its default and
// whether the menu saves it. The tests build from here what they expect of the settings menu, of its
// trace and of the profile, so a new setting is one row here; no test names a command id or a place in
// the menu.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace wordpluck::testing {
inline namespace expected {

struct SettingEntry {
  const char* key;        // the value name in the profile's section "Wordpluck"
  std::uint32_t command;  // the menu item's command id
  const char* label;      // the menu item's text
  int initial;            // the flag while the profile holds no value
  bool saved;             // switched in the menu, it is written to the profile at once
};

// In the order of the menu, which sets the settings that are not saved apart after a separator.
inline constexpr SettingEntry kSettingsCatalogue[] = {
    {"ToClipboard", 1, "To Clipboard", 0, true},      // the word found goes to the clipboard
    {"CtrlorAlt", 2, "Ctrl or Alt", 1, true},         // Ctrl asks for a find in files; off, Alt
    {"SaveHistory", 3, "Save History", 1, true},      // the find keeps the word in the history
    {"IgnoreSelf", 4, "Ignore SelfFile", 1, true},    // a find in files leaves the document out
    {"IgnoreLarge", 5, "Ignore LargeFile", 1, true},  // and the files over 1 MiB
    {"SearchProject", 7, "Search Project", 0, true},  // a find in files covers the document's repository
    {"DebugDisplay", 6, "DebugDisplay", 0, false},    // shows the debug window
};
inline constexpr int kSettingsInCatalogue = static_cast<int>(std::size(kSettingsCatalogue));

// The entry of key; a key the catalogue does not hold fails the test that asks.
const SettingEntry& CatalogueEntry(const std::string& key);
std::wstring WideKey(const std::string& key);
// The command id the menu answers when the user chooses the setting.
std::uint32_t SettingCommand(const std::string& key);
// The setting's place among the menu's items that are not separators, from 1: the number of steps
// down from the top that choose it.
int MenuPlace(const std::string& key);
// The lowest command id above 0 that no setting's item has.
std::uint32_t UnusedCommand();

// A value for each setting, by key.
using SettingFlags = std::map<std::string, int>;
// The defaults, with the values given for some settings.
SettingFlags DefaultFlags(std::initializer_list<std::pair<std::string, int>> values = {});
SettingFlags AllFlags(int value);

// The menu's items from the top: a separator, or a setting's command id and text.
struct MenuEntry {
  bool separator;
  std::uint32_t command;
  std::string text;
};
std::vector<MenuEntry> MenuItems();
// The trace of a menu shown with these flags, one line per setting: "1:ToClipboard:CHECKED\n".
std::vector<std::wstring> MenuTrace(const SettingFlags& flags);
// The check marks of the settings' items, from the top, separators left out.
std::vector<bool> CheckMarks(const SettingFlags& flags);

}  // namespace expected
}  // namespace wordpluck::testing
