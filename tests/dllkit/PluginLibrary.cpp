/*
 * Loads Wordpluck.dll from the test program's own folder on the first Get() and resolves its entry
 * points into one static object that later calls return. A failed load or a missing export is
 * recorded as a test failure without throwing, so the test goes on and the pointers concerned stay
 * null.
 */
#include "dllkit/PluginLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace wordpluck::dllkit {

namespace {
template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
  FARPROC address = GetProcAddress(module, name);
  EXPECT_NE(address, nullptr) << name << " is not exported";
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
}
}  // namespace

std::wstring PluginLibrary::BesideProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dir(self);
  // Keeps the separator: in "C:\t\a.exe" the last one is at index 4, so five characters, "C:\t\",
  // remain.
  dir.resize(dir.find_last_of(L"\\/") + 1);
  return dir + name;
}

const wchar_t* PluginLibrary::Path() {
  static const std::wstring path = BesideProgram(L"Wordpluck.dll");
  return path.c_str();
}

PluginLibrary& PluginLibrary::Get() {
  // The lambda runs once, so a failed load is not tried again.
  static PluginLibrary library = [] {
    PluginLibrary l;
    l.module = LoadLibraryW(Path());
    if (l.module == nullptr) {
      ADD_FAILURE() << "LoadLibrary failed with error " << GetLastError();
      return l;
    }
    l.OnCommand = Lookup<OnCommandFn>(l.module, "OnCommand");
    l.QueryStatus = Lookup<QueryStatusFn>(l.module, "QueryStatus");
    l.OnEvents = Lookup<OnEventsFn>(l.module, "OnEvents");
    l.GetMenuTextID = Lookup<GetIdFn>(l.module, "GetMenuTextID");
    l.GetStatusMessageID = Lookup<GetIdFn>(l.module, "GetStatusMessageID");
    l.GetBitmapID = Lookup<GetIdFn>(l.module, "GetBitmapID");
    l.PlugInProc = Lookup<PlugInProcFn>(l.module, "PlugInProc");
    return l;
  }();
  return library;
}

}  // namespace wordpluck::dllkit
