// What the DLL's statically linked runtime needs over a load: its unwind tables found however the
// process is made up, and everything a load takes given back at unload.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "e2e/ImportPatch.h"
#include "e2e/KeyState.h"
#include "e2e/LoadedPlugin.h"
#include "e2e/MockEditor.h"
#include "e2e/PluginLibrary.h"
#include "host/HostMessages.h"
#include "soak/ProcessCounts.h"
#include "winkit/TempFolder.h"
#include "winkit/TraceCapture.h"

namespace wordpluck::e2e {

namespace {

// The toolchain's shared C runtime, which other plug-ins of the editor may bring into its process;
// the build puts it beside this program.
#if defined(_WIN64)
constexpr const wchar_t* kSharedRuntime = L"libgcc_s_seh-1.dll";
#else
constexpr const wchar_t* kSharedRuntime = L"libgcc_s_dw2-1.dll";
#endif

constexpr const wchar_t* kCopy = L"WordpluckLoadUnload.dll";

void* FailingMalloc(std::size_t) { return nullptr; }

// Loaded after the shared runtime, the DLL still catches what it throws: at attach, where it throws
// one on purpose, and when memory runs out in a find in files.
TEST(LoadUnloadE2ETest, ExceptionsAreCaughtWithTheSharedRuntimeInTheProcess) {
  const HMODULE shared = LoadLibraryW(PluginLibrary::BesideProgram(kSharedRuntime).c_str());
  ASSERT_NE(shared, nullptr) << "error " << GetLastError();
  testing::TempFolder folder;
  {
    LoadedPlugin plugin(CopyOfTheDll(folder, kCopy));
    ASSERT_TRUE(plugin.loaded());
    FrameWindow frame;
    MockEditor editor(frame.hwnd());
    editor.model.lines = {L"", L"", L"abcdhello world hello"};
    editor.model.selection = {{4, 2}, {9, 2}};
    ASSERT_TRUE(folder.MakeFile(L"document.cpp", "hello\n"));
    editor.model.path = folder / L"document.cpp";
    testing::TraceCapture trace;
    {
      ImportPatch noMemory(plugin.module(), "msvcrt.dll", "malloc", reinterpret_cast<void*>(&FailingMalloc));
      ASSERT_TRUE(noMemory.installed());
      keys::Press(VK_CONTROL);
      DoubleClickIn(editor, plugin.OnEvents);
    }
    keys::ReleaseAll();
    DiscardQueuedMessages();
    ASSERT_FALSE(trace.lines().empty());
    EXPECT_EQ(trace.lines().back(), L"OnEvents: exception caught, call abandoned\n");
  }
  FreeLibrary(shared);
}

// Loads and unloads give back every handle and thread-local storage slot they take: an editor may
// load and unload the plug-in any number of times.
TEST(LoadUnloadE2ETest, UnloadGivesBackWhatTheLoadTook) {
  testing::TempFolder folder;
  const std::wstring dll = CopyOfTheDll(folder, kCopy);
  const auto cycle = [&dll] {
    LoadedPlugin plugin(dll);
    ASSERT_TRUE(plugin.loaded());
    plugin.OnEvents(nullptr, host::kEventOtherDocumentActive, 0);
  };
  cycle();  // what the system keeps after a first load of any library
  const soak::ProcessCounts before = soak::MeasureProcess();
  for (int i = 0; i < 20; ++i) cycle();
  const soak::ProcessCounts after = soak::MeasureProcess();

  EXPECT_EQ(after.handles.value, before.handles.value) << "handles, " << after.handles.how;
  EXPECT_EQ(after.freeTlsSlots.value, before.freeTlsSlots.value) << "free slots, " << after.freeTlsSlots.how;
}

}  // namespace

}  // namespace wordpluck::e2e
