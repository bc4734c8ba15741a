// The seam's contract run against the fake, so that what the unit tests script behaves as the system
// does.
#include "contract/SeamContract.h"
#include "fake/FakePlatform.h"

namespace wordpluck::testing {
namespace {

class FakeUnderTest final : public PlatformUnderTest {
 public:
  Platform& platform() override { return fake_; }

  void PostAction(std::function<void()> action) override { fake_.Post(std::move(action)); }
  void PostQuitAsMessage(int exitCode) override { fake_.PostQuit(exitCode); }

  // Reaches the state through presses and releases, so that the fake's model of a press is what is
  // held to the system's answers.
  void SetKey(int virtualKey, bool down, bool toggled) override {
    fake_.Release(virtualKey);
    // A press flips the toggle, so a key that is to end down must be one press short of its toggle.
    const bool toggleBeforePress = down ? !toggled : toggled;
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
    fake_.strings[known.id] = std::wstring(known.text.begin(), known.text.end());
    return known;
  }
  ModuleHandle ModuleWithoutStrings() override { return FakePlatform::kModule; }

 private:
  FakePlatform fake_;
};

const PlatformFactory kFake[] = {{"Fake", [] { return std::make_unique<FakeUnderTest>(); }}};

WORDPLUCK_INSTANTIATE_SEAM_CONTRACT(SeamContract, kFake);

}  // namespace
}  // namespace wordpluck::testing
