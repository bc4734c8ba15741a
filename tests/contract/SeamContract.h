// What every implementation of the seam must do alike, written once and run against the fake (in the
// unit tests) and against the Win32 adapter (under Wine). Where the two disagree the fake is wrong:
// the plug-in's unit tests are only as good as the fake's likeness to the system.
//
// A PlatformUnderTest gives the Platform to test and the few things the contract needs that each
// implementation does its own way: putting a message in the thread's queue, setting a key's state,
// reading the clipboard and the debugger output back, naming a module with or without a string.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace wordpluck::testing {

class PlatformUnderTest {
 public:
  virtual ~PlatformUnderTest() = default;

  virtual Platform& platform() = 0;

  // Puts a message in this thread's queue whose dispatch runs action.
  virtual void PostAction(std::function<void()> action) = 0;
  // Puts a quit message in the queue: WM_QUIT posted as a message, not requested by PostQuitMessage.
  virtual void PostQuitAsMessage(int exitCode) = 0;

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
};

// One implementation to run the contract against.
struct PlatformFactory {
  const char* name;
  std::function<std::unique_ptr<PlatformUnderTest>()> make;
};

void PrintTo(const PlatformFactory& factory, std::ostream* out);
// Names each instantiation after its implementation.
std::string PlatformName(const ::testing::TestParamInfo<PlatformFactory>& info);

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

class ClipboardContract : public SeamContractTest {};
class MessageQueueContract : public SeamContractTest {};
class KeyStateContract : public SeamContractTest {};
class DebugOutputContract : public SeamContractTest {};
class StringResourceContract : public SeamContractTest {};

}  // namespace wordpluck::testing

// Runs every contract suite against the implementations that factories (an array of PlatformFactory)
// lists. Naming PlatformName here also links the suites' object file into the test program.
#define WORDPLUCK_INSTANTIATE_SEAM_CONTRACT(prefix, factories)                             \
  INSTANTIATE_TEST_SUITE_P(prefix, ClipboardContract, ::testing::ValuesIn(factories),      \
                           ::wordpluck::testing::PlatformName);                            \
  INSTANTIATE_TEST_SUITE_P(prefix, MessageQueueContract, ::testing::ValuesIn(factories),   \
                           ::wordpluck::testing::PlatformName);                            \
  INSTANTIATE_TEST_SUITE_P(prefix, KeyStateContract, ::testing::ValuesIn(factories),       \
                           ::wordpluck::testing::PlatformName);                            \
  INSTANTIATE_TEST_SUITE_P(prefix, DebugOutputContract, ::testing::ValuesIn(factories),    \
                           ::wordpluck::testing::PlatformName);                            \
  INSTANTIATE_TEST_SUITE_P(prefix, StringResourceContract, ::testing::ValuesIn(factories), \
                           ::wordpluck::testing::PlatformName)
