// Holds the left mouse button over a one-line word through the real Wordpluck.dll, as after a
// double-click whose button stays down, and lets go after two seconds. While the button is held the
// plug-in follows the selection; between its passes it should wait for input and cost next to nothing.
// The button goes down and comes up as real input (SendInput, the mock editor's window shown under the
// pointer): the release, sent from another thread, reaches this thread's queue, and the button counts
// as up only once the plug-in's message pump has retrieved it. A trace capture counts the plug-in's
// debugger-output lines. Not a test: it prints, for each hold, the process's CPU share during the
// hold (of one core), the passes (one selection-state query each) and host messages a second, and the
// time from the release's sending to the decision (the plug-in asking for the selected text), then one
// summary line, the median of each, beside its goal and as a share of it:
//
//   hold arch=x86 seconds=2 cpu_percent=... cpu_goal_percent=1 cpu_of_goal=...
//        release_to_decision_ms=... decision_goal_ms=5 decision_of_goal=... passes_per_s=...
//        host_msgs_per_s=...
//
// (one line). The CPU share counts this process only; under Wine the window server's own work is
// another process's.
//
//   tools/wine-run.sh build/windows/bin/bench_held_button.exe [seconds]
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <thread>
#include <vector>

#include "bench/Clock.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/RealInput.h"
#include "expected/HostSequences.h"
#include "host/HostMessages.h"
#include "models/HostLog.h"
#include "winshared/TraceCapture.h"

namespace {

namespace input = wordpluck::dllkit::input;
using wordpluck::bench::Seconds;
using wordpluck::dllkit::MockEditor;
using wordpluck::testing::ExpectedRow;
using wordpluck::testing::Sequence;
using wordpluck::testing::SequenceMatches;
using OnEventsFn = wordpluck::dllkit::PluginLibrary::OnEventsFn;

constexpr int kRuns = 3;
constexpr double kCpuGoalPercent = 1;
constexpr double kDecisionGoalMs = 5;
constexpr wordpluck::host::Point kWordStart = {0, 0};
constexpr std::uintptr_t kWordWidth = 5;  // "alpha"

// User and kernel time of the whole process, in seconds.
double ProcessCpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

struct Hold {
  double cpuPercent;
  double passesPerSecond;
  double hostMessagesPerSecond;
  double releaseToDecisionMs;
};

// The passes up to the release, the release dispatched by the plug-in's pump in the last of them,
// then, with the button seen up, the word read and searched and the selection put back on it.
std::vector<ExpectedRow> HoldRows(int passesAtRelease) {
  return Sequence({wordpluck::testing::TrackerPasses(passesAtRelease),
                   {ExpectedRow{WM_LBUTTONUP, 0, "", wordpluck::testing::kMessageOnly}},
                   wordpluck::testing::ReadWord(),
                   wordpluck::testing::FindText("alpha"),
                   wordpluck::testing::RestoreSelection(kWordStart, kWordWidth)});
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

Hold HoldButton(MockEditor& editor, OnEventsFn onEvents, double seconds) {
  editor.model = wordpluck::testing::EditorModel{};
  editor.model.lines = {L"alpha beta"};
  editor.model.SelectWord(0, 0, 5);

  // Filled by the releasing thread, read once the plug-in has returned.
  double releasedAt = 0;
  double cpuAtRelease = 0;
  bool sent = false;
  // Filled on this thread while the plug-in runs.
  int passesAtRelease = 0;
  int messagesAtRelease = 0;
  double decidedAt = 0;
  editor.model.At(WM_LBUTTONUP, 1, [&] {
    passesAtRelease = editor.model.Count(wordpluck::host::kGetSelectionType);
    messagesAtRelease = static_cast<int>(editor.hostMessages());
  });
  editor.model.At(wordpluck::host::kGetSelectedText, 1, [&] { decidedAt = Seconds(); });

  if (!input::HoldLeftButton()) Fail("the button's press did not come through the X server");
  const long messagesAtStart = editor.hostMessages();
  const double start = Seconds();
  const double cpuAtStart = ProcessCpuSeconds();
  std::thread releaser([&] {
    Sleep(static_cast<DWORD>(seconds * 1000));
    cpuAtRelease = ProcessCpuSeconds();
    releasedAt = Seconds();
    sent = input::SendLeftButton(false);
  });
  onEvents(editor.hwnd(), wordpluck::host::kEventSelectionChanged, 0);
  releaser.join();
  if (!sent) Fail("the system refused the button's release");

  if (const auto matches = SequenceMatches(HoldRows(passesAtRelease), editor.log()); !matches) {
    std::fprintf(stderr, "the plug-in did not follow the hold and search the word after the release:\n%s\n",
                 matches.message());
    std::exit(1);
  }
  const double held = releasedAt - start;
  return {100 * (cpuAtRelease - cpuAtStart) / held, passesAtRelease / held,
          (messagesAtRelease - messagesAtStart) / held, (decidedAt - releasedAt) * 1000};
}

// The floor under any pump that wakes as the plug-in's does: this thread alone, for the same time,
// taking what waits in its queue and waiting up to 50 ms for input, with no plug-in and no host. Under
// Wine each wait costs the process far more than on Windows.
double BareWaitCpuPercent(double seconds) {
  const double start = Seconds();
  const double cpuAtStart = ProcessCpuSeconds();
  while (Seconds() - start < seconds) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  return 100 * (ProcessCpuSeconds() - cpuAtStart) / (Seconds() - start);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const double seconds = argc > 1 ? _wtof(argv[1]) : 2.0;
  const OnEventsFn onEvents = wordpluck::dllkit::PluginLibrary::Get().OnEvents;
  if (onEvents == nullptr) Fail("cannot load Wordpluck.dll beside the benchmark");
  // One window for every hold: shown, in front and under the pointer, it gets the real input.
  MockEditor editor;
  editor.Watch(WM_LBUTTONUP);
  if (!input::ShowUnderPointer(editor.hwnd())) Fail("the mock editor did not come under the pointer");
  wordpluck::testing::TraceCapture trace(wordpluck::testing::TraceCapture::Keep::kCount);
  const char* arch = sizeof(void*) == 8 ? "x64" : "x86";

  std::printf("%6s %8s %12s %10s %14s %22s\n", "hold", "cpu %", "bare wait %", "passes/s", "host msgs/s",
              "release to decision ms");
  std::vector<double> cpu, bare, passes, messages, decision;
  for (int run = 0; run < kRuns; ++run) {
    trace.Clear();
    const Hold hold = HoldButton(editor, onEvents, seconds);
    const long lines = trace.count();
    bare.push_back(BareWaitCpuPercent(seconds));
    std::printf("%5.1fs %8.2f %12.2f %10.1f %14.1f %22.3f   (%ld trace lines)\n", seconds, hold.cpuPercent,
                bare.back(), hold.passesPerSecond, hold.hostMessagesPerSecond, hold.releaseToDecisionMs,
                lines);
    cpu.push_back(hold.cpuPercent);
    passes.push_back(hold.passesPerSecond);
    messages.push_back(hold.hostMessagesPerSecond);
    decision.push_back(hold.releaseToDecisionMs);
  }
  const double cpuPercent = Median(cpu);
  const double decisionMs = Median(decision);
  std::printf(
      "hold arch=%s seconds=%g cpu_percent=%.2f cpu_goal_percent=%g cpu_of_goal=%.2f "
      "release_to_decision_ms=%.2f decision_goal_ms=%g decision_of_goal=%.2f bare_wait_cpu_percent=%.2f "
      "passes_per_s=%.0f host_msgs_per_s=%.0f\n",
      arch, seconds, cpuPercent, kCpuGoalPercent, cpuPercent / kCpuGoalPercent, decisionMs, kDecisionGoalMs,
      decisionMs / kDecisionGoalMs, Median(bare), Median(passes), Median(messages));
  return 0;
}
