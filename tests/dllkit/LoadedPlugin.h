// One load of a Wordpluck DLL from a path of the caller's choice, with its seven entry points, for the
// length of a scope: a library of its own with its own application object, unloaded at the end as the
// host unloads it. The soak loads and unloads the DLL beside it this way, cycle after cycle; a test
// that must not share the DLL's state with other tests loads a private copy.
#pragma once

#include <windows.h>

#include <string>

#include "dllkit/PluginLibrary.h"
#include "winshared/TempFolder.h"

namespace wordpluck::dllkit {

// A copy of the DLL beside the test program, under the name given, in the folder: a library the
// process has not loaded yet.
inline std::wstring CopyOfTheDll(const testing::TempFolder& folder, const wchar_t* name) {
  const std::wstring path = folder / name;
  CopyFileW(PluginLibrary::Path(), path.c_str(), FALSE);
  return path;
}

class LoadedPlugin : public EntryPoints {
 public:
  explicit LoadedPlugin(const std::wstring& path) {
    module_ = LoadLibraryW(path.c_str());
    if (module_ == nullptr) return;
    OnCommand = Lookup<OnCommandFn>("OnCommand");
    QueryStatus = Lookup<QueryStatusFn>("QueryStatus");
    OnEvents = Lookup<OnEventsFn>("OnEvents");
    GetMenuTextID = Lookup<GetIdFn>("GetMenuTextID");
    GetStatusMessageID = Lookup<GetIdFn>("GetStatusMessageID");
    GetBitmapID = Lookup<GetIdFn>("GetBitmapID");
    PlugInProc = Lookup<PlugInProcFn>("PlugInProc");
  }
  ~LoadedPlugin() { Unload(); }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  // Whether the library loaded and exports all seven entry points.
  bool loaded() const {
    return module_ != nullptr && OnCommand != nullptr && QueryStatus != nullptr && OnEvents != nullptr &&
           GetMenuTextID != nullptr && GetStatusMessageID != nullptr && GetBitmapID != nullptr &&
           PlugInProc != nullptr;
  }
  HMODULE module() const { return module_; }

  // The library goes as the host would unload it: its application object is destroyed.
  void Unload() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }

 private:
  template <typename Fn>
  Fn Lookup(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  HMODULE module_ = nullptr;
};

}  // namespace wordpluck::dllkit
