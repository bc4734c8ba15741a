// The seam's contract run against the fake, so that what the unit tests script behaves as the system
// does.
#include <set>
#include <vector>

#include "contracts/SeamContract.h"
#include "models/FakePlatform.h"

namespace wordpluck::testing {
namespace {

// Adapts the scripted fake to the interface through which the contract's cases set up a platform
// and look at the results. A case calls the code under contract through platform(), while the
// other methods write the fake's state directly or read it back. All of them work on the one fake_
// member, so what a setup method plants is what the next platform() call meets. File paths are
// given relative to kFolder, which the constructor creates.
class FakeUnderTest final : public PlatformUnderTest {
 public:
  FakeUnderTest() { fake_.AddFolder(kFolder); }

  Platform& platform() override { return fake_; }

  void PostAction(std::function<void()> action) override { fake_.Post(std::move(action)); }
  void PostQuitAsMessage(int exitCode) override { fake_.PostQuit(exitCode); }
  // Queued straight into keyMessages, addressed to the host window; the fields not set here keep
  // ThreadMessage's defaults.
  void PostKeyMessage(std::uint32_t message, std::uintptr_t wParam) override {
    ThreadMessage key;
    key.window = FakePlatform::kHostWindow;
    key.message = message;
    key.wParam = wParam;
    fake_.keyMessages.push_back(key);
  }

  // Reaches the state through presses and releases, so that the fake's model of a press is what is
  // held to the system's answers.
  void SetKey(int virtualKey, bool down, bool toggled) override {
    // Releasing first gives a known start: the key is up, whatever an earlier call left.
    fake_.Release(virtualKey);
    // A press flips the toggle, so a key that is to end down must be one press short of its toggle.
    const bool toggleBeforePress = down ? !toggled : toggled;
    // The low bit of GetKeyState is the toggle. Asked for down and toggled with the bit at 0, the
    // wanted bit before the press is 0, so this step is skipped and the last press flips it to 1.
    // Asked for up and toggled, the bit must be 1 already, so one press and release sets it.
    if (((fake_.GetKeyState(virtualKey) & 1) != 0) != toggleBeforePress) {
      fake_.Press(virtualKey);
      fake_.Release(virtualKey);
    }
    if (down) fake_.Press(virtualKey);
  }
  void PressKey(int virtualKey) override { fake_.Press(virtualKey); }
  void ReleaseKey(int virtualKey) override { fake_.Release(virtualKey); }

  std::optional<std::wstring> ClipboardText() override { return fake_.clipboardText; }
  WindowHandle OwnerWindow() override { return FakePlatform::kHostWindow; }
  WindowHandle ClipboardOwner() override { return fake_.clipboardOwner; }

  std::vector<std::wstring> DebugOutput() override { return fake_.traces; }

  StringResource KnownString() override {
    const StringResource known{FakePlatform::kModule, 5, "Ver 1.000 of the fake's table"};
    // Widening char by char is right only while the text stays plain ASCII.
    fake_.strings[known.id] = std::wstring(known.text.begin(), known.text.end());
    return known;
  }
  ModuleHandle ModuleWithoutStrings() override { return FakePlatform::kModule; }

  bool OnWindows() override { return false; }
  bool UseAnsiCodePage(std::uint32_t codePage) override {
    fake_.ansiCodePage = codePage;
    return true;
  }

  std::wstring Folder() override { return kFolder; }
  void MakeFolder(const std::wstring& relative) override { fake_.AddFolder(Path(relative)); }
  void MakeFile(const std::wstring& relative, const std::string& bytes) override {
    fake_.AddFile(Path(relative), bytes);
  }
  void MakeLargeFile(const std::wstring& relative, std::uint64_t size) override {
    fake_.AddFileOfSize(Path(relative), size);
  }
  void HoldOpen(const std::wstring& relative, Hold how) override {
    // The file must have been made before. The cast makes the lookup start in FakeFileSystem.
    FakeFileSystem::Node* node = static_cast<FakeFileSystem&>(fake_).Find(Path(relative));
    // Leaves only this function, before the null node is used; the calling case runs on with the
    // failure recorded.
    ASSERT_NE(node, nullptr);
    (how == Hold::WithoutSharing ? node->heldWithoutSharing : node->heldForWriting) = true;
  }

  WindowHandle AddWindow(const NewWindow& wanted) override {
    FakeWindows::Window& window = fake_.AddWindow(wanted.parent, wanted.className, wanted.text);
    window.owner = wanted.owner;
    window.rect = wanted.rect;
    window.visible = wanted.visible;
    window.enabled = wanted.enabled;
    window.unicode = wanted.unicode;
    // Both flags come from the one show value, so at most one of them is true.
    window.iconic = wanted.show == Show::Minimised;
    window.zoomed = wanted.show == Show::Maximised;
    return window.handle;
  }
  void DestroyWindow(WindowHandle window) override { fake_.Destroy(window); }

  std::vector<MenuItem> MenuItems(MenuHandle menu) override {
    std::vector<MenuItem> items;
    // An unknown menu gives an empty list, just as a menu without items does.
    if (const FakeMenus::Menu* made = fake_.MenuOf(menu))
      for (const FakeMenus::Item& item : made->items)
        items.push_back({item.id, item.text, item.separator, item.checked});
    return items;
  }
  WindowHandle MenuOwner() override { return FakePlatform::kHostWindow; }
  // The answer is stored ahead of the showing and the menu handle is ignored, so it is not tied to
  // one menu.
  void ChooseWhenShown(MenuHandle, std::uint32_t id) override {
    fake_.choice = static_cast<std::int32_t>(id);
  }
  ScreenPoint LastMenuCorner() override {
    // back() on an empty vector is undefined, so with no menu shown the answer is a default point.
    return fake_.tracks.empty() ? ScreenPoint{} : fake_.tracks.back().at;
  }
  void MoveCursor(ScreenPoint at) override { fake_.cursor = at; }

  std::wstring DebugWindowTitle(WindowHandle window) override {
    const FakeDebugWindow::Window* made = fake_.DebugWindowOf(window);
    // The placeholder tells a missing window from one whose title is empty.
    return made != nullptr ? made->title : L"(no window)";
  }
  std::wstring DebugWindowText(WindowHandle window) override {
    const FakeDebugWindow::Window* made = fake_.DebugWindowOf(window);
    return made != nullptr ? made->Text() : L"(no window)";
  }
  bool DebugWindowExists(WindowHandle window) override {
    const FakeDebugWindow::Window* made = fake_.DebugWindowOf(window);
    // The fake can still hold a record of a window that is gone, so finding one is not enough. A
    // hidden window still exists.
    return made != nullptr && !made->destroyed && !made->abandoned;
  }
  void CloseDebugWindow(WindowHandle window, Close) override { fake_.CloseByUser(window); }
  void SelectInDebugWindow(WindowHandle window, const std::vector<std::size_t>& rows) override {
    // The set drops order and repeats: rows 3, 1, 3 select 1 and 3.
    fake_.SelectByUser(window, std::set<std::size_t>(rows.begin(), rows.end()));
  }
  std::vector<std::size_t> DebugWindowSelection(WindowHandle window) override {
    const FakeDebugWindow::Window* made = fake_.DebugWindowOf(window);
    return made != nullptr ? std::vector<std::size_t>(made->selected.begin(), made->selected.end())
                           : std::vector<std::size_t>{};
  }
  // An abandoned window is gone at once: the fake's queue has nothing of it to dispatch.
  void OnAnotherThread(const std::function<void()>& call) override {
    // No thread is started: call runs here, before this method returns, and the flag alone marks
    // its calls as foreign.
    fake_.callsFromAnotherThread = true;
    call();
    fake_.callsFromAnotherThread = false;
  }
  WindowHandle WindowOfAnotherThread() override {
    fake_.windowsOfAnotherThread.insert(kWindowOfAnotherThread);
    return kWindowOfAnotherThread;
  }

 private:
  static constexpr const wchar_t* kFolder = L"C:\\contract";
  static constexpr WindowHandle kWindowOfAnotherThread = static_cast<WindowHandle>(0x7E57);
  // "a.txt" becomes "C:\contract\a.txt".
  static std::wstring Path(const std::wstring& relative) { return std::wstring(kFolder) + L"\\" + relative; }

  FakePlatform fake_;
};

// Each call builds a new object with its own fake, so state set through one does not reach the
// next.
const PlatformFactory kFake[] = {{"Fake", [] { return std::make_unique<FakeUnderTest>(); }}};

WORDPLUCK_INSTANTIATE_SEAM_CONTRACT(SeamContract, kFake);

}  // namespace
}  // namespace wordpluck::testing
