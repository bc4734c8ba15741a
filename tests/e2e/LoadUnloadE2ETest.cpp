// What the DLL's statically linked runtime needs over a load: its unwind tables found however the
// process is made up, and everything a load takes given back at unload.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "common/HostLog.h"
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
    plugin.OnEvents(nullptr, host::kEventDocumentChanged, 0);
  };
  cycle();  // what the system keeps after a first load of any library
  const soak::ProcessCounts before = soak::MeasureProcess();
  for (int i = 0; i < 20; ++i) cycle();
  const soak::ProcessCounts after = soak::MeasureProcess();

  EXPECT_EQ(after.handles.value, before.handles.value) << "handles, " << after.handles.how;
  EXPECT_EQ(after.freeTlsSlots.value, before.freeTlsSlots.value) << "free slots, " << after.freeTlsSlots.how;
}

struct WorkerLoad {
  const std::wstring* dll;  // null: the thread does nothing
  HMODULE module;
};

// Loads the library and calls one of its entry points, and ends: the thread's last word on it.
DWORD WINAPI LoadAndCallOnAWorker(void* parameter) {
  WorkerLoad& load = *static_cast<WorkerLoad*>(parameter);
  if (load.dll == nullptr) return 0;
  load.module = LoadLibraryW(load.dll->c_str());
  if (load.module == nullptr) return 1;
  const auto onEvents = reinterpret_cast<PluginLibrary::OnEventsFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(load.module, "OnEvents")));
  if (onEvents != nullptr) onEvents(nullptr, host::kEventDocumentChanged, 0);
  return 0;
}

// A library loaded on a worker thread throws there (its first exception sets up that thread's copy
// of the runtime's exception state) and is called there; when the thread ends, the thread's copies of
// the library's thread-local objects go with it, though the library stays loaded until the main
// thread unloads it. Over 100 such loads the heap does not grow.
TEST(LoadUnloadE2ETest, WorkerThreadThatLoadedAndCalledTheLibraryGivesItsStorageBackWhenItEnds) {
  testing::TempFolder folder;
  const std::wstring dll = CopyOfTheDll(folder, kCopy);
  // Starts a worker that loads dll (or, with none, does nothing), waits for its end, and unloads what
  // it loaded; answers how many heap bytes 100 such rounds left behind.
  const auto heapGrowth = [](const std::wstring* dll) -> long long {
    const auto round = [dll] {
      WorkerLoad load{dll, nullptr};
      const HANDLE worker = CreateThread(nullptr, 0, &LoadAndCallOnAWorker, &load, 0, nullptr);
      if (worker == nullptr) return false;
      WaitForSingleObject(worker, INFINITE);
      CloseHandle(worker);
      if (load.module != nullptr) FreeLibrary(load.module);
      return dll == nullptr || load.module != nullptr;
    };
    if (!round()) return -1;  // the first round: what the system keeps after a first load or thread
    const soak::ProcessCounts before = soak::MeasureProcess();
    for (int i = 0; i < 100; ++i)
      if (!round()) return -1;
    return static_cast<long long>(soak::MeasureProcess().heapBytes.value) -
           static_cast<long long>(before.heapBytes.value);
  };
  // Wine keeps some heap for the first threads that end, whatever they ran, and reuses it for later
  // ones: bare threads go first, so that what follows is the library's alone.
  const long long bareThreads = heapGrowth(nullptr);
  const long long withTheLibrary = heapGrowth(&dll);
  ASSERT_GE(bareThreads, 0) << "a thread could not be started";
  ASSERT_GE(withTheLibrary, 0) << "the worker could not load " << testing::Utf8(dll);
  // A thread's copies take some 50 bytes: 100 of them left behind are 5 KiB.
  EXPECT_LE(withTheLibrary, 2048) << "heap bytes grew by " << withTheLibrary
                                  << " over 100 loads on a worker thread (by " << bareThreads
                                  << " over 100 bare threads before them)";
}

}  // namespace

}  // namespace wordpluck::e2e
