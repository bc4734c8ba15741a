// The plug-in's lifetime as the editor gives it, through the real DLL: the editor's close (event 0x800,
// with no window) gives back the debug window, its font and its classes on the window's own thread
// before FreeLibrary, so that the unload has no USER or GDI object left to give back; a frame's close
// (event 0x20000) takes the debug window along only with a frame of the window's own thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "dllkit/DebugWindowProbe.h"
#include "dllkit/ImportPatch.h"
#include "dllkit/KeyState.h"
#include "dllkit/LoadedPlugin.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PopupMenuDriver.h"
#include "expected/SettingsCatalogue.h"
#include "host/HostMessages.h"
#include "winshared/TempFolder.h"

namespace wordpluck::dllkit {

namespace {

constexpr const wchar_t* kCopy = L"WordpluckLifetime.dll";
constexpr const wchar_t* kWindowClass = L"WordpluckDebugWindow";

// The DLL's calls that give a USER or GDI object back, counted while they are patched in.
int g_releases = 0;
BOOL WINAPI CountedDestroyWindow(HWND window) {
  ++g_releases;
  return DestroyWindow(window);
}
BOOL WINAPI CountedUnregisterClassW(LPCWSTR name, HINSTANCE module) {
  ++g_releases;
  return UnregisterClassW(name, module);
}
BOOL WINAPI CountedDestroyMenu(HMENU menu) {
  ++g_releases;
  return DestroyMenu(menu);
}
BOOL WINAPI CountedDeleteObject(HGDIOBJ object) {
  ++g_releases;
  return DeleteObject(object);
}

// The patches stay while the module goes: its import table goes with it.
class ReleaseCounter {
 public:
  explicit ReleaseCounter(HMODULE module)
      : destroyWindow_(module, "user32.dll", "DestroyWindow", reinterpret_cast<void*>(&CountedDestroyWindow)),
        unregisterClass_(module, "user32.dll", "UnregisterClassW",
                         reinterpret_cast<void*>(&CountedUnregisterClassW)),
        destroyMenu_(module, "user32.dll", "DestroyMenu", reinterpret_cast<void*>(&CountedDestroyMenu)),
        deleteObject_(module, "gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&CountedDeleteObject)) {
    g_releases = 0;
    for (ImportPatch* patch : {&destroyWindow_, &unregisterClass_, &destroyMenu_, &deleteObject_})
      patch->KeepForTheModulesLife();
  }
  int releases() const { return g_releases; }

 private:
  ImportPatch destroyWindow_;
  ImportPatch unregisterClass_;
  ImportPatch destroyMenu_;
  ImportPatch deleteObject_;
};

bool ClassRegistered(HMODULE module, const wchar_t* name) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  return GetClassInfoExW(module, name, &info) != FALSE;
}

// The editor with a private copy of the DLL, loaded afresh by Start, its settings loaded and its debug
// window shown by the settings menu.
class LifetimeE2ETest : public ::testing::Test {
 protected:
  void Start() {
    keys::ReleaseAll();
    DiscardQueuedMessages();
    plugin_ = std::make_unique<LoadedPlugin>(CopyOfTheDll(folder_, kCopy));
    ASSERT_TRUE(plugin_->loaded());
    plugin_->OnEvents(editor_.hwnd(), host::kEventStoreValue, 3);
    driver_.Next(PopupMenuDriver::Choose(testing::MenuPlace("DebugDisplay")));
    plugin_->OnCommand(editor_.hwnd());
    window_ = FindDebugWindow();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(IsWindowVisible(window_));
    ASSERT_TRUE(ClassRegistered(plugin_->module(), kWindowClass));
  }

  void TearDown() override {
    plugin_.reset();
    EXPECT_EQ(FindDebugWindow(), nullptr) << "the debug window stayed after the unload";
  }

  testing::TempFolder folder_;
  FrameWindow frame_;
  MockEditor editor_{frame_.hwnd()};
  PopupMenuDriver driver_{editor_.hwnd(), {}};
  std::unique_ptr<LoadedPlugin> plugin_;
  HWND window_ = nullptr;
};

// With the editor's close the window and its classes are gone before FreeLibrary, which then gives
// back no USER or GDI object; without it the unload still gives everything back.
TEST_F(LifetimeE2ETest, EditorsCloseGivesBackTheWindowAndItsClassesBeforeTheUnload) {
  for (const bool close : {true, false}) {
    SCOPED_TRACE(close ? "with the editor's close" : "unloaded without it");
    Start();
    if (HasFatalFailure()) return;
    if (close) {
      plugin_->OnEvents(nullptr, host::kEventClose, 0);
      EXPECT_FALSE(IsWindow(window_)) << "the debug window stayed";
      EXPECT_FALSE(ClassRegistered(plugin_->module(), kWindowClass));
    } else {
      EXPECT_TRUE(IsWindow(window_));
    }
    const ReleaseCounter counter(plugin_->module());

    plugin_.reset();

    EXPECT_FALSE(IsWindow(window_));
    if (close) {
      EXPECT_EQ(counter.releases(), 0) << "the unload gave back what the close had left";
    } else {
      EXPECT_GT(counter.releases(), 0) << "the unload gave back nothing";
    }
  }
}

// A frame of another thread closes: the debug window stays shown, whether the close is told on the
// frame's thread or on the window's. The frame of the window's own thread closing takes it, with its
// classes, along.
TEST_F(LifetimeE2ETest, FrameCloseTakesTheDebugWindowOnlyWithAFrameOfItsThread) {
  Start();
  if (HasFatalFailure()) return;
  struct Worker {
    EntryPoints::OnEventsFn onEvents;
    HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE end = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND frame = nullptr;
    static DWORD WINAPI Run(void* self) {
      auto& me = *static_cast<Worker*>(self);
      const FrameWindow frame;
      me.frame = frame.hwnd();
      me.onEvents(frame.hwnd(), host::kEventFrameClosing, 0);
      SetEvent(me.closed);
      WaitForSingleObject(me.end, 10000);
      return 0;
    }
  } worker{plugin_->OnEvents};
  const HANDLE thread = CreateThread(nullptr, 0, &Worker::Run, &worker, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(worker.closed, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(IsWindowVisible(window_)) << "the other thread's frame, told on its thread, took the window";

  plugin_->OnEvents(worker.frame, host::kEventFrameClosing, 0);
  EXPECT_TRUE(IsWindowVisible(window_)) << "the other thread's frame, told on this thread, took the window";
  SetEvent(worker.end);
  WaitForSingleObject(thread, 10000);
  for (const HANDLE handle : {thread, worker.closed, worker.end}) CloseHandle(handle);

  plugin_->OnEvents(frame_.hwnd(), host::kEventFrameClosing, 0);

  EXPECT_FALSE(IsWindow(window_)) << "the frame of the window's thread left it";
  EXPECT_FALSE(ClassRegistered(plugin_->module(), kWindowClass));
}

}  // namespace

}  // namespace wordpluck::dllkit
