// What the DLL does over a load: nothing of the application until the host's first call, its unwind
// tables found however the process is made up, and everything a load takes given back at unload.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/ImportPatch.h"
#include "e2e/KeyState.h"
#include "e2e/LoadedPlugin.h"
#include "e2e/MockEditor.h"
#include "e2e/PluginLibrary.h"
#include "host/HostMessages.h"
#include "plugin/PluginMain.h"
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
