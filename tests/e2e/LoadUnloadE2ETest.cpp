// What the DLL does over a load: nothing of the application until the host's first call, its unwind
// tables found however the process is made up, and everything a load takes given back at unload.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "dllkit/DebugWindowProbe.h"
#include "dllkit/DocumentFixture.h"
#include "dllkit/ImportPatch.h"
#include "dllkit/KeyState.h"
#include "dllkit/LoadedPlugin.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/PopupMenuDriver.h"
#include "dllkit/ProcessCounts.h"
#include "expected/SettingsCatalogue.h"
#include "host/HostMessages.h"
#include "models/HostLog.h"
#include "plugin/PluginMain.h"
#include "winshared/TempFolder.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {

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

// What the DLL allocates and frees through its C runtime's malloc and free (operator new and delete
// among them) while a watch is in place: a block of the application object's size is the application
// object. Plain arrays, so that the record itself allocates nothing.
struct HeapRecord {
  static constexpr int kBlocks = 4096;
  std::size_t sizes[kBlocks] = {};
  void* made[kBlocks] = {};
  int madeCount = 0;
  void* freed[kBlocks] = {};
  int freedCount = 0;

  // The first block of this size made since the last Clear, or null.
  void* MadeOfSize(std::size_t size) const {
    for (int i = 0; i < madeCount && i < kBlocks; ++i)
      if (sizes[i] == size) return made[i];
    return nullptr;
  }
  bool Freed(const void* block) const {
    for (int i = 0; i < freedCount && i < kBlocks; ++i)
      if (freed[i] == block) return true;
    return false;
  }
  void Clear() { madeCount = freedCount = 0; }
};
HeapRecord g_heap;

void* RecordingMalloc(std::size_t size) {
  void* block = std::malloc(size);
  if (g_heap.madeCount < HeapRecord::kBlocks) {
    g_heap.sizes[g_heap.madeCount] = size;
    g_heap.made[g_heap.madeCount] = block;
  }
  ++g_heap.madeCount;
  return block;
}

void RecordingFree(void* block) {
  if (g_heap.freedCount < HeapRecord::kBlocks) g_heap.freed[g_heap.freedCount] = block;
  ++g_heap.freedCount;
  std::free(block);
}

// The application object does not exist while the library loads: the loader lock is held then, and
// nothing of the application may run under it. The host's first call, whichever it is, makes it, later
// calls use that one, and FreeLibrary destroys it. A library that loads and unloads with no call in
// between writes no trace.
TEST(LoadUnloadE2ETest, TheApplicationObjectIsMadeByTheFirstCallAndDestroyedAtUnload) {
  testing::TempFolder folder;
  const std::wstring dll = CopyOfTheDll(folder, kCopy);
  {
    testing::TraceCapture trace;
    LoadedPlugin plugin(dll);
    ASSERT_TRUE(plugin.loaded());
    plugin.Unload();
    EXPECT_EQ(trace.lines(), std::vector<std::wstring>{}) << "a load and unload with no call";
  }

  const std::size_t kApplication = sizeof(PluginMain);
  using FirstCall = void (*)(const LoadedPlugin&);
  struct Row {
    const char* name;
    FirstCall call;
  };
  const Row rows[] = {
      {"GetMenuTextID", [](const LoadedPlugin& p) { EXPECT_EQ(p.GetMenuTextID(), 1u); }},
      {"QueryStatus", [](const LoadedPlugin& p) { EXPECT_EQ(p.QueryStatus(nullptr, nullptr), TRUE); }},
      {"OnEvents", [](const LoadedPlugin& p) { p.OnEvents(nullptr, host::kEventOtherDocumentActive, 0); }},
      {"PlugInProc", [](const LoadedPlugin& p) { EXPECT_EQ(p.PlugInProc(nullptr, 2310, 0, 0), 1); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoadedPlugin plugin(dll);
    ASSERT_TRUE(plugin.loaded());
    g_heap.Clear();
    ImportPatch mallocWatch(plugin.module(), "msvcrt.dll", "malloc",
                            reinterpret_cast<void*>(&RecordingMalloc));
    ImportPatch freeWatch(plugin.module(), "msvcrt.dll", "free", reinterpret_cast<void*>(&RecordingFree));
    ASSERT_TRUE(mallocWatch.installed() && freeWatch.installed());

    row.call(plugin);
    void* const application = g_heap.MadeOfSize(kApplication);
    EXPECT_NE(application, nullptr) << "the first call made no application object: the load had made it";
    g_heap.Clear();
    row.call(plugin);
    plugin.GetBitmapID();
    EXPECT_EQ(g_heap.MadeOfSize(kApplication), nullptr) << "a later call made another application object";
    EXPECT_FALSE(g_heap.Freed(application)) << "the application object went before the unload";

    mallocWatch.KeepForTheModulesLife();
    freeWatch.KeepForTheModulesLife();
    plugin.Unload();
    EXPECT_TRUE(g_heap.Freed(application)) << "FreeLibrary left the application object";
  }
}

// A malloc with no memory for blocks of the application object's size.
void* MallocWithoutRoomForTheApplication(std::size_t size) {
  return size == sizeof(PluginMain) ? nullptr : std::malloc(size);
}

// An application object that cannot be made abandons the call that needed it, with a trace and the
// neutral answer, and the next call makes it.
TEST(LoadUnloadE2ETest, AnApplicationObjectThatCannotBeMadeIsMadeByTheNextCall) {
  testing::TempFolder folder;
  LoadedPlugin plugin(CopyOfTheDll(folder, kCopy));
  ASSERT_TRUE(plugin.loaded());
  testing::TraceCapture trace;
  {
    ImportPatch noRoom(plugin.module(), "msvcrt.dll", "malloc",
                       reinterpret_cast<void*>(&MallocWithoutRoomForTheApplication));
    ASSERT_TRUE(noRoom.installed());
    EXPECT_EQ(plugin.GetMenuTextID(), 0u) << "the neutral answer";
    EXPECT_EQ(plugin.QueryStatus(nullptr, nullptr), FALSE);
  }
  EXPECT_EQ(trace.lines(), (std::vector<std::wstring>{L"GetMenuTextID: exception caught, call abandoned\n",
                                                      L"QueryStatus: exception caught, call abandoned\n"}));
  EXPECT_EQ(plugin.GetMenuTextID(), 1u);
  EXPECT_EQ(plugin.QueryStatus(nullptr, nullptr), TRUE);
}

// Loaded after the shared runtime, the DLL still catches what it throws: at its first call, where it
// throws one on purpose, and when memory runs out in a find in files.
TEST(LoadUnloadE2ETest, ExceptionsAreCaughtWithTheSharedRuntimeInTheProcess) {
  const HMODULE shared = LoadLibraryW(PluginLibrary::BesideProgram(kSharedRuntime).c_str());
  ASSERT_NE(shared, nullptr) << "error " << GetLastError();
  testing::TempFolder folder;
  {
    LoadedPlugin plugin(CopyOfTheDll(folder, kCopy));
    ASSERT_TRUE(plugin.loaded());
    EXPECT_EQ(plugin.GetMenuTextID(), 1u) << "the first call makes the application object";
    FrameWindow frame;
    MockEditor editor(frame.hwnd());
    HelloOnLine2().SelectIn(editor.model);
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

// The thread that unloads the library gives back its own copies of the library's thread-local objects
// (the runtime's exception state, made at the first call), though the process's slot, the last way to
// them, goes with the unload: 50 loads and unloads on this one thread, each with a call, leave the heap
// as 50 that make no call do.
TEST(LoadUnloadE2ETest, UnloadGivesBackTheUnloadingThreadsOwnStorage) {
  testing::TempFolder folder;
  const std::wstring dll = CopyOfTheDll(folder, kCopy);
  // How many heap bytes 50 loads and unloads left behind, each with a call or none; -1 when the DLL
  // did not load.
  const auto heapGrowth = [&dll](bool call) -> long long {
    const auto cycle = [&dll, call] {
      LoadedPlugin plugin(dll);
      if (!plugin.loaded()) return false;
      if (call) plugin.OnEvents(nullptr, host::kEventOtherDocumentActive, 0);
      return true;
    };
    const soak::ProcessCounts before = soak::MeasureProcess();
    for (int i = 0; i < 50; ++i)
      if (!cycle()) return -1;
    return static_cast<long long>(soak::MeasureProcess().heapBytes.value) -
           static_cast<long long>(before.heapBytes.value);
  };
  // Wine keeps some heap for the first loads of a library, whatever they do: they go first.
  ASSERT_GE(heapGrowth(true), 0) << "the DLL did not load";
  const long long loadsAlone = heapGrowth(false);
  const long long withACall = heapGrowth(true);
  ASSERT_GE(loadsAlone, 0);
  ASSERT_GE(withACall, 0);
  // The copies take some 55 bytes a load: 50 of them left behind are 2.7 KiB.
  EXPECT_LE(withACall - loadsAlone, 1024)
      << "heap bytes grew by " << withACall << " over 50 loads with a call, by " << loadsAlone
      << " over 50 without";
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
  if (onEvents != nullptr) onEvents(nullptr, host::kEventOtherDocumentActive, 0);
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

DWORD WINAPI FreeOnAWorker(void* module) { return FreeLibrary(static_cast<HMODULE>(module)) ? 0 : 1; }

// Dispatches what this thread's queue holds, as the editor's message loop does.
void RunTheEditorsLoop() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The editor unloads the plug-in on another thread than the one that showed the debug window, which
// cannot destroy it: the next message to the window (a WM_SETTINGCHANGE that another program
// broadcasts, a paint) must find nothing of the unloaded library to call, shown or hidden, and the
// window goes when its own thread next reads its queue. Where the window's procedure stayed in the
// unloaded image, the broadcast ends this process.
TEST(LoadUnloadE2ETest, UnloadOnAnotherThreadLeavesNothingOfTheLibraryToCall) {
  testing::TempFolder folder;
  const std::wstring dll = CopyOfTheDll(folder, kCopy);
  FrameWindow frame;
  MockEditor editor(frame.hwnd());
  PopupMenuDriver driver{editor.hwnd(), {}};
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    keys::ReleaseAll();
    DiscardQueuedMessages();
    const HMODULE module = LoadLibraryW(dll.c_str());
    ASSERT_NE(module, nullptr);
    const auto onEvents = reinterpret_cast<PluginLibrary::OnEventsFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "OnEvents")));
    const auto onCommand = reinterpret_cast<PluginLibrary::OnCommandFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "OnCommand")));
    ASSERT_TRUE(onEvents != nullptr && onCommand != nullptr);
    onEvents(editor.hwnd(), host::kEventStoreValue, 3);
    driver.Next(PopupMenuDriver::Choose(testing::MenuPlace("DebugDisplay")));
    onCommand(editor.hwnd());
    const HWND window = FindDebugWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(IsWindowVisible(window));
    onEvents(editor.hwnd(), host::kEventOtherDocumentActive, 0);
    if (hidden) {
      driver.Next(PopupMenuDriver::Choose(testing::MenuPlace("DebugDisplay")));
      onCommand(editor.hwnd());
      ASSERT_FALSE(IsWindowVisible(window));
    }

    const HANDLE worker = CreateThread(nullptr, 0, &FreeOnAWorker, module, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    ASSERT_EQ(WaitForSingleObject(worker, 10000), WAIT_OBJECT_0) << "the unload on the worker hangs";
    DWORD freed = 1;
    GetExitCodeThread(worker, &freed);
    CloseHandle(worker);
    ASSERT_EQ(freed, 0u);
    ASSERT_EQ(GetModuleHandleW(dll.c_str()), nullptr) << "the library is still loaded";

    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_NORMAL,
                        2000, &answer);
    if (IsWindow(window)) {
      SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
      if (!hidden)
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    RunTheEditorsLoop();

    EXPECT_FALSE(IsWindow(window)) << "the window stayed after its thread read its queue";
    EXPECT_EQ(FindDebugWindow(), nullptr);
  }
}

}  // namespace

}  // namespace wordpluck::dllkit
