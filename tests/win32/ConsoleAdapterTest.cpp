// The console calls of the Win32 adapter against a real console of the test's own: text and
// attributes read back from the screen buffer, the cursor, the title, the standard streams led to
// the console, the Close command and the break handler; and its critical sections.
#include <windows.h>
// <io.h> after <windows.h>, as the C runtime's headers expect.
#include <gtest/gtest.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "e2e/ConsoleSession.h"
#include "platform/win32/Win32Console.h"

namespace wordpluck::win32 {
namespace {

using e2e::ConsoleSession;

HANDLE ToHandle(ConsoleHandle handle) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle));
}
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != FALSE;
}

class ConsoleAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<ConsoleSession>();
    ASSERT_TRUE(adapter->AllocConsole());
    output = adapter->GetStdHandle(StandardStream::Output);
    ASSERT_TRUE(IsConsole(ToHandle(output)));
  }
  void TearDown() override {
    adapter.reset();
    session.reset();
  }

  std::unique_ptr<ConsoleSession> session;
  std::unique_ptr<Win32Console> adapter = std::make_unique<Win32Console>();
  ConsoleHandle output = ConsoleHandle::None;
};

TEST_F(ConsoleAdapter, SecondAllocationIsRefusedAndTheHandlesLeadToTheConsole) {
  EXPECT_FALSE(adapter->AllocConsole()) << "the process has a console already";
  EXPECT_TRUE(IsConsole(ToHandle(adapter->GetStdHandle(StandardStream::Input))));
  EXPECT_TRUE(IsConsole(ToHandle(adapter->GetStdHandle(StandardStream::Error))));
}

TEST_F(ConsoleAdapter, WrittenTextShowsInTheTextAttribute) {
  ASSERT_TRUE(adapter->SetConsoleTextAttribute(output, 0x70));
  ASSERT_TRUE(adapter->WriteConsoleW(output, L"hello world", 5));  // only the first five

  const HANDLE screen = ToHandle(output);
  EXPECT_EQ(ConsoleSession::Characters(screen, 0, 0, 7), L"hello  ");
  const std::vector<WORD> attributes = ConsoleSession::Attributes(screen, 0, 0, 6);
  ASSERT_EQ(attributes.size(), 6u);
  EXPECT_TRUE(std::all_of(attributes.begin(), attributes.begin() + 5, [](WORD a) { return a == 0x70; }));
  EXPECT_NE(attributes[5], 0x70) << "a cell not written keeps its attribute";
}

TEST_F(ConsoleAdapter, FillPaintsCellsFromTheTopLeft) {
  ConsoleSize size;
  ASSERT_TRUE(adapter->GetConsoleScreenBufferSize(output, size));
  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(GetConsoleScreenBufferInfo(ToHandle(output), &info));
  EXPECT_EQ(size.width, info.dwSize.X);
  EXPECT_EQ(size.height, info.dwSize.Y);
  const auto cells = static_cast<std::uint32_t>(size.width) * static_cast<std::uint32_t>(size.height);
  const HANDLE screen = ToHandle(output);

  ASSERT_TRUE(adapter->FillConsoleOutputAttribute(output, 0x1F, 3));
  EXPECT_EQ(ConsoleSession::Attributes(screen, 0, 0, 4), (std::vector<WORD>{0x1F, 0x1F, 0x1F, 0x07}));

  ASSERT_TRUE(adapter->FillConsoleOutputAttribute(output, 0x70, cells));
  EXPECT_EQ(ConsoleSession::Attributes(screen, 0, 0, 1), std::vector<WORD>{0x70});
  EXPECT_EQ(ConsoleSession::Attributes(screen, static_cast<SHORT>(size.width - 1),
                                       static_cast<SHORT>(size.height - 1), 1),
            std::vector<WORD>{0x70})
      << "the last cell";
}

TEST_F(ConsoleAdapter, CursorAndTitleAreSet) {
  ASSERT_TRUE(adapter->SetConsoleCursorInfo(output, 100, false));
  CONSOLE_CURSOR_INFO cursor;
  ASSERT_TRUE(GetConsoleCursorInfo(ToHandle(output), &cursor));
  EXPECT_EQ(cursor.dwSize, 100u);
  EXPECT_FALSE(cursor.bVisible);

  ASSERT_TRUE(adapter->SetConsoleTitleA("Wordpluck DebugWindow"));
  char title[64] = {};
  GetConsoleTitleA(title, sizeof title);
  EXPECT_STREQ(title, "Wordpluck DebugWindow");
}

TEST_F(ConsoleAdapter, ReopenedStandardStreamsLeadToTheConsole) {
  const StreamHandle out = adapter->ReopenStandardStream(StandardStream::Output, "CONOUT$", "a");
  const StreamHandle in = adapter->ReopenStandardStream(StandardStream::Input, "CONIN$", "r");
  std::printf("printed");
  std::fflush(stdout);
  const bool inputIsConsole = IsConsole(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin))));
  const std::wstring shown = ConsoleSession::Characters(ToHandle(output), 0, 0, 7);
  session->Restore();  // so that what the checks report reaches the test's runner

  EXPECT_EQ(reinterpret_cast<FILE*>(static_cast<std::uintptr_t>(out)), stdout);
  EXPECT_EQ(reinterpret_cast<FILE*>(static_cast<std::uintptr_t>(in)), stdin);
  EXPECT_EQ(shown, L"printed");
  EXPECT_TRUE(inputIsConsole);
}

TEST_F(ConsoleAdapter, CloseCommandIsTakenOffTheSystemMenu) {
  const HWND window = GetConsoleWindow();
  ASSERT_NE(window, nullptr);
  const HMENU system = GetSystemMenu(window, FALSE);
  if (system == nullptr) {
    // Wine keeps the console's window in a process of its own and gives no other process its menu.
    GTEST_SKIP() << "the system gives no access to the console window's system menu";
  }
  ASSERT_NE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "no Close to begin with";

  adapter->RemoveConsoleCloseCommand();

  EXPECT_EQ(GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

// Control handlers run last installed first, on a thread of their own. The test's handlers stand on
// either side of the adapter's: the one installed after it sees every event arrive, the one before it
// sees only what the adapter lets through. Both answer that they handled the event, so that the
// system's own handler, which ends the process, never runs.
HANDLE g_arrived = nullptr;
LONG g_passed = 0;
BOOL WINAPI SeesItArrive(DWORD) {
  SetEvent(g_arrived);
  return FALSE;
}
BOOL WINAPI SeesWhatPasses(DWORD) {
  InterlockedIncrement(&g_passed);
  return TRUE;
}

// Raises a Ctrl+C in the console and answers whether it got past the adapter's handler.
bool CtrlCPasses() {
  ResetEvent(g_arrived);
  const LONG before = g_passed;
  SetConsoleCtrlHandler(&SeesItArrive, TRUE);
  EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  EXPECT_EQ(WaitForSingleObject(g_arrived, 5000), WAIT_OBJECT_0) << "the event never came";
  SetConsoleCtrlHandler(&SeesItArrive, FALSE);
  Sleep(200);  // the rest of the chain runs on the same thread, after the first handler
  return g_passed != before;
}

TEST_F(ConsoleAdapter, BreakHandlerSwallowsCtrlCUntilTheAdapterGoes) {
  g_arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(nullptr, FALSE);  // Ctrl+C is delivered to the handlers
  ASSERT_TRUE(SetConsoleCtrlHandler(&SeesWhatPasses, TRUE));
  adapter->IgnoreConsoleBreaks();

  EXPECT_FALSE(CtrlCPasses());

  adapter.reset();  // takes its handler away: the library's code may be unloaded next
  EXPECT_TRUE(CtrlCPasses());
  SetConsoleCtrlHandler(&SeesWhatPasses, FALSE);
  CloseHandle(g_arrived);
}

// A thread's body: 1 when it could enter the section (and left it again), 0 when it was held.
DWORD WINAPI TryTheLock(void* section) {
  auto* held = static_cast<CRITICAL_SECTION*>(section);
  if (!TryEnterCriticalSection(held)) return 0;
  LeaveCriticalSection(held);
  return 1;
}

TEST(LockAdapter, HeldLockKeepsOtherThreadsOut) {
  Win32Console adapter;
  const LockHandle lock = adapter.CreateLock();
  ASSERT_NE(lock, LockHandle::None);
  auto* section = reinterpret_cast<CRITICAL_SECTION*>(static_cast<std::uintptr_t>(lock));
  const auto otherThreadGetsIn = [section] {
    const HANDLE other = CreateThread(nullptr, 0, &TryTheLock, section, 0, nullptr);
    WaitForSingleObject(other, INFINITE);
    DWORD entered = 0;
    GetExitCodeThread(other, &entered);
    CloseHandle(other);
    return entered != 0;
  };

  adapter.EnterLock(lock);
  adapter.EnterLock(lock);  // the owner may enter again
  EXPECT_FALSE(otherThreadGetsIn());
  adapter.LeaveLock(lock);
  EXPECT_FALSE(otherThreadGetsIn()) << "entered twice, left once";
  adapter.LeaveLock(lock);
  EXPECT_TRUE(otherThreadGetsIn());
  adapter.DeleteLock(lock);
}

}  // namespace
}  // namespace wordpluck::win32
