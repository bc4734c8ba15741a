// Holds the left mouse button over a one-line word through the real Wordpluck.dll, as after a
// double-click whose button stays down, and lets go after two seconds. While the button is held the
// plug-in follows the selection; between its passes it should wait for input and cost next to nothing.
// The release arrives as a message posted by another thread, which the plug-in's message pump
// dispatches: the end-to-end tests' mock editor then sets the button up in this thread's key states,
// and a trace capture counts the plug-in's debugger-output lines. Not a test: it
// prints, for each hold, the process's CPU share during the hold (of one core), the passes (one
// selection-state query each) and host messages a second, and the time from the release's arrival in
// the queue to the decision (the plug-in asking for the selected text), then one summary line, the
// median of each:
//
//   hold arch=x86 seconds=2 cpu_percent=... passes_per_s=... host_msgs_per_s=... release_to_decision_ms=...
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
#include "common/HostLog.h"
#include "common/HostSequences.h"
#include "e2e/KeyState.h"
#include "e2e/MockEditor.h"
#include "e2e/PluginLibrary.h"
#include "host/HostMessages.h"
#include "winkit/TraceCapture.h"

namespace {

namespace keys = wordpluck::e2e::keys;
using wordpluck::bench::Seconds;
using wordpluck::e2e::MockEditor;
using wordpluck::testing::ExpectedRow;
using wordpluck::testing::Sequence;
using wordpluck::testing::SequenceMatches;
using OnEventsFn = wordpluck::e2e::PluginLibrary::OnEventsFn;

constexpr UINT kRelease = WM_APP;
constexpr int kRuns = 3;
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

// The passes up to the release, the release dispatched by the plug-in's pump as it waits after a pass,
// then, with the button seen up, the word read and searched and the selection put back on it.
std::vector<ExpectedRow> HoldRows(int passesAtRelease) {
  return Sequence({wordpluck::testing::TrackerPasses(passesAtRelease),
                   {ExpectedRow{kRelease, 0, "", wordpluck::testing::kMessageOnly}},
                   wordpluck::testing::ReadWord(),
                   wordpluck::testing::FindText("alpha"),
                   wordpluck::testing::RestoreSelection(kWordStart, kWordWidth)});
}

Hold HoldButton(OnEventsFn onEvents, double seconds) {
  MockEditor editor;
  editor.model.lines = {L"alpha beta"};
  editor.model.SelectWord(0, 0, 5);

  // Filled by the releasing thread, read once the plug-in has returned.
  double releasedAt = 0;
  double cpuAtRelease = 0;
  // Filled on this thread while the plug-in runs.
  int passesAtRelease = 0;
  int messagesAtRelease = 0;
  double decidedAt = 0;
  editor.model.At(kRelease, 1, [&] {
    passesAtRelease = editor.model.Count(wordpluck::host::kGetSelectionType);
    messagesAtRelease = static_cast<int>(editor.hostMessages());
    keys::Release(VK_LBUTTON);
  });
  editor.model.At(wordpluck::host::kGetSelectedText, 1, [&] { decidedAt = Seconds(); });

  keys::Press(VK_LBUTTON);
  const double start = Seconds();
  const double cpuAtStart = ProcessCpuSeconds();
  const HWND window = editor.hwnd();
  std::thread releaser([&] {
    Sleep(static_cast<DWORD>(seconds * 1000));
    cpuAtRelease = ProcessCpuSeconds();
    releasedAt = Seconds();
    PostMessageW(window, kRelease, 0, 0);
  });
  onEvents(editor.hwnd(), wordpluck::host::kEventSelectionChanged, 0);
  releaser.join();
  keys::Release(VK_LBUTTON);

  if (const auto matches = SequenceMatches(HoldRows(passesAtRelease), editor.log()); !matches) {
    std::fprintf(stderr, "the plug-in did not follow the hold and search the word after the release:\n%s\n",
                 matches.message());
    std::exit(1);
  }
  const double held = releasedAt - start;
  return {100 * (cpuAtRelease - cpuAtStart) / held, passesAtRelease / held, messagesAtRelease / held,
          (decidedAt - releasedAt) * 1000};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const double seconds = argc > 1 ? _wtof(argv[1]) : 2.0;
  const OnEventsFn onEvents = wordpluck::e2e::PluginLibrary::Get().OnEvents;
  if (onEvents == nullptr) {
    std::fprintf(stderr, "cannot load Wordpluck.dll beside the benchmark\n");
    return 1;
  }
  wordpluck::testing::TraceCapture trace(wordpluck::testing::TraceCapture::Keep::kCount);
  const char* arch = sizeof(void*) == 8 ? "x64" : "x86";

  std::printf("%6s %8s %10s %14s %22s\n", "hold", "cpu %", "passes/s", "host msgs/s",
              "release to decision ms");
  std::vector<double> cpu, passes, messages, decision;
  for (int run = 0; run < kRuns; ++run) {
    trace.Clear();
    const Hold hold = HoldButton(onEvents, seconds);
    std::printf("%5.1fs %8.2f %10.1f %14.1f %22.3f   (%ld trace lines)\n", seconds, hold.cpuPercent,
                hold.passesPerSecond, hold.hostMessagesPerSecond, hold.releaseToDecisionMs, trace.count());
    cpu.push_back(hold.cpuPercent);
    passes.push_back(hold.passesPerSecond);
    messages.push_back(hold.hostMessagesPerSecond);
    decision.push_back(hold.releaseToDecisionMs);
  }
  std::printf(
      "hold arch=%s seconds=%g cpu_percent=%.1f passes_per_s=%.0f host_msgs_per_s=%.0f "
      "release_to_decision_ms=%.2f\n",
      arch, seconds, Median(cpu), Median(passes), Median(messages), Median(decision));
  return 0;
}
