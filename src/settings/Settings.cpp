#include "settings/Settings.h"

#include "host/HostWindow.h"
#include "platform/VirtualKeys.h"

namespace wordpluck {

namespace {
constexpr wchar_t kProfileSection[] = L"Wordpluck";
constexpr char kConsoleTitle[] = "Wordpluck DebugWindow";
constexpr std::uint32_t kChecked = 0x8;    // MF_CHECKED
constexpr std::uint32_t kUnchecked = 0x0;  // MF_UNCHECKED
constexpr std::uint32_t kFlagBytes = 1;    // a setting is stored as its flag's one byte
}  // namespace

// The rows are in the order of the menu, which is not the order of the flags.
Settings::Settings(MenuService& menus, MessageService& messages, Trace& trace, DebugConsole& console)
    : menus_(menus),
      messages_(messages),
      trace_(trace),
      console_(console),
      rows_{{
          {1, &ToClipboard, L"ToClipboard", "To Clipboard"},
          {2, &CtrlorAlt, L"CtrlorAlt", "Ctrl or Alt"},
          {3, &SaveHistory, L"SaveHistory", "Save History"},
          {4, &IgnoreSelf, L"IgnoreSelf", "Ignore SelfFile"},
          {5, &IgnoreLarge, L"IgnoreLarge", "Ignore LargeFile"},
          {kDebugDisplaySetting, &DebugDisplay, L"DebugDisplay", "DebugDisplay"},
          {kEndOfSettings, nullptr, nullptr, nullptr},
      }} {}

Settings::~Settings() {
  if (menu_ != MenuHandle::None) menus_.DestroyMenu(menu_);
}

int Settings::FindInFilesModifier() const { return CtrlorAlt != 0 ? kVirtualKeyControl : kVirtualKeyAlt; }

int Settings::OtherModifier() const { return CtrlorAlt != 0 ? kVirtualKeyAlt : kVirtualKeyControl; }

const SettingRow* Settings::Find(std::int32_t id) const {
  for (const SettingRow* row = rows(); row->id != kEndOfSettings; ++row)
    if (row->id == id) return row;
  return nullptr;
}

void Settings::Init(WindowHandle host) {
  // A menu that could not be made leaves the handle empty, and the next event tries again.
  if (menu_ != MenuHandle::None) return;
  menu_ = menus_.CreatePopupMenu();
  if (menu_ != MenuHandle::None) InsertItems();
  Load(host);
}

// One item per setting, in table order, with only its id and text; a separator sets the debug
// console's item apart from the five settings that are saved.
void Settings::InsertItems() {
  std::uint32_t position = 0;
  for (const SettingRow* row = rows(); row->id != kEndOfSettings; ++row) {
    if (row->id == kDebugDisplaySetting) menus_.InsertSeparator(menu_, position++);
    menus_.InsertMenuItemA(menu_, position++, static_cast<std::uint32_t>(row->id), row->label);
  }
}

// The host writes a stored value into the buffer, up to its size; an absent value leaves the buffer
// as it was, holding the flag, so the flag keeps its default. The flag takes the buffer's first byte.
void Settings::Load(WindowHandle window) {
  for (const SettingRow* row = rows(); row->id != kEndOfSettings; ++row)
    *row->flag = ReadStored(window, *row, *row->flag);
}

// The first byte of the value stored under the row's key (2134), or absent when there is none.
std::uint8_t Settings::ReadStored(WindowHandle window, const SettingRow& row, std::uint8_t absent) const {
  std::uint8_t buffer[4] = {absent, 0, 0, 0};
  std::uint32_t bufferSize = sizeof buffer;
  host::ProfileReadRecord record;
  record.section = kProfileSection;
  record.key = row.key;
  record.buffer = buffer;
  record.bufferSize = &bufferSize;
  host::HostWindow(messages_, window).SendAddress(host::kReadProfile, 0, &record);
  return buffer[0];
}

void Settings::ShowMenu(WindowHandle host) {
  if (menu_ == MenuHandle::None) return;  // no event 0x400 yet, or no menu could be made
  ScreenPoint cursor;
  if (!menus_.GetCursorPos(cursor)) return;
  for (const SettingRow* row = rows(); row->id != kEndOfSettings; ++row) {
    const bool on = *row->flag != 0;
    menus_.CheckMenuItem(menu_, static_cast<std::uint32_t>(row->id), on ? kChecked : kUnchecked);
    trace_.Print(L"%d:%s:%s\n", row->id, row->key, on ? L"CHECKED" : L"UNCHECKED");
  }
  // A popup menu closes on a click outside it only when its window's thread is in front: the host's
  // top-level window comes to the front first, and a posted null message after the menu makes the
  // system switch to that thread, so that the next menu opens and stays open.
  const WindowHandle root = menus_.GetRootWindow(host);
  menus_.SetForegroundWindow(root != WindowHandle::None ? root : host);
  const std::int32_t chosen = menus_.TrackPopupMenuEx(menu_, cursor, host);
  menus_.PostNullMessage(host);
  Switch(host, chosen);
}

// id is the menu's answer: 0 when the menu was dismissed, which switches nothing.
void Settings::Switch(WindowHandle host, std::int32_t id) {
  const SettingRow* row = Find(id);
  if (row == nullptr) return;
  const std::uint8_t before = *row->flag;
  *row->flag = before == 0 ? 1 : 0;
  if (row->id == kDebugDisplaySetting) {
    // Switching it off does not close an open console; the console stays until unload.
    if (DebugDisplay != 0 && !console_.Open(kConsoleTitle) && console_.failedStep() != nullptr) {
      // The console could not be used and was given back: the setting, and the menu's check mark
      // with it, says there is none.
      DebugDisplay = 0;
      trace_.Print(L"console not opened: %s failed\n", console_.failedStep());
    }
    return;
  }
  WriteProfileValue(host, host::kProfileStore, kProfileSection, row->key, host::kProfileTypeDword, row->flag,
                    kFlagBytes, 0);
  // What the host answers to the write says nothing the plug-in can rely on: the value read back
  // does. A switch the profile did not take is taken back, so the setting, and the check mark the
  // menu shows next, stay what the next start will load.
  if (ReadStored(host, *row, before) == *row->flag) return;
  *row->flag = before;
  trace_.Print(L"profile write failed: %s\n", row->key);
}

std::int32_t Settings::WriteProfileValue(WindowHandle window, std::uint32_t store, const wchar_t* section,
                                         const wchar_t* key, std::uint32_t type, const void* data,
                                         std::uint32_t size, std::uint32_t last) {
  host::ProfileWriteRecord record;
  record.store = store;
  record.section = section;
  record.key = key;
  record.type = type;
  record.data = data;
  record.dataSize = size;
  record.last = last;
  const host::HostWindow host(messages_, window);
  return static_cast<std::int32_t>(host.SendAddress(host::kWriteProfile, 0, &record));
}

}  // namespace wordpluck
