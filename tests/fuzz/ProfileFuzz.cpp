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
const wchar_t* const kValueNames[] = {L"ToClipboard", L"CtrlorAlt",   L"SaveHistory",
                                      L"IgnoreSelf",  L"IgnoreLarge", L"DebugDisplay"};
constexpr std::uint32_t kDword = 4;

std::uint32_t Type(FuzzInput& in) {
  static const std::uint32_t kTypes[] = {kDword, 1 /* REG_SZ */, 3 /* REG_BINARY */, 0, 11 /* REG_QWORD */};
  const unsigned pick = in.Choice(6);
  return pick < 5 ? kTypes[pick] : in.U32();
}

void StoreValues(EditorModel& editor, FuzzInput& in) {
  for (const wchar_t* name : kValueNames) {
    if (!in.Bool()) continue;
    EditorModel::ProfileValue& value = editor.profile[{L"Wordpluck", name}];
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
  WORDPLUCK_FUZZ_CHECK(choice >= 1 && choice <= 5);
  const auto stored = editor.profile.find({L"Wordpluck", kValueNames[choice - 1]});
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
        ChooseFromMenu(h, static_cast<std::int32_t>(in.Choice(8)));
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
  const std::uint8_t* const flags[] = {
      &h.app.settings().flag(Setting::ToClipboard), &h.app.settings().flag(Setting::CtrlorAlt),
      &h.app.settings().flag(Setting::SaveHistory), &h.app.settings().flag(Setting::IgnoreSelf),
      &h.app.settings().flag(Setting::IgnoreLarge), &h.app.settings().flag(Setting::DebugDisplay)};
  std::vector<std::uint8_t> before;
  for (const std::uint8_t* flag : flags) before.push_back(*flag);
  StoreValues(platform.editor, in);
  h.Events(host::kEventStoreValue, 0);
  for (std::size_t i = 0; i < before.size(); ++i) WORDPLUCK_FUZZ_CHECK(*flags[i] == before[i]);
  ShowWhenAsked(h);
}

}  // namespace
}  // namespace wordpluck::fuzzing

WORDPLUCK_FUZZ_TARGET(wordpluck::fuzzing::Run)
