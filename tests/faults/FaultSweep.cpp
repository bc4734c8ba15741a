/*
 * Runs a scenario once without a fault to count its faultable calls, then once per counted call
 * with that call failing. Each run has its own SweepRun, which the scenario must arm on its
 * recorder; the recorder then counts calls and fired faults into that run's tally. Failures are
 * held back during a run, then either matched against a known finding or reported again with the
 * fault they followed.
 */
#include "faults/FaultSweep.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace wordpluck::testing {
inline namespace faults {

void SweepRun::Arm(SeamRecorder& recorder) {
  EXPECT_FALSE(armed_) << "a run is armed once";
  armed_ = true;
  // Tally and plan start at the same point, so the nth call of the plan is the nth of the tally.
  // The recorder keeps a pointer into this run, which must outlive the counting.
  recorder.StartTally(&tally_);
  if (nth_ > 0) recorder.FailNth(nth_, times_);
}

void SweepRun::ClearFaults(SeamRecorder& recorder) {
  EXPECT_TRUE(armed_) << "faults are cleared after the run is armed";
  // This drops every plan on the recorder, including those the scenario made itself.
  recorder.ExpectPlannedFaultsFired();
  recorder.StartTally(nullptr);
}

int SweepRun::FailedCount(SeamCall call) const {
  return static_cast<int>(std::count_if(tally_.fired.begin(), tally_.fired.end(),
                                        [call](const SeamRecorder::Fired& f) { return f.call == call; }));
}

namespace {

// The failures of one run, taken aside so that the sweep can say which fault they follow.
std::vector<::testing::TestPartResult> Run(SweepRun& run, const std::function<void(SweepRun&)>& scenario) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter capture(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // An exception becomes a failure while the capture is still in place, so a throwing run does
    // not end the sweep. Failures raised on other threads are not captured.
    try {
      scenario(run);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "threw " << e.what();
    }
    // An unarmed run counts no calls, so without this check the sweep would pass having swept
    // nothing.
    if (!run.armed()) ADD_FAILURE() << "the scenario never armed its run";
  }
  std::vector<::testing::TestPartResult> failures;
  for (int i = 0; i < results.size(); ++i)
    if (results.GetTestPartResult(i).failed()) failures.push_back(results.GetTestPartResult(i));
  return failures;
}

void Report(const ::testing::TestPartResult& failure, const std::string& context) {
  ADD_FAILURE_AT(failure.file_name() != nullptr ? failure.file_name() : "(unknown)", failure.line_number())
      << context << ":\n"
      << failure.message();
}

// Matches on the first fault fired, which for a persistent plan is the call where the refusals
// began.
const KnownFinding* FindKnown(const std::vector<KnownFinding>& known, const SeamRecorder::Fired& first) {
  for (const KnownFinding& finding : known)
    if (finding.call == first.call && finding.occurrence == first.occurrence) return &finding;
  return nullptr;
}

bool Explains(const KnownFinding& finding, const std::vector<::testing::TestPartResult>& failures) {
  // all_of is true for an empty range, so without this a finding that no longer shows would pass
  // as explained.
  if (failures.empty()) return false;
  // Each failure must contain one of the listed parts, but a listed part that matches nothing is
  // not noticed.
  return std::all_of(failures.begin(), failures.end(), [&finding](const ::testing::TestPartResult& failure) {
    const std::string message = failure.message();
    return std::any_of(finding.failures.begin(), finding.failures.end(), [&message](const std::string& part) {
      return message.find(part) != std::string::npos;
    });
  });
}

}  // namespace

SweepFigures SweepFaults(const std::string& name, const std::function<void(SweepRun&)>& scenario, int times,
                         const std::vector<KnownFinding>& known) {
  SweepFigures figures;
  const std::string mode = times == kPersistent ? "for good" : "once";
  {
    SweepRun clean(0, times);
    for (const auto& failure : Run(clean, scenario)) Report(failure, name + ", with no fault");
    figures.calls = clean.faultableCalls();
  }
  std::vector<const KnownFinding*> seen;
  for (int nth = 1; nth <= figures.calls; ++nth) {
    SweepRun run(nth, times);
    const std::vector<::testing::TestPartResult> failures = Run(run, scenario);
    // A persistent run can add several: if every run makes the same 3 calls, the total is 3 + 2 +
    // 1 = 6.
    figures.fired += static_cast<int>(run.fired().size());
    // Must come before front() below, which is undefined on an empty vector.
    if (run.fired().empty()) {
      ADD_FAILURE() << name << ": the fault of call " << nth << " of " << figures.calls
                    << " never fired: the scenario does not make the same calls every time";
      continue;
    }
    const SeamRecorder::Fired& first = run.fired().front();
    ::testing::Message context;
    context << name << ", with call " << nth << " of " << figures.calls << " (" << first.call << " #"
            << first.occurrence << ") failing " << mode;
    const KnownFinding* finding = FindKnown(known, first);
    if (finding != nullptr) {
      // Noted even when the failures do not match, so the closing loop does not also say the call
      // was never failed.
      seen.push_back(finding);
      if (Explains(*finding, failures)) {
        ++figures.known;
        continue;
      }
      ADD_FAILURE() << context << ": the known finding no longer shows as it was written down";
    }
    for (const auto& failure : failures) Report(failure, context.GetString());
  }
  for (const KnownFinding& finding : known) {
    // Compares addresses within known. FindKnown gives the first match, so a second entry for the
    // same call and occurrence is reported here.
    if (std::find(seen.begin(), seen.end(), &finding) == seen.end())
      ADD_FAILURE() << name << ": no run failed " << finding.call << " #" << finding.occurrence
                    << ", the known finding's call";
  }
  std::printf("[   SWEEP  ] %s, faults %s: %d calls swept, %d faults fired, %d known findings\n",
              name.c_str(), mode.c_str(), figures.calls, figures.fired, figures.known);
  std::fflush(stdout);
  return figures;
}

}  // namespace faults
}  // namespace wordpluck::testing
