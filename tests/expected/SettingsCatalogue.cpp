/*
 * Derives what the tests expect of the settings menu by walking one constant table, so places,
 * items, trace lines and check marks all follow the table's order. An unknown key fails the
 * running test without stopping it, and the caller still gets a value back. MenuTrace and
 * CheckMarks need a flag for every setting, which DefaultFlags and AllFlags supply.
 */
#include "expected/SettingsCatalogue.h"

#include <gtest/gtest.h>

namespace wordpluck::testing {
inline namespace expected {

const SettingEntry& CatalogueEntry(const std::string& key) {
  for (const SettingEntry& entry : kSettingsCatalogue)
    if (key == entry.key) return entry;
  ADD_FAILURE() << "no setting " << key << " in the catalogue";
  // Static because a reference to it is returned and must outlive the call.
  static const SettingEntry kNone = {"(none)", 0, "", 0, false};
  return kNone;
}

std::wstring WideKey(const std::string& key) { return std::wstring(key.begin(), key.end()); }

std::uint32_t SettingCommand(const std::string& key) { return CatalogueEntry(key).command; }

int MenuPlace(const std::string& key) {
  int place = 0;
  for (const SettingEntry& entry : kSettingsCatalogue) {
    ++place;
    // The place is not the command id: SearchProject has id 7 but is sixth.
    if (key == entry.key) return place;
  }
  ADD_FAILURE() << "no setting " << key << " in the catalogue";
  return 0;
}

std::uint32_t UnusedCommand() {
  std::uint32_t command = 1;
  for (bool taken = true; taken; ++command) {
    taken = false;
    // Ids 1 to 7 are held, so the eighth round finds no match and 8 is returned.
    for (const SettingEntry& entry : kSettingsCatalogue) taken = taken || entry.command == command;
    if (!taken) return command;
  }
  return command;
}

SettingFlags DefaultFlags(std::initializer_list<std::pair<std::string, int>> values) {
  SettingFlags flags;
  for (const SettingEntry& entry : kSettingsCatalogue) flags[entry.key] = entry.initial;
  for (const auto& [key, value] : values) {
    // Called for its failure alone: without it a misspelt key would silently add an entry.
    CatalogueEntry(key);
    flags[key] = value;
  }
  return flags;
}

SettingFlags AllFlags(int value) {
  SettingFlags flags;
  for (const SettingEntry& entry : kSettingsCatalogue) flags[entry.key] = value;
  return flags;
}

std::vector<MenuEntry> MenuItems() {
  std::vector<MenuEntry> items;
  bool previousSaved = true;
  for (const SettingEntry& entry : kSettingsCatalogue) {
    // Only a step from saved to unsaved adds a separator, here just before DebugDisplay.
    if (previousSaved && !entry.saved) items.push_back({true, 0, ""});
    previousSaved = entry.saved;
    items.push_back({false, entry.command, entry.label});
  }
  return items;
}

std::vector<std::wstring> MenuTrace(const SettingFlags& flags) {
  std::vector<std::wstring> lines;
  for (const SettingEntry& entry : kSettingsCatalogue) {
    const bool on = flags.at(entry.key) != 0;
    lines.push_back(std::to_wstring(entry.command) + L":" + WideKey(entry.key) +
                    (on ? L":CHECKED\n" : L":UNCHECKED\n"));
  }
  return lines;
}

std::vector<bool> CheckMarks(const SettingFlags& flags) {
  std::vector<bool> marks;
  for (const SettingEntry& entry : kSettingsCatalogue) marks.push_back(flags.at(entry.key) != 0);
  return marks;
}

}  // namespace expected
}  // namespace wordpluck::testing
