// Holds the left mouse button over a one-line word through the real Wordpluck.dll, as after a
// double-click whose button stays down, and lets go after two seconds. While the button is held the
// plug-in follows the selection; between its passes it should wait for input and cost next to nothing.
// The release arrives as a message posted by another thread, which the plug-in's message pump
// dispatches: the host window then sets the button up in this thread's key states. Not a test: it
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
#include <cstdio>
#include <cwchar>
#include <thread>
#include <vector>

#include "bench/BenchHost.h"
#include "host/HostMessages.h"

namespace {

using wordpluck::bench::MockHost;
using wordpluck::bench::Seconds;
using wordpluck::bench::SetKey;

constexpr UINT kRelease = WM_APP;
constexpr int kRuns = 3;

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

int HostMessages(const wordpluck::testing::EditorModel& model) {
  return static_cast<int>(std::count_if(model.log().begin(), model.log().end(), [](const auto& row) {
    return row.message >= 2050 && row.message <= 2140;
  }));
}

Hold HoldButton(wordpluck::bench::OnEventsFn onEvents, double seconds) {
  MockHost host;
  host.model.lines = {L"alpha beta"};
  host.model.SelectWord(0, 0, 5);

  // Filled by the releasing thread, read once the plug-in has returned.
  double releasedAt = 0;
  double cpuAtRelease = 0;
  // Filled on this thread while the plug-in runs.
  int passesAtRelease = 0;
  int messagesAtRelease = 0;
  double decidedAt = 0;
  host.model.At(kRelease, 1, [&] {
    passesAtRelease = host.model.Count(wordpluck::host::kGetSelectionState);
    messagesAtRelease = HostMessages(host.model);
    SetKey(VK_LBUTTON, false);
  });
  host.model.At(wordpluck::host::kGetSelectedText, 1, [&] { decidedAt = Seconds(); });

  SetKey(VK_LBUTTON, true);
  const double start = Seconds();
  const double cpuAtStart = ProcessCpuSeconds();
  const HWND window = host.window;
  std::thread releaser([&] {
    Sleep(static_cast<DWORD>(seconds * 1000));
    cpuAtRelease = ProcessCpuSeconds();
    releasedAt = Seconds();
    PostMessageW(window, kRelease, 0, 0);
  });
  onEvents(host.window, wordpluck::host::kEventSelectionChanged, 0);
  releaser.join();
  SetKey(VK_LBUTTON, false);

  if (decidedAt == 0 || host.model.Count(wordpluck::host::kFindText) != 1) {
    std::fprintf(stderr, "the plug-in did not search the word after the release\n");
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
  const wordpluck::bench::OnEventsFn onEvents = wordpluck::bench::LoadPlugin();
  const char* arch = sizeof(void*) == 8 ? "x64" : "x86";

  std::printf("%6s %8s %10s %14s %22s\n", "hold", "cpu %", "passes/s", "host msgs/s",
              "release to decision ms");
  std::vector<double> cpu, passes, messages, decision;
  for (int run = 0; run < kRuns; ++run) {
    wordpluck::bench::g_debugLines = 0;
    const Hold hold = HoldButton(onEvents, seconds);
    std::printf("%5.1fs %8.2f %10.1f %14.1f %22.3f   (%ld trace lines)\n", seconds, hold.cpuPercent,
                hold.passesPerSecond, hold.hostMessagesPerSecond, hold.releaseToDecisionMs,
                static_cast<long>(wordpluck::bench::g_debugLines));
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
