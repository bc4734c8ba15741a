// What every implementation of the seam must do alike, written once and run against the fake (in the
// unit tests) and against the Win32 adapter (under Wine). Where the two disagree the fake is wrong:
// the plug-in's unit tests are only as good as the fake's likeness to the system.
//
// A PlatformUnderTest gives the Platform to test and the few things the contract needs that each
// implementation does its own way: putting a message in the thread's queue, setting a key's state,
// reading the clipboard and the debugger output back, naming a module with or without a string,
// making a folder tree, adding windows, reading a menu back and choosing in it, reading what the
// debug window shows and closing it as the user does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace wordpluck::testing {
inline namespace contracts {

class PlatformUnderTest {
 public:
  virtual ~PlatformUnderTest() = default;

  virtual Platform& platform() = 0;

  // Puts a message in this thread's queue whose dispatch runs action.
  virtual void PostAction(std::function<void()> action) = 0;
  // Puts a quit message in the queue: WM_QUIT posted as a message, not requested by PostQuitMessage.
  virtual void PostQuitAsMessage(int exitCode) = 0;
  // Puts a key message (WM_KEYDOWN, WM_KEYUP or WM_CHAR) for a window of this thread in its queue.
  virtual void PostKeyMessage(std::uint32_t message, std::uintptr_t wParam) = 0;

  // Sets a key's state outright: down or up, toggled or not.
  virtual void SetKey(int virtualKey, bool down, bool toggled) = 0;
  // A key going down, as the keyboard reports it: down, and the toggle flipped.
  virtual void PressKey(int virtualKey) = 0;
  // The key coming up: up, the toggle kept.
  virtual void ReleaseKey(int virtualKey) = 0;

  // The clipboard's text (CF_UNICODETEXT) as another program would read it; none when it has none.
  virtual std::optional<std::wstring> ClipboardText() = 0;
  // A window of this thread that may own the clipboard, and the clipboard's owner now (GetClipboardOwner).
  virtual WindowHandle OwnerWindow() = 0;
  virtual WindowHandle ClipboardOwner() = 0;

  // Every text that reached the debugger since this object was made, one entry per call.
  virtual std::vector<std::wstring> DebugOutput() = 0;

  // A module with a string resource of three characters or more, ASCII only, its id and its text.
  // The module has no string 12345.
  struct StringResource {
    ModuleHandle module;
    std::uint32_t id;
    std::string text;
  };
  virtual StringResource KnownString() = 0;
  // A module that has no string resources.
  virtual ModuleHandle ModuleWithoutStrings() = 0;

  // True on Windows itself; false under Wine, and for the fake, which is held to Wine.
  virtual bool OnWindows() = 0;

  // Makes codePage the system's ANSI code page for what follows; false when this implementation
  // cannot. The system's is fixed for the process (Wine takes it from the Unix locale it starts in).
  virtual bool UseAnsiCodePage(std::uint32_t codePage) = 0;

  // --- files: a folder of the test's own ---------------------------------------------------------
  // Its full path, without a trailing backslash; it is empty at first.
  virtual std::wstring Folder() = 0;
  // Makes a folder below it (its parents must be there).
  virtual void MakeFolder(const std::wstring& relative) = 0;
  // Makes a file below it holding these bytes (ASCII, as the contract writes them).
  virtual void MakeFile(const std::wstring& relative, const std::string& bytes) = 0;
  // Makes a file below it of this size, its bytes never read.
  virtual void MakeLargeFile(const std::wstring& relative, std::uint64_t size) = 0;
  enum class Hold { WithoutSharing, WritingSharingReadAndWrite };
  // Another program holds the file open, until this object goes.
  virtual void HoldOpen(const std::wstring& relative, Hold how) = 0;

  // --- windows -----------------------------------------------------------------------------------
  enum class Show { Normal, Minimised, Maximised };
  struct NewWindow {
    WindowHandle parent = WindowHandle::None;  // None: a top-level popup window
    WindowHandle owner = WindowHandle::None;   // a top-level window's owner
    std::wstring className;                    // a class of the test's own, or a system class
    std::wstring text;
    ScreenRect rect;  // in screen coordinates
    bool visible = true;
    bool enabled = true;
    bool unicode = true;  // of a class registered with wide or narrow text
    Show show = Show::Normal;
  };
  virtual WindowHandle AddWindow(const NewWindow& wanted) = 0;
  // Destroys the window, and with it its children.
  virtual void DestroyWindow(WindowHandle window) = 0;

  // --- menus -------------------------------------------------------------------------------------
  struct MenuItem {
    std::uint32_t id = 0;
    std::string text;
    bool separator = false;
    bool checked = false;
  };
  // A menu's items by position, as the system holds them.
  virtual std::vector<MenuItem> MenuItems(MenuHandle menu) = 0;
  // A window of the test's own that can own a popup menu.
  virtual WindowHandle MenuOwner() = 0;
  // The next time menu is shown, the user chooses the item of this id (0: dismisses the menu).
  virtual void ChooseWhenShown(MenuHandle menu, std::uint32_t id) = 0;
  // The top-left corner of the last menu shown.
  virtual ScreenPoint LastMenuCorner() = 0;
  // Puts the cursor there.
  virtual void MoveCursor(ScreenPoint at) = 0;

  // --- the debug window --------------------------------------------------------------------------
  // Its title and its rows as the user sees them, each followed by CR LF; whether the window is there
  // at all.
  virtual std::wstring DebugWindowTitle(WindowHandle window) = 0;
  virtual std::wstring DebugWindowText(WindowHandle window) = 0;
  virtual bool DebugWindowExists(WindowHandle window) = 0;
  // The user closes the window: WM_CLOSE (the close box, Alt+F4) or WM_SYSCOMMAND SC_CLOSE (the
  // system menu, the taskbar), delivered as the system delivers them.
  enum class Close { Message, SystemCommand };
  virtual void CloseDebugWindow(WindowHandle window, Close how) = 0;
  // The user selects these rows, and the rows selected as they are now, in ascending order.
  virtual void SelectInDebugWindow(WindowHandle window, const std::vector<std::size_t>& rows) = 0;
  virtual std::vector<std::size_t> DebugWindowSelection(WindowHandle window) = 0;
  // Runs call on another thread than this one, which makes the windows, and waits for its end; then
  // this thread dispatches what its queue holds, as the editor's message loop would.
  virtual void OnAnotherThread(const std::function<void()>& call) = 0;
  // A window that another thread than this one made and keeps while this object lives.
  virtual WindowHandle WindowOfAnotherThread() = 0;
};

// One implementation to run the contract against.
struct PlatformFactory {
  const char* name;
  std::function<std::unique_ptr<PlatformUnderTest>()> make;
};

void PrintTo(const PlatformFactory& factory, std::ostream* out);

// A fresh implementation for each test.
class SeamContractTest : public ::testing::TestWithParam<PlatformFactory> {
 protected:
  void SetUp() override { under_ = GetParam().make(); }
  void TearDown() override { under_.reset(); }

  PlatformUnderTest& under() { return *under_; }
  Platform& platform() { return under_->platform(); }

 private:
  std::unique_ptr<PlatformUnderTest> under_;
};

// One suite a service, each in a file of its own (tests/contract/<suite>.cpp), with the name its
// instantiations take, after the implementation: naming it links the suite's file into the program.
class ClipboardContract : public SeamContractTest {};
std::string ClipboardContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class MessageQueueContract : public SeamContractTest {};
std::string MessageQueueContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class KeyStateContract : public SeamContractTest {};
std::string KeyStateContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class DebugOutputContract : public SeamContractTest {};
std::string DebugOutputContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class StringResourceContract : public SeamContractTest {};
std::string StringResourceContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class FileContract : public SeamContractTest {};
std::string FileContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class WindowContract : public SeamContractTest {};
std::string WindowContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class MenuContract : public SeamContractTest {};
std::string MenuContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class DebugWindowContract : public SeamContractTest {};
std::string DebugWindowContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class CodePageContract : public SeamContractTest {};
std::string CodePageContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class LockContract : public SeamContractTest {};
std::string LockContractName(const ::testing::TestParamInfo<PlatformFactory>& info);
class ThreadContract : public SeamContractTest {};
std::string ThreadContractName(const ::testing::TestParamInfo<PlatformFactory>& info);

}  // namespace contracts
}  // namespace wordpluck::testing

// Defines, in a suite's file, the name its instantiations take.
#define WORDPLUCK_CONTRACT_NAME(Suite) \
  std::string Suite##Name(const ::testing::TestParamInfo<PlatformFactory>& info) { return info.param.name; }

// Runs every contract suite against the implementations that factories (an array of PlatformFactory)
// lists.
#define WORDPLUCK_INSTANTIATE_SEAM_CONTRACT(prefix, factories)                             \
  INSTANTIATE_TEST_SUITE_P(prefix, ClipboardContract, ::testing::ValuesIn(factories),      \
                           ::wordpluck::testing::ClipboardContractName);                   \
  INSTANTIATE_TEST_SUITE_P(prefix, MessageQueueContract, ::testing::ValuesIn(factories),   \
                           ::wordpluck::testing::MessageQueueContractName);                \
  INSTANTIATE_TEST_SUITE_P(prefix, KeyStateContract, ::testing::ValuesIn(factories),       \
                           ::wordpluck::testing::KeyStateContractName);                    \
  INSTANTIATE_TEST_SUITE_P(prefix, DebugOutputContract, ::testing::ValuesIn(factories),    \
                           ::wordpluck::testing::DebugOutputContractName);                 \
  INSTANTIATE_TEST_SUITE_P(prefix, StringResourceContract, ::testing::ValuesIn(factories), \
                           ::wordpluck::testing::StringResourceContractName);              \
  INSTANTIATE_TEST_SUITE_P(prefix, FileContract, ::testing::ValuesIn(factories),           \
                           ::wordpluck::testing::FileContractName);                        \
  INSTANTIATE_TEST_SUITE_P(prefix, WindowContract, ::testing::ValuesIn(factories),         \
                           ::wordpluck::testing::WindowContractName);                      \
  INSTANTIATE_TEST_SUITE_P(prefix, MenuContract, ::testing::ValuesIn(factories),           \
                           ::wordpluck::testing::MenuContractName);                        \
  INSTANTIATE_TEST_SUITE_P(prefix, DebugWindowContract, ::testing::ValuesIn(factories),    \
                           ::wordpluck::testing::DebugWindowContractName);                 \
  INSTANTIATE_TEST_SUITE_P(prefix, CodePageContract, ::testing::ValuesIn(factories),       \
                           ::wordpluck::testing::CodePageContractName);                    \
  INSTANTIATE_TEST_SUITE_P(prefix, LockContract, ::testing::ValuesIn(factories),           \
                           ::wordpluck::testing::LockContractName);                        \
  INSTANTIATE_TEST_SUITE_P(prefix, ThreadContract, ::testing::ValuesIn(factories),         \
                           ::wordpluck::testing::ThreadContractName)
