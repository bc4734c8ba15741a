// Double-clicks through the real DLL with real input. The mock editor's window is shown under the
// pointer; the left button goes down and comes up through SendInput, so the button counts as up only
// once the plug-in's own message pump has retrieved the release, as on Windows. A quit posted while
// the button is held and characters typed meanwhile go through the same queue.
//
// Each test bounds its wait in the mock's window procedure: once the bound has passed, the next host
// message lets go of the button in this thread's key states, behind the queue's back, so that a pump
// that never retrieves the release makes the test fail instead of hang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dllkit/KeyState.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/RealInput.h"
#include "expected/HostSequences.h"
#include "host/HostMessages.h"
#include "models/EditorModel.h"
#include "models/HostLog.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {
namespace {

using testing::ExpectedRow;
using testing::HostRow;
using testing::Join;
using testing::SequenceMatches;
using Trace = std::vector<std::wstring>;

constexpr DWORD kBoundMs = 3000;
constexpr int kQuitCode = 42;

const std::vector<std::wstring> kLines = {L"hello world hello"};
constexpr host::SelectionPoints kWord = {{0, 0}, {5, 0}};

// The tracker's passes, then the word read, found further on and put back.
std::vector<ExpectedRow> Searched(int passes) {
  return testing::Sequence({testing::TrackerPasses(passes), testing::ReadWord(), testing::FindText("hello"),
                            testing::RestoreSelection(kWord.start, 5)});
}

Trace PassTrace(int passes) {
  Trace trace;
  for (int pass = 1; pass <= passes; ++pass) {
    if (pass > 1) trace.push_back(L"\n");
    trace.push_back(L"sel(0x01)");
    trace.push_back(L"[5:0]");
  }
  return trace;
}

bool IsHostMessage(const HostRow& row) {
  return row.message >= kFirstHostMessage && row.message <= kLastHostMessage;
}

class RealInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(plugin_.OnEvents, nullptr);
    ASSERT_NE(editor_.hwnd(), nullptr);
    ASSERT_TRUE(input::ShowUnderPointer(editor_.hwnd())) << "the mock editor is not under the pointer";
    input::LetGoOfEverything();
    DiscardQueuedMessages();
    plugin_.OnEvents(editor_.hwnd(), host::kEventOtherDocumentActive, 0);  // the DLL forgets its last word
    editor_.model = testing::EditorModel{};
    editor_.model.lines = kLines;
    editor_.model.selection = kWord;
    editor_.Watch(WM_LBUTTONUP);
    editor_.Watch(WM_CHAR);
    editor_.beforeHostMessage = [this] { Guard(); };
    trace_.Clear();
  }

  void TearDown() override {
    editor_.beforeHostMessage = nullptr;
    input::LetGoOfEverything();
    DiscardQueuedMessages();
  }

  // Runs action at the nth selection-state query, inside the window procedure.
  void AtQuery(int nth, std::function<void()> action) {
    editor_.model.At(host::kGetSelectionType, nth, std::move(action));
  }

  // Holds the left button down through the queue and reports the selection change; OnEvents must
  // return within the bound.
  void DoubleClick() {
    ASSERT_TRUE(input::HoldLeftButton()) << "the button's press did not come through";
    start_ = GetTickCount();
    guardFired_ = false;
    plugin_.OnEvents(editor_.hwnd(), host::kEventSelectionChanged, 0);
    EXPECT_FALSE(guardFired_) << "OnEvents was still running after " << kBoundMs
                              << " ms; the guard let go of the button";
  }

  int Passes() const { return editor_.model.Count(host::kGetSelectionType); }

  std::vector<HostRow> HostRows() const {
    std::vector<HostRow> rows;
    for (const HostRow& row : editor_.log()) {
      if (IsHostMessage(row)) rows.push_back(row);
    }
    return rows;
  }

  // The characters the window procedure received, in order.
  std::wstring Typed() const {
    std::wstring typed;
    for (const HostRow& row : editor_.log()) {
      if (row.message == WM_CHAR) typed += static_cast<wchar_t>(row.wParam);
    }
    return typed;
  }

  PluginLibrary& plugin_ = PluginLibrary::Get();
  MockEditor editor_;
  testing::TraceCapture trace_;

 private:
  // Past the bound the plug-in is still inside OnEvents: let go of the button where GetKeyState reads
  // it, once, so that the call returns and the test can fail.
  void Guard() {
    if (guardFired_ || GetTickCount() - start_ < kBoundMs) return;
    guardFired_ = true;
    keys::Release(VK_LBUTTON);
  }

  DWORD start_ = 0;
  bool guardFired_ = false;
};

// The release comes through the queue at the second pass; the pump that retrieves it (at that pass or
// a later one, as the input arrives) makes the button up, and the double-click is decided and searched.
TEST_F(RealInputTest, ReleaseRetrievedByThePumpDecidesTheDoubleClick) {
  AtQuery(2, [] { EXPECT_TRUE(input::SendLeftButton(false)); });

  DoubleClick();

  const int passes = Passes();
  ASSERT_GE(passes, 2);
  EXPECT_EQ(trace_.lines(), Join(PassTrace(passes), {L"\n b S[X:1,Y:1] E[X:6,Y:1] (:hello)", L"\n"}));
  // The release is dispatched to the window in the last pass, before the word is read.
  const std::vector<ExpectedRow> rows =
      Join(Join(testing::TrackerPasses(passes), {{WM_LBUTTONUP, 0, "", testing::kMessageOnly}}),
           testing::Sequence(
               {testing::ReadWord(), testing::FindText("hello"), testing::RestoreSelection(kWord.start, 5)}));
  EXPECT_TRUE(SequenceMatches(rows, editor_.log()));
  EXPECT_FALSE(keys::IsDown(VK_LBUTTON));
}

// The editor is told to close while the button is held, and the user lets go: the quit comes out of
// the queue ahead of the release. The pass that meets it is the last, nothing is searched, and the
// test's own loop, standing for the editor's, still gets the quit with its exit code.
TEST_F(RealInputTest, QuitDuringTheHoldEndsTheTrackerAndReachesTheEditorsLoop) {
  const struct {
    const char* name;
    void (*post)();
  } rows[] = {
      {"PostQuitMessage in the window procedure", [] { PostQuitMessage(kQuitCode); }},
      {"WM_QUIT posted to the thread",
       [] { EXPECT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, kQuitCode, 0)); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    AtQuery(2, [&row] {
      row.post();
      EXPECT_TRUE(input::SendLeftButton(false));
    });

    DoubleClick();

    EXPECT_EQ(Passes(), 2) << "the pass that met the quit was not the last";
    EXPECT_TRUE(SequenceMatches(testing::TrackerPasses(2), HostRows()));
    EXPECT_EQ(trace_.lines(), Join(PassTrace(2), {L"Quit(42) left for the editor\n", L"\n"}));

    std::vector<int> quits;
    EXPECT_TRUE(input::PumpUntil([&quits] { return !quits.empty(); }, 1000,
                                 [&quits](int exitCode) { quits.push_back(exitCode); }))
        << "the editor's loop never got the quit";
    EXPECT_EQ(quits, std::vector<int>{kQuitCode});
    // Behind the quit, the release is still there for the editor's loop.
    EXPECT_TRUE(input::PumpUntil([] { return !keys::IsDown(VK_LBUTTON); }, 1000));
    TearDown();
  }
}

// Characters typed while the button is held are retrieved, translated and dispatched by the plug-in's
// pump; the window procedure gets them as the user typed them, and the release behind them decides.
TEST_F(RealInputTest, CharactersTypedDuringTheHoldArriveIntact) {
  const std::wstring typed = L"\u03A9\u4E2Dab";  // Greek capital omega, a CJK ideograph, then ASCII
  AtQuery(2, [&typed] {
    EXPECT_TRUE(input::TypeText(typed));
    EXPECT_TRUE(input::SendLeftButton(false));
  });

  DoubleClick();

  EXPECT_EQ(Typed(), typed);
  const int passes = Passes();
  EXPECT_TRUE(SequenceMatches(Searched(passes), HostRows()));
  // All of them were dispatched while the tracker followed the hold, before the word was read.
  const auto& log = editor_.log();
  std::size_t lastChar = 0;
  std::size_t read = log.size();
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].message == WM_CHAR) lastChar = i;
    if (log[i].message == host::kGetSelectedText && read == log.size()) read = i;
  }
  EXPECT_LT(lastChar, read);
}

}  // namespace
}  // namespace wordpluck::dllkit
