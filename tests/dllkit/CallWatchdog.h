// Runs one call of the plug-in timed and watched: a call slower than its bound fails the running test,
// and a call that has not come back long after it ends the program, so that a hang fails the run
// instead of stalling it. One watchdog thread serves the whole program, one call at a time.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace wordpluck::dllkit {

// A call that takes longer than this fails its case.
constexpr ULONGLONG kCallBoundMs = 5000;
// A call that has not come back after this ends the program with exit code 3.
constexpr ULONGLONG kHangMs = 60000;

// Runs call under the watchdog; what names the call in the failure and in the program's last words.
void Bounded(const std::string& what, const std::function<void()>& call);

}  // namespace wordpluck::dllkit
