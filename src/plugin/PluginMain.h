// The plug-in's one application object: the facade the entry points call. It composes the parts that
// each own one concern (the trace and the debug window, the settings with their menu and profile, the
// search state, the string utility, the find-toolbar probe's record) and hands each selection event a
// search context of what the tracker and the searches use, never itself.
#pragma once

#include <cstdint>
#include <memory>

#include "host/HostWindow.h"
#include "platform/Platform.h"
#include "search/FindBarProbe.h"
#include "search/SearchContext.h"
#include "search/SearchState.h"
#include "settings/Settings.h"
#include "support/DebugWindow.h"
#include "support/Trace.h"
#include "support/Tstrlibc.h"

namespace wordpluck {

// String and bitmap resources.
enum ResourceId : std::uint32_t {
  kStringMenuText = 1,
  kStringStatusText = 2,
  kStringUninstallQuestion = 3,
  kStringName = 4,
  kStringVersion = 5,
  kBitmapLarge = 104,  // 24 x 24, 8 bits per pixel
  kBitmapSmall = 109,  // 16 x 16, 24 bits per pixel
};

using host::kWordLength;

class PluginMain {
 public:
  explicit PluginMain(Platform& platform);
  ~PluginMain();
  PluginMain(const PluginMain&) = delete;
  PluginMain& operator=(const PluginMain&) = delete;

  // The entry points, called by the exports.
  void OnCommand(WindowHandle host);
  std::int32_t QueryStatus(WindowHandle host, std::int32_t* checked);
  void OnEvents(WindowHandle host, std::uint32_t events, std::intptr_t value);
  std::uint32_t GetMenuTextID() const { return kStringMenuText; }
  std::uint32_t GetStatusMessageID() const { return kStringStatusText; }
  std::uint32_t GetBitmapID() const { return kBitmapSmall; }
  std::intptr_t PlugInProc(WindowHandle host, std::uint32_t request, std::uintptr_t wParam,
                           std::intptr_t lParam);

  // Traces a wide printf-style format to the debugger output and the debug window. A format of 1024 or
  // more characters is dropped; output is cut at 2046 characters.
  void DebugPrint(const wchar_t* format, ...);
  // Gives the debug window the lines it has not shown yet; each entry point does at its end.
  void FlushDebugWindow();

  // What the tracker and the searches of one event work with.
  SearchContext searchContext();

  Platform& platform() { return platform_; }
  Trace& trace() { return *trace_; }
  Settings& settings() { return *settings_; }
  const Settings& settings() const { return *settings_; }
  Tstrlibc& strlib() { return *strlib_; }
  DebugWindow& debugWindow() { return *window_; }
  FindBarProbe& findBarProbe() { return *probe_; }
  ModuleHandle moduleInstance() const { return moduleInstance_; }

  SearchState& searchState() { return search_; }
  const SearchState& searchState() const { return search_; }

  // The value of the latest event 0x400, sent back at event 0x40: pointer-sized, as the host passes it.
  std::intptr_t SavedEventValue = 0;

 private:
  std::int32_t AnswerText(std::uint32_t stringId, std::uintptr_t size, std::intptr_t buffer);
  std::int32_t ConfirmUninstall(WindowHandle host);
  // Destroys the debug window with its font and classes, and the settings menu; both are made again
  // when next needed.
  void ReleaseSystemObjects();
  // Takes the settings into the options the searches read.
  void RefreshSearchOptions();

  Platform& platform_;
  ModuleHandle moduleInstance_;
  WalksInFlight walks_;
  std::unique_ptr<DebugWindow> window_;
  std::unique_ptr<Trace> trace_;
  std::unique_ptr<Tstrlibc> strlib_;
  std::unique_ptr<FindBarProbe> probe_;
  std::unique_ptr<Settings> settings_;
  SearchState search_;
  SearchOptions options_{};
};

}  // namespace wordpluck
