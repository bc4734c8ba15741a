#include "settings/Settings.h"

#include "host/HostWindow.h"

namespace wordpluck {

namespace {
constexpr wchar_t kProfileSection[] = L"Wordpluck";
constexpr std::uint32_t kChecked = 0x8;    // MF_CHECKED
constexpr std::uint32_t kUnchecked = 0x0;  // MF_UNCHECKED
constexpr std::uint32_t kFlagBytes = 1;    // a setting is stored as its flag's one byte
}  // namespace

Settings::Settings(MenuService& menus, MessageService& messages, Trace& trace, DebugWindow& window)
    : menus_(menus), messages_(messages), trace_(trace), window_(window) {
  for (const SettingRow& row : kSettingRows) flag(row.id) = row.initial;
}

Settings::~Settings() {
  if (menu_ != MenuHandle::None) menus_.DestroyMenu(menu_);
}

const SettingRow* Settings::Find(std::int32_t command) {
  for (const SettingRow& row : kSettingRows)
    if (row.command == command) return &row;
  return nullptr;
}

void Settings::Init(WindowHandle host) {
  // A menu that could not be made leaves the handle empty, and the next event tries again; one the
  // editor's close released is made again by ShowMenu, and the settings stay as they are.
  if (menu_ != MenuHandle::None || menuReleased_) return;
  BuildMenu();
  Load(host);
}

void Settings::BuildMenu() {
  menu_ = menus_.CreatePopupMenu();
  if (menu_ != MenuHandle::None) InsertItems();
}

void Settings::ReleaseMenu() {
  if (menu_ == MenuHandle::None) return;
  menus_.DestroyMenu(menu_);
  menu_ = MenuHandle::None;
  menuReleased_ = true;
}

// One item per setting, in table order, with only its command id and text; a separator sets the
// settings that are not saved apart from those before them that are.
void Settings::InsertItems() {
  std::uint32_t position = 0;
  bool previousSaved = true;
  for (const SettingRow& row : kSettingRows) {
    const bool saved = row.onSwitch == OnSwitch::Save;
    if (previousSaved && !saved) menus_.InsertSeparator(menu_, position++);
    previousSaved = saved;
    menus_.InsertMenuItemA(menu_, position++, static_cast<std::uint32_t>(row.command), row.label);
  }
}

// The host writes a stored value into the buffer, up to its size; an absent value leaves the buffer
// as it was, holding the flag, so the flag keeps its default. The flag takes the buffer's first byte.
void Settings::Load(WindowHandle window) {
  for (const SettingRow& row : kSettingRows) flag(row.id) = ReadStored(window, row, flag(row.id));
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
  // The user may have closed the debug window since it was shown: a setting that shows it goes off
  // with it, menu or no menu.
  for (const SettingRow& row : kSettingRows) {
    if (row.onSwitch == OnSwitch::ShowDebugWindow && on(row.id) && !window_.IsShown()) flag(row.id) = 0;
  }
  // A menu released while the plug-in stayed loaded is made again; the settings stay as they are.
  if (menu_ == MenuHandle::None && menuReleased_) BuildMenu();
  if (menu_ == MenuHandle::None) return;  // no event 0x400 yet, or no menu could be made
  ScreenPoint cursor;
  if (!menus_.GetCursorPos(cursor)) return;
  for (const SettingRow& row : kSettingRows) {
    const bool on = flag(row.id) != 0;
    menus_.CheckMenuItem(menu_, static_cast<std::uint32_t>(row.command), on ? kChecked : kUnchecked);
    trace_.Print(L"%d:%s:%s\n", row.command, row.key, on ? L"CHECKED" : L"UNCHECKED");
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

// command is the menu's answer: 0 when the menu was dismissed, which switches nothing.
void Settings::Switch(WindowHandle host, std::int32_t command) {
  const SettingRow* row = Find(command);
  if (row == nullptr) return;
  std::uint8_t& switched = flag(row->id);
  const std::uint8_t before = switched;
  switched = before == 0 ? 1 : 0;
  switch (row->onSwitch) {
    case OnSwitch::Save:
      Save(host, *row, before);
      return;
    case OnSwitch::ShowDebugWindow:
      FollowWithTheWindow(switched);
      return;
  }
}

// What the host answers to the write says nothing the plug-in can rely on: the value read back does.
// A switch the profile did not take is taken back, so the setting, and the check mark the menu shows
// next, stay what the next start will load.
void Settings::Save(WindowHandle host, const SettingRow& row, std::uint8_t before) {
  std::uint8_t& switched = flag(row.id);
  WriteProfileValue(host, host::kProfileStore, kProfileSection, row.key, host::kProfileTypeDword, &switched,
                    kFlagBytes, 0);
  if (ReadStored(host, row, before) == switched) return;
  switched = before;
  trace_.Print(L"profile write failed: %s\n", row.key);
}

// Off hides the window, keeping its lines for the next time it is shown. A window that could not be
// made or shown leaves the setting, and the menu's check mark with it, off.
void Settings::FollowWithTheWindow(std::uint8_t& switched) {
  if (switched == 0) {
    window_.Hide();
  } else if (!window_.Show()) {
    switched = 0;
    trace_.Print(L"debug window not shown\n");
  }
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
