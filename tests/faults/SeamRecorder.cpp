/*
 * Logs seam calls and decides which of them fail. Record takes the calls that cannot fail and
 * Fails those that can; Fails checks each call against every plan and notes a fired fault in the
 * recorder's list and in the active tally, if there is one. Tally numbers are the recorder's
 * running totals less the bases StartTally saved.
 */
#include "faults/SeamRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wordpluck::testing {
inline namespace faults {

namespace {
std::size_t Index(SeamCall call) { return static_cast<std::size_t>(call); }
}  // namespace

SeamRecorder::~SeamRecorder() { ExpectPlannedFaultsFired(); }

void SeamRecorder::Fail(SeamCall call, int skip, int times, const char* file, int line) {
  if (!Faultable(call)) {
    ADD_FAILURE_AT(file, line) << call << " cannot fail: it is state, or nobody sees its failure";
    return;
  }
  // Skip and times are stored twice: the first pair stays as planned for the report, the second is
  // counted down.
  plans_.push_back({call, skip, times, file, line, skip, times});
}

void SeamRecorder::FailNth(int nth, int times, const char* file, int line) {
  // With no call named, the plan covers any faultable call; FailNth(7) skips 6 and fires on the
  // next.
  plans_.push_back({std::nullopt, nth - 1, times, file, line, nth - 1, times});
}

void SeamRecorder::ExpectPlannedFaultsFired() {
  for (const Plan& plan : plans_) {
    const bool persistent = plan.planned == kPersistent;
    // A persistent plan is met by one firing, a counted one only by all: 2 firings of 3 planned
    // are reported.
    if (persistent ? plan.firedCount > 0 : plan.firedCount == plan.planned) continue;
    ::testing::Message what;
    if (plan.call) {
      what << "the fault planned for " << *plan.call << " after " << plan.skip << " calls of it";
    } else {
      what << "the fault planned for faultable call " << plan.skip + 1 << " from its plan";
    }
    what << (persistent ? " for good" : "") << " never fired";
    if (!persistent && plan.firedCount > 0)
      what << " more than " << plan.firedCount << " of " << plan.planned << " times";
    ADD_FAILURE_AT(plan.file, plan.line)
        << what << "; "
        << (plan.call ? counts_.size() > Index(*plan.call) ? counts_[Index(*plan.call)] : 0 : faultable_)
        << (plan.call ? " calls of it came in all" : " faultable calls came in all");
  }
  // Keeps the destructor from reporting the same plans again.
  plans_.clear();
}

int SeamRecorder::Count(SeamCall call) const {
  // Reads the public log, so clearing it resets this count but not the totals behind occurrences.
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

bool SeamRecorder::FiredOn(SeamCall call) const {
  return std::any_of(fired_.begin(), fired_.end(), [call](const Fired& f) { return f.call == call; });
}

void SeamRecorder::StartTally(Tally* tally) {
  tally_ = tally;
  tallyFaultableBase_ = faultable_;
  tallyCountBase_ = counts_;
}

void SeamRecorder::Record(SeamCall call) {
  const std::lock_guard<std::recursive_mutex> hold(mutex_);
  EXPECT_FALSE(Faultable(call)) << "the layer records " << call << " without asking whether it fails";
  calls.push_back(call);
  if (counts_.size() <= Index(call)) counts_.resize(Index(call) + 1, 0);
  ++counts_[Index(call)];
}

bool SeamRecorder::Fails(SeamCall call) {
  const std::lock_guard<std::recursive_mutex> hold(mutex_);
  EXPECT_TRUE(Faultable(call)) << "the layer asks whether " << call << " fails, which it cannot";
  calls.push_back(call);
  if (counts_.size() <= Index(call)) counts_.resize(Index(call) + 1, 0);
  const int occurrence = ++counts_[Index(call)];
  const int nth = ++faultable_;
  if (tally_ != nullptr) ++tally_->faultableCalls;

  bool fails = false;
  // No early exit: one call uses up a skip or a firing in every plan that covers it, yet counts as
  // a single fault.
  for (Plan& plan : plans_) {
    if (plan.call && *plan.call != call) continue;
    if (plan.skipLeft > 0) {
      --plan.skipLeft;
      continue;
    }
    if (plan.timesLeft == 0) continue;
    // kPersistent is negative and is not counted down, so it never reaches the 0 that ends a plan.
    if (plan.timesLeft != kPersistent) --plan.timesLeft;
    ++plan.firedCount;
    fails = true;
  }
  if (!fails) return false;
  fired_.push_back({call, nth, occurrence});
  if (tally_ != nullptr) {
    // The saved counts are shorter when this kind had not been called by then, which means a base
    // of 0. With a base of 3, the fifth call is occurrence 2 in the tally.
    const int base = Index(call) < tallyCountBase_.size() ? tallyCountBase_[Index(call)] : 0;
    tally_->fired.push_back({call, nth - tallyFaultableBase_, occurrence - base});
  }
  return true;
}

}  // namespace faults
}  // namespace wordpluck::testing
