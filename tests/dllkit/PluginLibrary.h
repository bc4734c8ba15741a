// The real Wordpluck.dll, loaded from beside the test program, with its seven entry points.
#pragma once

#include <windows.h>

#include <string>

namespace wordpluck::dllkit {

// The seven entry points of a loaded Wordpluck DLL, as the host calls them.
struct EntryPoints {
  using OnCommandFn = void(WINAPI*)(HWND);
  using QueryStatusFn = BOOL(WINAPI*)(HWND, LPBOOL);
  using OnEventsFn = void(WINAPI*)(HWND, UINT, LPARAM);
  using GetIdFn = UINT(WINAPI*)();
  using PlugInProcFn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

  OnCommandFn OnCommand = nullptr;
  QueryStatusFn QueryStatus = nullptr;
  OnEventsFn OnEvents = nullptr;
  GetIdFn GetMenuTextID = nullptr;
  GetIdFn GetStatusMessageID = nullptr;
  GetIdFn GetBitmapID = nullptr;
  PlugInProcFn PlugInProc = nullptr;
};

struct PluginLibrary : EntryPoints {
  HMODULE module = nullptr;

  // Loads the library (once per process: the host keeps it loaded) and looks the entry points up by name.
  static PluginLibrary& Get();
  // The full path of the DLL beside the test program.
  static const wchar_t* Path();
  // The full path of the file of that name beside the test program.
  static std::wstring BesideProgram(const wchar_t* name);
};

}  // namespace wordpluck::dllkit
