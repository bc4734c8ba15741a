// Double-clicks driven through the real DLL: OnEvents with a selection change, the mock editor
// answering every host message from its window procedure, the mouse button and the modifiers set in
// this thread's key-state table and changed by actions scripted at the n-th host message.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dllkit/DocumentFixture.h"
#include "dllkit/KeyState.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "expected/HostSequences.h"
#include "expected/TraceLines.h"
#include "expected/TrackerCases.h"
#include "host/HostMessages.h"
#include "models/EditorModel.h"
#include "models/HostLog.h"
#include "winshared/TempFolder.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {

namespace {

using testing::ExpectedRow;
using testing::Join;
using testing::SequenceMatches;
using Trace = std::vector<std::wstring>;

constexpr UINT kSelectionChanged = host::kEventSelectionChanged;
constexpr UINT kDocumentChanged = host::kEventOtherDocumentActive;
constexpr UINT kPostedByTest = WM_APP;
constexpr UINT kForgetDuringDrag = WM_APP + 1;

// Line 2 holds the double-clicked word at 4..9 and the same word again at 16, where find next goes.
const host::SelectionPoints kWord = HelloOnLine2().selection;

// The entry's questions, then one pass of the drag: the state, then the points again.
const std::vector<ExpectedRow> kEntry = testing::TrackerEntry();
const std::vector<ExpectedRow> kPass = testing::TrackerPass();
// The button held through the first pass and released at the second state query.
const std::vector<ExpectedRow> kTwoPasses = testing::TrackerPasses(2);
const Trace kTwoPassTrace = {L"sel(0x01)", L"[5:0]", L"\n", L"sel(0x01)", L"[5:0]"};

const std::vector<ExpectedRow> kRestore = testing::RestoreSelection(kWord.start, 5);
const std::vector<ExpectedRow> kReadWord = testing::ReadWord();
const std::vector<ExpectedRow> kFind = testing::FindText("hello");
const std::vector<ExpectedRow> kFindOtherModifier =
    testing::FindText("hello", testing::kFindWithHistory | testing::kFindOtherModifier);
const std::vector<ExpectedRow> kAfterFindNext = testing::OpenReplace();
// The whole double-click on the word, found further on and put back.
const std::vector<ExpectedRow> kFoundAndRestored =
    testing::Sequence({kTwoPasses, kReadWord, kFind, kRestore});

std::wstring FindTrace(const std::wstring& lastWord) {
  return L"\n b S[X:5,Y:3] E[X:10,Y:3] (" + lastWord + L":hello)";
}
const Trace kFoundTrace = Join(kTwoPassTrace, {FindTrace(L""), L"\n"});

bool operator==(const host::Point& a, const host::Point& b) { return a.x == b.x && a.y == b.y; }

class DoubleClickTest : public DocumentFixture {
 protected:
  void SetUp() override {
    DocumentFixture::SetUp();
    if (!HasFatalFailure()) Begin();
  }

  // Forgets what the last double-click left in the model, its log and the trace; the DLL keeps its
  // last word.
  void Restart() {
    editor_.model = testing::EditorModel{};
    HelloOnLine2().SelectIn(editor_.model);
    trace_.Clear();
  }

  void ExpectSelectionOnTheWord() {
    EXPECT_TRUE(editor_.model.selection.start == kWord.start && editor_.model.selection.end == kWord.end)
        << "selection (" << editor_.model.selection.start.x << "," << editor_.model.selection.start.y << ")-("
        << editor_.model.selection.end.x << "," << editor_.model.selection.end.y << ")";
  }
};

// The real DLL in the mock editor, with the thread's key states, for the cases the unit tests run over
// the fake host.
class DllTrackerDriver : public testing::TrackerDriver {
 public:
  DllTrackerDriver(MockEditor& editor, const EntryPoints& plugin, testing::TraceCapture& trace)
      : editor_(editor), plugin_(plugin), trace_(trace) {}
  testing::EditorModel& editor() override { return editor_.model; }
  void Press(int virtualKey) override { keys::Press(virtualKey); }
  void Release(int virtualKey) override { keys::Release(virtualKey); }
  void DoubleClickReleasingAt(int nth) override {
    keys::Press(VK_LBUTTON);
    editor_.model.At(host::kGetSelectionType, nth, [] { keys::Release(VK_LBUTTON); });
    plugin_.OnEvents(editor_.hwnd(), kSelectionChanged, 0);
  }
  std::vector<std::wstring> Traces() override { return trace_.lines(); }

 private:
  MockEditor& editor_;
  const EntryPoints& plugin_;
  testing::TraceCapture& trace_;
};

TEST_F(DoubleClickTest, EveryTrackerCaseThroughTheDll) {
  for (const testing::TrackerCase& c : testing::TrackerCases()) {
    SCOPED_TRACE(c.name);
    Begin();
    DllTrackerDriver driver(editor_, plugin_, trace_);
    testing::RunTrackerCase(c, driver);
  }
}

// The editor answers 2052 with the document's lines and 2094 with the size the word needs, its
// terminator included: a document of one line and a word of the longest width followed are searched.
TEST_F(DoubleClickTest, OneLineDocumentAndWordOf1024CharactersAreSearched) {
  const std::wstring longWord(1024, L'w');
  const struct {
    const char* name;
    std::vector<std::wstring> lines;
    host::SelectionPoints selection;
    std::wstring word;
  } rows[] = {
      {"a one-line document", {L"hello world"}, {{0, 0}, {5, 0}}, L"hello"},
      {"a word of 1024 characters", {longWord + L" " + longWord}, {{0, 0}, {1024, 0}}, longWord},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Begin();
    editor_.model.lines = row.lines;
    editor_.model.selection = row.selection;

    DoubleClick();

    ASSERT_EQ(editor_.model.Count(host::kFindText), 1);
    for (const auto& sent : editor_.log()) {
      if (sent.message != host::kFindText) continue;
      EXPECT_EQ(sent.detail, testing::Utf8(row.word));
    }
    EXPECT_TRUE(editor_.model.selection.start == row.selection.start &&
                editor_.model.selection.end == row.selection.end)
        << "the selection is put back on the word";
  }
}

TEST_F(DoubleClickTest, HeldModifierChoosesTheSearch) {
  struct Case {
    const char* name;
    int heldKey;  // 0: none
    std::optional<std::intptr_t> findAnswer;
    std::vector<ExpectedRow> afterRead;  // what follows the selected-text read
    Trace afterPasses;
  };
  const Case cases[] = {
      {"no modifier, not found", 0, 0, kFind, {FindTrace(L""), L"\n"}},
      // Ctrl asks for the document's path and a find in files, here refused: nothing follows.
      {"Ctrl",
       VK_CONTROL,
       std::nullopt,
       testing::FindInFilesAfterWalk("", testing::kWithWParam),
       {L"other type\n", L"\n"}},
      {"Alt",
       VK_MENU,
       std::nullopt,
       Join(Join(kFindOtherModifier, kRestore), kAfterFindNext),
       {FindTrace(L""), L"\n"}},
      {"Alt, not found", VK_MENU, 0, Join(kFindOtherModifier, kAfterFindNext), {FindTrace(L""), L"\n"}},
  };
  // The find in files reads the document's folder and writes its ignore list to the current
  // directory: both are folders of the test's own, the document's empty.
  testing::TempFolder project;
  testing::TempFolder work;
  ASSERT_TRUE(project.made());
  ASSERT_TRUE(work.made());
  testing::CurrentDirectoryIn inWork(work.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin();
    editor_.model.path = project / L"notes.txt";
    editor_.model.findInFilesAnswer = 0;
    editor_.model.findAnswer = c.findAnswer;
    if (c.heldKey != 0) keys::Press(c.heldKey);

    DoubleClick();

    EXPECT_EQ(trace_.lines(), Join(kTwoPassTrace, c.afterPasses));
    EXPECT_TRUE(SequenceMatches(Join(Join(kTwoPasses, kReadWord), c.afterRead), editor_.log()));
    ExpectSelectionOnTheWord();
  }
}

TEST_F(DoubleClickTest, RemembersTheLastWordUntilTheDocumentChanges) {
  DoubleClick();
  Restart();
  DoubleClick();
  EXPECT_EQ(trace_.lines(), Join(kTwoPassTrace, {FindTrace(L"hello"), L"\n"}));
  // A word found again is still searched and put back.
  EXPECT_TRUE(SequenceMatches(kFoundAndRestored, editor_.log()));

  Restart();
  plugin_.OnEvents(editor_.hwnd(), kDocumentChanged, 0);
  EXPECT_EQ(trace_.lines(), Trace{testing::DocumentChangeLine()});
  Restart();
  DoubleClick();
  EXPECT_EQ(trace_.lines(), kFoundTrace);
}

TEST_F(DoubleClickTest, SelectionWithoutTheMouseMakesTheNextWordNew) {
  DoubleClick();
  Restart();

  plugin_.OnEvents(editor_.hwnd(), kSelectionChanged, 0);  // the button never went down
  EXPECT_EQ(trace_.lines(), (Trace{L"sel(0x01)", L"[5:0]", L"\n"}));
  EXPECT_TRUE(SequenceMatches(Join(kEntry, kPass), editor_.log()));

  Restart();
  DoubleClick();
  EXPECT_EQ(trace_.lines(), Join(kTwoPassTrace, {FindTrace(L"dummy"), L"\n"}));
}

TEST_F(DoubleClickTest, LeavesTheClipboardAloneByDefault) {
  const std::wstring sentinel = L"on the clipboard before the double-click";
  ASSERT_TRUE(PutClipboardText(sentinel));

  DoubleClick();

  ASSERT_TRUE(SequenceMatches(kFoundAndRestored, editor_.log()));
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(sentinel));
}

// The plug-in pumps the thread's messages while the button is held, inside the host's own loop: the
// quit it meets there ends the double-click in that pass, and the host's loop still gets it.
TEST_F(DoubleClickTest, QuitDuringTheDragEndsItAndIsLeftForTheHostsLoop) {
  PostQuitMessage(42);

  DoubleClick();

  EXPECT_EQ(trace_.lines(), (Trace{L"sel(0x01)", L"[5:0]", L"Quit(42) left for the editor\n", L"\n"}));
  EXPECT_TRUE(SequenceMatches(testing::TrackerPasses(1), editor_.log()));
  MSG msg = {};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 42u);
}

TEST_F(DoubleClickTest, PostedMessageIsDispatchedDuringTheDrag) {
  ASSERT_TRUE(PostMessageW(editor_.hwnd(), kPostedByTest, 7, 0));

  DoubleClick();

  const std::vector<ExpectedRow> expected =
      Join(Join(Join(Join(Join(kEntry, kPass), {{kPostedByTest, 7, ""}}), kPass), Join(kReadWord, kFind)),
           kRestore);
  EXPECT_TRUE(SequenceMatches(expected, editor_.log()));
  EXPECT_EQ(trace_.lines(), kFoundTrace);
}

TEST_F(DoubleClickTest, DocumentChangeArrivingDuringTheDragTakesEffect) {
  DoubleClick();  // the DLL now remembers the word
  Restart();
  const HWND editor = editor_.hwnd();
  PluginLibrary::OnEventsFn onEvents = plugin_.OnEvents;
  editor_.model.At(kForgetDuringDrag, 1, [onEvents, editor] { onEvents(editor, kDocumentChanged, 0); });
  ASSERT_TRUE(PostMessageW(editor, kForgetDuringDrag, 0, 0));

  DoubleClick();

  // Forgotten between the passes, the word counts as new at the release.
  EXPECT_EQ(trace_.lines(), (Trace{L"sel(0x01)", L"[5:0]", testing::DocumentChangeLine(), L"\n", L"sel(0x01)",
                                   L"[5:0]", FindTrace(L""), L"\n"}));
  const std::vector<ExpectedRow> expected =
      Join(Join(Join(Join(Join(kEntry, kPass), {{kForgetDuringDrag, 0, ""}}), kPass), Join(kReadWord, kFind)),
           kRestore);
  EXPECT_TRUE(SequenceMatches(expected, editor_.log()));
}

}  // namespace

}  // namespace wordpluck::dllkit
