// The recorder of the fault layer (FaultLayer.h): it logs each call of the seam that passes the layer,
// in order, and decides which of them fail.
//
// Faults are planned by call (Fail(SeamCall::OpenClipboard)) or by place (FailNth(7): the seventh
// faultable call from now, whatever it is), once, a few times in a row, or for good (kPersistent:
// every such call from then on, as a system that has run out of memory keeps refusing). A planned
// fault that never fires fails the running test when the recorder goes, or at
// ExpectPlannedFaultsFired: a plan that tests nothing cannot pass unnoticed.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "faults/SeamCall.h"

namespace wordpluck::testing {
inline namespace faults {

// The times of a plan that lasts: every call it covers fails, from the first on.
constexpr int kPersistent = -1;

class SeamRecorder {
 public:
  // A fault that fired: the call, its place among the faultable calls and its place among the calls
  // of its kind (both from 1, counted from the recorder's start or, in a tally, from the tally's).
  struct Fired {
    SeamCall call;
    int nth;
    int occurrence;
  };
  // What a fault sweep reads from one run: the faultable calls made and the faults fired since
  // StartTally, counted from there.
  struct Tally {
    int faultableCalls = 0;
    std::vector<Fired> fired;
  };

  SeamRecorder() = default;
  // Reports every planned fault that never fired.
  ~SeamRecorder();
  SeamRecorder(const SeamRecorder&) = delete;
  SeamRecorder& operator=(const SeamRecorder&) = delete;

  // --- planning --------------------------------------------------------------------------------
  // Lets skip calls of call succeed, then fails the next times ones (kPersistent: all of them).
  void Fail(SeamCall call, int skip = 0, int times = 1, const char* file = __builtin_FILE(),
            int line = __builtin_LINE());
  // Fails the nth faultable call from now (from 1), whatever it is, and with times the ones that
  // follow it (kPersistent: every faultable call from the nth on).
  void FailNth(int nth, int times = 1, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  // Reports, as failures of the running test, the planned faults that have not fired as often as
  // planned (a persistent one: not at all), and drops every plan.
  void ExpectPlannedFaultsFired();

  // --- what happened ---------------------------------------------------------------------------
  std::vector<SeamCall> calls;  // every call, in order; a test may clear it
  // The calls of this kind in the log.
  int Count(SeamCall call) const;
  const std::vector<Fired>& fired() const { return fired_; }
  // True when a fault fired on this call.
  bool FiredOn(SeamCall call) const;
  // From now on, counts into tally the faultable calls and the faults that fire, from 1 again; null
  // stops the counting.
  void StartTally(Tally* tally);

  // --- the layer's side -------------------------------------------------------------------------
  // Calls from two threads at once (a test of the locks) are recorded one after the other.
  // Records a call marked FAULT; true when this one is to fail.
  bool Fails(SeamCall call);
  // Records a call marked CALL.
  void Record(SeamCall call);

 private:
  struct Plan {
    std::optional<SeamCall> call;  // none: any faultable call
    int skip;                      // as planned
    int planned;                   // times, as planned
    const char* file;
    int line;
    int skipLeft;
    int timesLeft;  // kPersistent: no end
    int firedCount = 0;
  };
  // The walk's threads call the seam beside the editor's thread: recording and planning take turns.
  std::recursive_mutex mutex_;
  std::vector<Plan> plans_;
  std::vector<Fired> fired_;
  std::vector<int> counts_;  // calls of each kind, by SeamCall
  int faultable_ = 0;
  Tally* tally_ = nullptr;
  int tallyFaultableBase_ = 0;
  std::vector<int> tallyCountBase_;
};

}  // namespace faults
}  // namespace wordpluck::testing
