// A find in files over a slow disk, through a private copy of the real DLL: its import of FindNextFileW
// is replaced by one that waits 1 ms before each entry, over a folder of 6,000 files, which one thread
// lists, so the walk takes some seven seconds, as a network share may; or its import of FindFirstFileExW by
// one that hangs 8 s on one folder, as a share whose server has gone away does. Meanwhile a thread of the
// test sends the editor's window WM_NULL every 100 ms with a time-out and times each answer, as Windows does
// before it marks a window "Not Responding"; the status texts the editor's window receives are timed; Esc is
// pressed with SendInput, as a user presses it, with the editor's window in front and with another program's.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "dllkit/ImportPatch.h"
#include "dllkit/KeyState.h"
#include "dllkit/LoadedPlugin.h"
#include "dllkit/MockEditor.h"
#include "dllkit/ProcedureInFront.h"
#include "dllkit/RealInput.h"
#include "dllkit/SlowDisk.h"
#include "host/HostMessages.h"
#include "models/HostLog.h"
#include "winshared/TempFolder.h"
#include "winshared/TestWindow.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {

namespace {

using testing::Utf8;

// One folder: its entries come one after another, whatever the walk's threads.
constexpr int kFolders = 1;
constexpr int kFilesPerFolder = 6000;  // and document.cpp at the top: 6,001 files measured
constexpr double kAnswerWithinMs = 500;
constexpr double kCalledOffWithinMs = 200;

// Milliseconds on the performance counter, which every thread of the test reads alike.
double NowMs() {
  static const double perMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / perMs;
}

// Another program asking the editor's window whether it lives, every 100 ms until stopped: each
// WM_NULL sent with a time-out of 5 s, and how long its answer took.
class Pinger {
 public:
  struct Answer {
    double sentAtMs;
    double tookMs;
    bool answered;
  };

  explicit Pinger(HWND window) : window_(window), thread_([this] { Run(); }) {}
  ~Pinger() { Stop(); }
  Pinger(const Pinger&) = delete;
  Pinger& operator=(const Pinger&) = delete;

  // Called on the window's thread, which answers the last ping while it waits for the pinger to end.
  void Stop() {
    stop_ = true;
    MSG msg;
    while (!finished_) {
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
      Sleep(1);
    }
    if (thread_.joinable()) thread_.join();
  }
  // Only once stopped.
  const std::vector<Answer>& answers() const { return answers_; }

 private:
  void Run() {
    while (!stop_) {
      const double sent = NowMs();
      DWORD_PTR result = 0;
      const bool answered = SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
      answers_.push_back({sent, NowMs() - sent, answered});
      Sleep(100);
    }
    finished_ = true;
  }

  HWND window_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::vector<Answer> answers_;
  std::thread thread_;  // last: it starts once the rest is made
};

// Puts a window procedure in front of the mock editor's that times every status text (2104), the
// find-in-files request and every WM_PAINT as they arrive. A status text makes the window invalid, as
// it makes a status bar, which paints the text only at its next WM_PAINT.
class ArrivalClock {
 public:
  struct Arrival {
    double atMs;
    UINT message;
    std::wstring text;  // a status text
  };

  explicit ArrivalClock(HWND editor) : front_(editor, &WindowProc) { active_ = this; }
  ~ArrivalClock() { active_ = nullptr; }
  ArrivalClock(const ArrivalClock&) = delete;
  ArrivalClock& operator=(const ArrivalClock&) = delete;

  bool installed() const { return front_.installed(); }
  const std::vector<Arrival>& arrivals() const { return arrivals_; }
  std::vector<Arrival> StatusTexts() const {
    std::vector<Arrival> texts;
    for (const Arrival& arrival : arrivals_)
      if (arrival.message == host::kSetStatusText) texts.push_back(arrival);
    return texts;
  }
  std::optional<double> RequestAtMs() const {
    for (const Arrival& arrival : arrivals_)
      if (arrival.message == host::kFindInFiles || arrival.message == host::kFindInFilesWide)
        return arrival.atMs;
    return std::nullopt;
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == host::kSetStatusText && lParam != 0) {
      active_->arrivals_.push_back({NowMs(), message, reinterpret_cast<const wchar_t*>(lParam)});
      InvalidateRect(window, nullptr, FALSE);
    } else if (message == host::kFindInFiles || message == host::kFindInFilesWide || message == WM_PAINT) {
      active_->arrivals_.push_back({NowMs(), message, L""});
    }
    return active_->front_.CallNext(window, message, wParam, lParam);
  }

  static ArrivalClock* active_;  // one at a time, on the test's one thread
  ProcedureInFront front_;
  std::vector<Arrival> arrivals_;
};

ArrivalClock* ArrivalClock::active_ = nullptr;

// Every status text reached the screen at once: the window was painted before anything else came.
void ExpectEveryStatusTextPainted(const std::vector<ArrivalClock::Arrival>& arrivals) {
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    if (arrivals[i].message != host::kSetStatusText) continue;
    ASSERT_LT(i + 1, arrivals.size()) << "the last text was never painted";
    EXPECT_EQ(arrivals[i + 1].message, static_cast<UINT>(WM_PAINT)) << "text " << i << " not painted";
  }
}

std::string Describe(const std::vector<ArrivalClock::Arrival>& arrivals, double startMs) {
  std::string out;
  for (const auto& arrival : arrivals)
    out += "  " + std::to_string(static_cast<int>(arrival.atMs - startMs)) +
           " ms: " + std::to_string(arrival.message) + " " + Utf8(arrival.text) + "\n";
  return out;
}

// A window of another program, as far as the keyboard goes: a top-level window of a thread of its own,
// brought to the front by that thread, which pumps its messages until the window goes.
class OtherProgramWindow {
 public:
  OtherProgramWindow() : thread_([this] { Run(); }) {
    std::unique_lock<std::mutex> lock(mutex_);
    made_.wait(lock, [this] { return done_; });
  }
  ~OtherProgramWindow() {
    if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  HWND hwnd() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void Run() {
    testing::WindowSpec wanted(L"WordpluckTestOtherProgram", &WindowProc);
    wanted.text = L"another program";
    wanted.style = WS_OVERLAPPEDWINDOW;
    wanted.x = 200;
    wanted.y = 200;
    wanted.width = 300;
    wanted.height = 200;
    const testing::TestWindow other(wanted);
    HWND window = other.get();
    if (window != nullptr) {
      ShowWindow(window, SW_SHOW);
      SetForegroundWindow(window);
      SetFocus(window);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      window_ = window;
      done_ = true;
    }
    made_.notify_one();
    MSG msg;
    while (window != nullptr && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  }

  std::mutex mutex_;
  std::condition_variable made_;
  bool done_ = false;
  HWND window_ = nullptr;
  std::thread thread_;  // last: it starts once the rest is made
};

// Presses Esc through the system's input at the given time, for as long as a quick press lasts; says
// when and whether the system took it.
class EscAt {
 public:
  explicit EscAt(double atMs)
      : thread_([this, atMs] {
          while (NowMs() < atMs) Sleep(5);
          INPUT key = {};
          key.type = INPUT_KEYBOARD;
          key.ki.wVk = VK_ESCAPE;
          pressedAtMs_ = NowMs();
          sent_ = SendInput(1, &key, sizeof key) == 1;
          Sleep(80);
          key.ki.dwFlags = KEYEVENTF_KEYUP;
          SendInput(1, &key, sizeof key);
        }) {}
  ~EscAt() { Join(); }
  EscAt(const EscAt&) = delete;
  EscAt& operator=(const EscAt&) = delete;

  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  // Once joined.
  double pressedAtMs() const { return pressedAtMs_; }
  bool sent() const { return sent_; }

 private:
  double pressedAtMs_ = 0;
  bool sent_ = false;
  std::thread thread_;
};

// Every ping sent from startMs to endMs was answered within half a second.
void ExpectEveryPingAnswered(const Pinger& pinger, double startMs, double endMs) {
  int during = 0;
  for (const Pinger::Answer& answer : pinger.answers()) {
    if (answer.sentAtMs < startMs || answer.sentAtMs > endMs) continue;
    ++during;
    EXPECT_TRUE(answer.answered) << "sent at " << answer.sentAtMs - startMs << " ms";
    EXPECT_LE(answer.tookMs, kAnswerWithinMs) << "sent at " << answer.sentAtMs - startMs << " ms";
  }
  EXPECT_GE(during, static_cast<int>((endMs - startMs) / 200)) << "the pinger hardly ran";
}

// A private copy of the DLL, loaded under dllName, and the mock editor in front with document.cpp of a
// project folder of the test's own open, "ToClipboard" on, so that a copy would show.
class WalkE2ETest : public ::testing::Test {
 protected:
  explicit WalkE2ETest(const wchar_t* dllName) : dll_(CopyOfTheDll(folder_, dllName)), plugin_(dll_) {}

  void SetUpEditor(const testing::TempFolder& project) {
    ASSERT_TRUE(plugin_.loaded());
    ASSERT_TRUE(work_.made());
    ASSERT_NE(editor_.hwnd(), nullptr);
    keys::ReleaseAll();
    DiscardQueuedMessages();
    editor_.model.profile[{L"Wordpluck", L"ToClipboard"}] = {4, {1}};
    plugin_.OnEvents(editor_.hwnd(), host::kEventStoreValue, 0);
    editor_.model = testing::EditorModel{};
    editor_.model.lines = {L"", L"int counter = 0;"};
    editor_.model.selection = {{4, 1}, {11, 1}};
    editor_.model.path = project / L"document.cpp";
    ASSERT_TRUE(input::ShowUnderPointer(editor_.hwnd())) << "the editor's window is not in front";
    ASSERT_TRUE(PutClipboardText(kSentinel));
    trace_.Clear();
  }

  void TearDown() override {
    input::LetGoOfEverything();
    keys::ReleaseAll();
    DiscardQueuedMessages();
  }

  // A Ctrl+double-click on "counter": the time the call started; endMs_ is when it returned.
  double CtrlDoubleClick() {
    keys::Press(VK_CONTROL);
    const double start = NowMs();
    DoubleClickIn(editor_, plugin_.OnEvents);
    endMs_ = NowMs();
    keys::Release(VK_CONTROL);
    return start;
  }

  void ExpectEveryPingAnswered(const Pinger& pinger, double startMs) const {
    dllkit::ExpectEveryPingAnswered(pinger, startMs, endMs_);
  }

  static constexpr const wchar_t* kSentinel = L"on the clipboard before the double-click";

  testing::TempFolder folder_;  // the private copy of the DLL; it goes after the library
  std::wstring dll_;
  LoadedPlugin plugin_;
  MockEditor editor_;
  testing::TraceCapture trace_;
  testing::TempFolder work_;  // the current directory, where "ignoreext.txt" lives
  testing::CurrentDirectoryIn inWork_{work_.path()};
  double endMs_ = 0;
};

class SlowDiskE2ETest : public WalkE2ETest {
 protected:
  SlowDiskE2ETest() : WalkE2ETest(L"WordpluckSlowDisk.dll") {}

  static void SetUpTestSuite() {
    project_ = new testing::TempFolder;
    ASSERT_TRUE(project_->made());
    ASSERT_TRUE(project_->MakeFile(L"document.cpp", "int counter = 0;\r\n"));
    for (int folder = 0; folder < kFolders; ++folder) {
      const std::wstring name = L"d" + std::to_wstring(folder);
      ASSERT_TRUE(project_->MakeFolder(name));
      for (int file = 0; file < kFilesPerFolder; ++file) {
        ASSERT_TRUE(project_->MakeFile(name + L"\\f" + std::to_wstring(file) + L".txt"));
      }
    }
  }
  static void TearDownTestSuite() {
    delete project_;
    project_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(slowDisk_.installed()) << "the DLL imports no FindNextFileW from KERNEL32";
    SetUpEditor(*project_);
  }

  static testing::TempFolder* project_;
  SlowDisk slowDisk_{plugin_.module()};  // each entry of a directory search 1 ms late
};

testing::TempFolder* SlowDiskE2ETest::project_ = nullptr;

// Left alone, the walk keeps the editor answering, shows its progress in every second after the first
// and its end, and then the request goes and the word is copied.
TEST_F(SlowDiskE2ETest, LongWalkAnswersShowsItsProgressAndThenAsks) {
  ArrivalClock clock(editor_.hwnd());
  ASSERT_TRUE(clock.installed());
  Pinger pinger(editor_.hwnd());
  const double start = CtrlDoubleClick();
  pinger.Stop();
  const auto texts = clock.StatusTexts();
  SCOPED_TRACE(Describe(clock.arrivals(), start));

  const std::optional<double> request = clock.RequestAtMs();
  ASSERT_TRUE(request.has_value()) << "no find in files asked";
  const double walkMs = *request - start;
  EXPECT_GE(walkMs, 6000) << "the disk was not slow";
  ASSERT_GE(texts.size(), 2u);
  EXPECT_GE(texts.front().atMs - start, 500) << "a text before the walk took half a second";
  // Every second after the first, up to the last whole one before the request, holds a text.
  for (int second = 1; (second + 1) * 1000 <= walkMs; ++second) {
    const double from = start + second * 1000;
    int inIt = 0;
    for (const auto& text : texts) inIt += text.atMs >= from && text.atMs < from + 1000 ? 1 : 0;
    EXPECT_GE(inIt, 1) << "no status text in second " << second;
  }
  // As the user reads them: the count grouped by thousands ("measuring files... 2,345").
  const std::wregex measuring(L"Wordpluck: measuring files\\.\\.\\. (0|[1-9][0-9]{0,2}(,[0-9]{3})*)");
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    EXPECT_TRUE(std::regex_match(texts[i].text, measuring)) << Utf8(texts[i].text);
  }
  EXPECT_EQ(texts.back().text, L"Wordpluck: 6,001 files measured, searching in files");
  EXPECT_LT(texts.back().atMs, *request) << "the end is said before the request goes";
  EXPECT_EQ(clock.arrivals().back().message, static_cast<UINT>(host::kFindInFiles));
  ExpectEveryStatusTextPainted(clock.arrivals());
  EXPECT_EQ(editor_.model.Count(host::kFindInFiles), 1);
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(L"counter"));
  ExpectEveryPingAnswered(pinger, start);
}

// Esc pressed at 2 s, the editor's window in front, ends the walk within a fifth of a second: no
// request, no copy, the trace and the status bar say so; the editor answered throughout.
TEST_F(SlowDiskE2ETest, EscPressedDuringTheWalkCallsItOffPromptly) {
  ArrivalClock clock(editor_.hwnd());
  ASSERT_TRUE(clock.installed());
  Pinger pinger(editor_.hwnd());
  EscAt user(NowMs() + 2000);
  const double start = CtrlDoubleClick();
  user.Join();
  pinger.Stop();
  const auto texts = clock.StatusTexts();
  SCOPED_TRACE(Describe(clock.arrivals(), start));
  const double escAt = user.pressedAtMs();

  ASSERT_TRUE(user.sent()) << "the system refused the key";
  EXPECT_LE(endMs_ - escAt, kCalledOffWithinMs) << "the walk went on after Esc";
  EXPECT_EQ(editor_.model.Count(host::kFindInFiles) + editor_.model.Count(host::kFindInFilesWide), 0);
  EXPECT_EQ(editor_.model.Count(host::kSetCaret), 0) << "the selection was not touched";
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(kSentinel));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text, L"Wordpluck: find in files called off");
  EXPECT_LE(texts.back().atMs - escAt, kCalledOffWithinMs);
  ExpectEveryStatusTextPainted(clock.arrivals());
  const std::vector<std::wstring>& lines = trace_.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], L"find in files called off\n");
  EXPECT_EQ(lines.back(), L"\n");
  ExpectEveryPingAnswered(pinger, start);
}

// Esc pressed while another program's window is in front goes to that program: the walk goes on to
// its request and the copy.
TEST_F(SlowDiskE2ETest, EscPressedInAnotherProgramLeavesTheWalkAlone) {
  OtherProgramWindow other;
  ASSERT_NE(other.hwnd(), nullptr);
  ASSERT_TRUE(input::PumpUntil([&other] { return GetForegroundWindow() == other.hwnd(); }, 2000))
      << "the other program's window is not in front";
  EscAt user(NowMs() + 2000);
  CtrlDoubleClick();
  user.Join();

  ASSERT_TRUE(user.sent()) << "the system refused the key";
  EXPECT_EQ(editor_.model.Count(host::kFindInFiles), 1);
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(L"counter"));
  EXPECT_EQ(GetForegroundWindow(), other.hwnd()) << "the other window left the front during the walk";
}

// A share whose server has gone away, in place of the disk the DLL sees: the DLL's FindFirstFileExW
// hangs 8 s on a folder whose name holds "hung", as the network takes that long to give up, then
// answers as the system does. The replacement is the test's own code, so it runs on while the DLL is
// unloaded; the import is never put back, since the table may be gone by then.
class HungFolder {
 public:
  static constexpr DWORD kHangMs = 8000;

  explicit HungFolder(HMODULE module)
      : patch_(module, "kernel32.dll", "FindFirstFileExW",
               reinterpret_cast<void*>(&HungFolder::FindFirstFileExW)) {
    original_ = patch_.original();
    patch_.KeepForTheModulesLife();
    entered_ = false;
    returned_ = false;
  }
  HungFolder(const HungFolder&) = delete;
  HungFolder& operator=(const HungFolder&) = delete;

  bool installed() const { return original_ != nullptr; }
  static bool entered() { return entered_; }
  static bool returned() { return returned_; }

 private:
  static HANDLE WINAPI FindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data,
                                        FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
    using Fn = HANDLE(WINAPI*)(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID, DWORD);
    const bool hangs = std::wstring(pattern).find(L"hung") != std::wstring::npos;
    if (hangs) {
      entered_ = true;
      Sleep(kHangMs);
    }
    const HANDLE answer = reinterpret_cast<Fn>(original_)(pattern, level, data, search, filter, flags);
    if (hangs) returned_ = true;
    return answer;
  }

  static void* original_;
  static std::atomic<bool> entered_;
  static std::atomic<bool> returned_;
  ImportPatch patch_;
};

void* HungFolder::original_ = nullptr;
std::atomic<bool> HungFolder::entered_{false};
std::atomic<bool> HungFolder::returned_{false};

// A project whose third folder, in the walk's order, hangs: five folders of 20 files before it and
// five after.
class HungFolderE2ETest : public WalkE2ETest {
 protected:
  HungFolderE2ETest() : WalkE2ETest(L"WordpluckHungShare.dll") {}

  void SetUp() override {
    ASSERT_TRUE(hung_.installed()) << "the DLL imports no FindFirstFileExW from KERNEL32";
    ASSERT_TRUE(project_.made());
    ASSERT_TRUE(project_.MakeFile(L"document.cpp", "int counter = 0;\r\n"));
    for (const wchar_t* name :
         {L"a0", L"a1", L"a2", L"a3", L"a4", L"b_hung", L"c0", L"c1", L"c2", L"c3", L"c4"}) {
      ASSERT_TRUE(project_.MakeFolder(name));
      for (int file = 0; file < 20; ++file)
        ASSERT_TRUE(project_.MakeFile(std::wstring(name) + L"\\f" + std::to_wstring(file) + L".txt"));
    }
    SetUpEditor(project_);
  }

  // The Esc key messages waiting in this thread's queue, taken out.
  static int TakeEscKeyMessages() {
    int esc = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_CHAR, PM_REMOVE))
      if (msg.wParam == VK_ESCAPE) ++esc;
    return esc;
  }

  testing::TempFolder project_;
  HungFolder hung_{plugin_.module()};
};

// Esc at 1.5 s while a directory call hangs: the editor answered throughout, the event ends within a
// fifth of a second with nothing asked or copied, and the Esc is not left for the editor. The library
// unloaded right after stays mapped while the hung call lasts; once it returns, nothing more reaches the
// editor, the process lives, and the library is gone.
TEST_F(HungFolderE2ETest, HungDirectoryCallNeverHoldsTheEditorAndAnUnloadWaitsForIt) {
  Pinger pinger(editor_.hwnd());
  EscAt user(NowMs() + 1500);
  const double start = CtrlDoubleClick();
  const std::size_t sentAtEnd = editor_.model.log().size();
  const std::size_t tracedAtEnd = trace_.lines().size();
  user.Join();

  ASSERT_TRUE(user.sent()) << "the system refused the key";
  EXPECT_TRUE(HungFolder::entered()) << "the walk never reached the hung folder";
  EXPECT_FALSE(HungFolder::returned()) << "the hung call returned before the event ended";
  EXPECT_LE(endMs_ - user.pressedAtMs(), kCalledOffWithinMs) << "the event went on after Esc";
  EXPECT_EQ(editor_.model.Count(host::kFindInFiles) + editor_.model.Count(host::kFindInFilesWide), 0);
  EXPECT_EQ(editor_.model.Count(host::kSetCaret), 0) << "the selection was not touched";
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(kSentinel));
  const std::vector<std::wstring>& lines = trace_.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], L"find in files called off\n");
  EXPECT_EQ(TakeEscKeyMessages(), 0) << "the Esc that called the walk off was left in the queue";

  plugin_.Unload();
  EXPECT_NE(GetModuleHandleW(dll_.c_str()), nullptr) << "the library went while its thread still ran";
  EXPECT_TRUE(input::PumpUntil([] { return HungFolder::returned(); }, HungFolder::kHangMs + 2000));
  EXPECT_TRUE(input::PumpUntil([this] { return GetModuleHandleW(dll_.c_str()) == nullptr; }, 5000))
      << "the library stayed loaded after its threads ended";
  pinger.Stop();

  ExpectEveryPingAnswered(pinger, start);
  EXPECT_EQ(editor_.model.log().size(), sentAtEnd) << "a message reached the editor after the event";
  EXPECT_EQ(trace_.lines().size(), tracedAtEnd) << "a trace line came after the event";
}

}  // namespace

}  // namespace wordpluck::dllkit
