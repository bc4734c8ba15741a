// The values 2134 answers when the settings load: for each setting's value name a stored value or
// none, of any type and any size (empty, one byte, longer than the plug-in's buffer), with any bytes,
// and values under other names and sections beside them. After the load the settings run: menu
// choices (each saved at once), double-clicks plain and with either modifier, F3 commands. A setting
// the menu switches is stored as the README says: one byte, 0 or 1, of type REG_DWORD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"
#include "platform/VirtualKeys.h"

namespace wordpluck::fuzzing {
namespace {

using testing::EditorModel;
using testing::FakePlatform;

constexpr unsigned kMaxActions = 24;
constexpr std::uint32_t kDword = 4;

std::uint32_t Type(FuzzInput& in) {
  static const std::uint32_t kTypes[] = {kDword, 1 /* REG_SZ */, 3 /* REG_BINARY */, 0, 11 /* REG_QWORD */};
  const unsigned pick = in.Choice(6);
  return pick < 5 ? kTypes[pick] : in.U32();
}

void StoreValues(EditorModel& editor, FuzzInput& in) {
  for (const testing::SettingEntry& setting : testing::kSettingsCatalogue) {
    if (!in.Bool()) continue;
    EditorModel::ProfileValue& value = editor.profile[{L"Wordpluck", testing::WideKey(setting.key)}];
    value.type = Type(in);
    value.bytes = in.Bytes(64);
  }
  const unsigned others = in.Choice(3);
  for (unsigned i = 0; i < others; ++i) {
    const std::wstring section = in.Bool() ? L"Wordpluck" : in.Text(16);
    EditorModel::ProfileValue& value = editor.profile[{section, in.Text(16)}];
    value.type = Type(in);
    value.bytes = in.Bytes(64);
  }
}

// A menu choice switches at most one setting: the one chosen, saved as one byte 0 or 1.
void ChooseFromMenu(testing::PluginHarness& h, std::int32_t choice) {
  EditorModel& editor = h.platform.editor;
  const int writesBefore = editor.Count(host::kWriteProfile);
  h.platform.choice = choice;
  h.app.OnCommand(FakePlatform::kHostWindow);
  if (editor.Count(host::kWriteProfile) == writesBefore) return;
  WORDPLUCK_FUZZ_CHECK(editor.Count(host::kWriteProfile) == writesBefore + 1);
  const testing::SettingEntry* chosen = nullptr;
  for (const testing::SettingEntry& setting : testing::kSettingsCatalogue)
    if (static_cast<std::int32_t>(setting.command) == choice) chosen = &setting;
  WORDPLUCK_FUZZ_CHECK(chosen != nullptr && chosen->saved);
  const auto stored = editor.profile.find({L"Wordpluck", testing::WideKey(chosen->key)});
  WORDPLUCK_FUZZ_CHECK(stored != editor.profile.end());
  WORDPLUCK_FUZZ_CHECK(stored->second.type == kDword);
  WORDPLUCK_FUZZ_CHECK(stored->second.bytes.size() == 1);
  WORDPLUCK_FUZZ_CHECK(stored->second.bytes[0] == 0 || stored->second.bytes[0] == 1);
}

void Run(FuzzInput& in) {
  testing::PluginHarness h;
  FakePlatform& platform = h.platform;
  StoreValues(platform.editor, in);
  h.Events(host::kEventStoreValue, in.Value());

  const unsigned actions = in.Choice(kMaxActions + 1);
  for (unsigned i = 0; i < actions; ++i) {
    switch (in.Choice(5)) {
      case 0:
        ChooseFromMenu(h, static_cast<std::int32_t>(in.Choice(testing::kSettingsInCatalogue + 2)));
        break;
      case 1:
        ChooseFromMenu(h, in.Int32());
        break;
      case 2:
        DoubleClick(h, in.Bool());
        break;
      case 3:
        // The other modifier: Alt while Ctrl asks for the find in files, and the other way round.
        platform.Press(h.app.settings().flag(Setting::CtrlorAlt) != 0 ? testing::kAltKey
                                                                      : testing::kControlKey);
        DoubleClick(h, false);
        platform.Release(h.app.settings().flag(Setting::CtrlorAlt) != 0 ? testing::kAltKey
                                                                        : testing::kControlKey);
        break;
      default:
        platform.Press(kVirtualKeyF3);
        h.app.OnCommand(FakePlatform::kHostWindow);
        platform.Release(kVirtualKeyF3);
        break;
    }
  }
  // The values are read once, at the first 0x400: a later one changes no setting.
  const testing::SettingFlags before = h.CurrentFlags();
  StoreValues(platform.editor, in);
  h.Events(host::kEventStoreValue, 0);
  WORDPLUCK_FUZZ_CHECK(h.CurrentFlags() == before);
  ShowWhenAsked(h);
}

}  // namespace
}  // namespace wordpluck::fuzzing

WORDPLUCK_FUZZ_TARGET(wordpluck::fuzzing::Run)
