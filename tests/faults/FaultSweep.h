// A fault sweep: a scenario run once with no fault, to count the faultable seam calls it makes, then
// once for every n of them with the nth failing (once, or for good from there on). The faults are
// planned on the recorder of the fault layer, so a scenario sweeps the fake or the Win32 adapter
// alike. Nothing else judges a run than what judges any test: the fakes' checks when they go (no
// block, handle, menu, debug window left behind) or, over Win32, the scenario's own look at the
// system, the recorder's (no planned fault unfired), the sanitizers (no crash), and the scenario's
// own assertions, which say what may still be reported as done when a step failed.
//
// A run that reveals a fault of the product is listed as a known finding, by the call that failed
// and the failures it causes, so that the suite stays green while the finding waits for its fix; a
// known finding that no longer shows fails the sweep, so that the list stays true.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "faults/SeamRecorder.h"

namespace wordpluck::testing {
inline namespace faults {

// One run of a sweep, handed to the scenario.
class SweepRun {
 public:
  SweepRun(int nth, int times) : nth_(nth), times_(times) {}

  // Plans this run's fault on the layer's recorder and starts counting there: what the scenario does
  // before it is setting up, and is not swept.
  void Arm(SeamRecorder& recorder);
  // Ends the faulted part: drops the fault plan (reporting it when it never fired) and stops counting.
  // What the scenario does after is the next event, which runs with no fault and is not swept.
  void ClearFaults(SeamRecorder& recorder);
  // False in the first run, which plans no fault.
  bool faulted() const { return nth_ > 0; }
  // True when a fault of this run fired on this call; how many did.
  bool Failed(SeamCall call) const { return FailedCount(call) > 0; }
  int FailedCount(SeamCall call) const;
  // The faults of this run that fired, in order, counted from Arm.
  const std::vector<SeamRecorder::Fired>& fired() const { return tally_.fired; }

  bool armed() const { return armed_; }
  int faultableCalls() const { return tally_.faultableCalls; }

 private:
  int nth_;
  int times_;
  bool armed_ = false;
  SeamRecorder::Tally tally_;
};

// A run known to show a fault of the product: the call whose failure shows it (its occurrence, from
// 1, counted from Arm) and a part of each failure it causes.
struct KnownFinding {
  SeamCall call;
  int occurrence;
  std::vector<std::string> failures;
};

struct SweepFigures {
  int calls = 0;  // faultable calls the clean run made: the runs with a fault
  int fired = 0;  // faults fired over all runs
  int known = 0;  // runs that showed a known finding
};

// Runs the sweep of scenario, prints its figures and answers them. times is 1 for one failing call a
// run, kPersistent for every faultable call from the nth on.
SweepFigures SweepFaults(const std::string& name, const std::function<void(SweepRun&)>& scenario,
                         int times = 1, const std::vector<KnownFinding>& known = {});

}  // namespace faults
}  // namespace wordpluck::testing
