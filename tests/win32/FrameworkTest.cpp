// The framework stand-in: the module state an entry point makes current, and the attach hook.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Application.h"
#include "platform/win32/Framework.h"

namespace wordpluck::win32 {
namespace {

// Leaves the library's module state and the current one as each test found them.
class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override { savedInstance_ = LibraryModuleState().instance; }
  void TearDown() override {
    LibraryModuleState().instance = savedInstance_;
    EXPECT_EQ(CurrentModuleState(), nullptr) << "a guard was left current";
  }

  HINSTANCE savedInstance_ = nullptr;
};

HINSTANCE FakeInstance(std::uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

// Records what InitInstance saw and answers as told.
class RecordingApplication : public Application {
 public:
  explicit RecordingApplication(bool answer) : answer_(answer) {}
  bool InitInstance() override {
    ++calls;
    sawInstance = LibraryModuleState().instance;
    sawCurrent = CurrentModuleState();
    return answer_;
  }

  int calls = 0;
  HINSTANCE sawInstance = nullptr;
  ModuleState* sawCurrent = nullptr;

 private:
  bool answer_;
};

TEST_F(FrameworkTest, AttachStoresTheInstanceAndRunsInitInstanceOnceUnderTheLibrarysState) {
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    RecordingApplication app(answer);
    ASSERT_EQ(Application::Current(), &app);

    EXPECT_EQ(AttachLibrary(FakeInstance(0x10000000)), answer) << "InitInstance's answer decides the attach";
    EXPECT_EQ(LibraryModuleState().instance, FakeInstance(0x10000000));
    EXPECT_EQ(app.calls, 1);
    EXPECT_EQ(app.sawInstance, FakeInstance(0x10000000)) << "the instance is stored before InitInstance runs";
    EXPECT_EQ(app.sawCurrent, &LibraryModuleState());
    EXPECT_EQ(CurrentModuleState(), nullptr);
  }
}

TEST_F(FrameworkTest, AttachWithoutAnApplicationSucceeds) {
  ASSERT_EQ(Application::Current(), nullptr);
  EXPECT_TRUE(AttachLibrary(FakeInstance(0x20000000)));
  EXPECT_EQ(LibraryModuleState().instance, FakeInstance(0x20000000));
}

TEST_F(FrameworkTest, GuardMakesTheLibrarysStateCurrentAndRestoresNone) {
  ASSERT_EQ(CurrentModuleState(), nullptr);
  {
    ModuleStateGuard guard;
    EXPECT_EQ(CurrentModuleState(), &LibraryModuleState());
  }
  EXPECT_EQ(CurrentModuleState(), nullptr);
}

TEST_F(FrameworkTest, GuardRestoresThePreviousStateWhenAnExceptionPassesThrough) {
  const auto entryPoint = [] {
    ModuleStateGuard guard;
    EXPECT_EQ(CurrentModuleState(), &LibraryModuleState());
    throw std::runtime_error("host call failed");
  };
  EXPECT_THROW(entryPoint(), std::runtime_error);
  EXPECT_EQ(CurrentModuleState(), nullptr);
}

// An entry point called back from inside another (the host re-entering the plug-in) nests guards;
// each way out restores the state of the level below it, an exception at the inner level included.
TEST_F(FrameworkTest, NestedGuardsRestoreInOrder) {
  ModuleStateGuard outer;
  ASSERT_EQ(CurrentModuleState(), &LibraryModuleState());
  {
    ModuleStateGuard inner;
    EXPECT_EQ(CurrentModuleState(), &LibraryModuleState());
  }
  EXPECT_EQ(CurrentModuleState(), &LibraryModuleState()) << "the inner guard dropped the outer's state";

  EXPECT_THROW(
      {
        ModuleStateGuard inner;
        throw std::runtime_error("inner entry point failed");
      },
      std::runtime_error);
  EXPECT_EQ(CurrentModuleState(), &LibraryModuleState());
}

}  // namespace
}  // namespace wordpluck::win32
