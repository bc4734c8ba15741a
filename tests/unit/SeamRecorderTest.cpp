// The recorder of the fault layer: plans by call and by place, once or for good, and a planned fault
// that never fires failing the test that planned it; and the layer itself, over any platform.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

#include "faults/FaultLayer.h"
#include "faults/SeamRecorder.h"
#include "models/FakePlatform.h"

namespace wordpluck::testing {
namespace {

// Which of count calls of call fail under the recorder's plans.
std::vector<bool> Outcomes(SeamRecorder& recorder, SeamCall call, int count) {
  // Each query both counts the call and answers it, so entry i tells how call i + 1 came out, and
  // the order of the entries matters.
  std::vector<bool> failed;
  for (int i = 0; i < count; ++i) failed.push_back(recorder.Fails(call));
  return failed;
}

// The skip lets that many calls of the planned one through before the failures start. With skip 1
// and times 2, four calls give false, true, true, false.
TEST(SeamRecorder, PlansByCallSkipAndLast) {
  const struct {
    const char* name;
    int skip;
    int times;
    std::vector<bool> failed;
  } rows[] = {
      {"the next call", 0, 1, {true, false, false, false}},
      {"after one", 1, 1, {false, true, false, false}},
      {"two in a row", 1, 2, {false, true, true, false}},
      {"for good from the third", 2, kPersistent, {false, false, true, true}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh recorder for each row keeps the counts and plans of one row out of the next.
    SeamRecorder recorder;
    recorder.Fail(SeamCall::OpenClipboard, row.skip, row.times);
    recorder.Fails(SeamCall::GlobalAlloc);  // another call does not count
    EXPECT_EQ(Outcomes(recorder, SeamCall::OpenClipboard, 4), row.failed);
  }
}

// Only calls asked through Fails move the count of a plan by place; Record merely logs. So
// SendMessageA is 1, GlobalAlloc 2 and OpenStream 3, with GetKeyState and GlobalFree passed over.
TEST(SeamRecorder, PlanByPlaceCountsEveryFaultableCallButNotTheOthers) {
  SeamRecorder recorder;
  recorder.FailNth(3);
  recorder.Record(SeamCall::GetKeyState);
  EXPECT_FALSE(recorder.Fails(SeamCall::SendMessageA));
  EXPECT_FALSE(recorder.Fails(SeamCall::GlobalAlloc));
  recorder.Record(SeamCall::GlobalFree);
  EXPECT_TRUE(recorder.Fails(SeamCall::OpenStream));
  EXPECT_FALSE(recorder.Fails(SeamCall::OpenStream));

  ASSERT_EQ(recorder.fired().size(), 1u);
  EXPECT_EQ(recorder.fired()[0].call, SeamCall::OpenStream);
  // The place counts faultable calls of every kind, the occurrence only those of the same call:
  // OpenStream is third overall but first of its own.
  EXPECT_EQ(recorder.fired()[0].nth, 3);
  EXPECT_EQ(recorder.fired()[0].occurrence, 1);
  EXPECT_EQ(recorder.calls.size(), 6u) << "every call is logged, the failed one included";
}

TEST(SeamRecorder, PersistentPlanByPlaceFailsEveryFaultableCallFromThereOn) {
  SeamRecorder recorder;
  recorder.FailNth(2, kPersistent);
  EXPECT_FALSE(recorder.Fails(SeamCall::SendMessageA));
  EXPECT_TRUE(recorder.Fails(SeamCall::SendMessageA));
  EXPECT_TRUE(recorder.Fails(SeamCall::GlobalLock));
  EXPECT_TRUE(recorder.Fails(SeamCall::SendMessageA));
  // Calls 2, 3 and 4 failed, each with its own entry, whichever call it was.
  EXPECT_EQ(recorder.fired().size(), 3u);
  EXPECT_TRUE(recorder.FiredOn(SeamCall::GlobalLock));
  EXPECT_FALSE(recorder.FiredOn(SeamCall::GlobalAlloc));
}

TEST(SeamRecorder, TallyCountsFromWhereItStarts) {
  SeamRecorder recorder;
  recorder.Fails(SeamCall::SendMessageA);
  recorder.Fails(SeamCall::GetParent);
  SeamRecorder::Tally tally;
  recorder.StartTally(&tally);
  // The place counts from where the plan is made, not from the recorder's first call: two calls
  // went before, so the second from here is the fourth in all.
  recorder.FailNth(2);
  recorder.Fails(SeamCall::GetParent);
  recorder.Fails(SeamCall::SendMessageA);
  recorder.Fails(SeamCall::SendMessageA);
  EXPECT_EQ(tally.faultableCalls, 3);
  ASSERT_EQ(tally.fired.size(), 1u);
  EXPECT_EQ(tally.fired[0].nth, 2);
  EXPECT_EQ(tally.fired[0].occurrence, 1) << "the first SendMessageA since the tally began";
  EXPECT_EQ(recorder.fired()[0].nth, 4);
  EXPECT_EQ(recorder.fired()[0].occurrence, 2);
}

// A plan that tests nothing must not pass: the recorder reports it when it goes.
TEST(SeamRecorder, PlannedFaultThatNeverFiresFailsTheTest) {
  // The recorder lives inside the block because its destructor makes the report, which must come
  // while the macro is still catching failures.
  EXPECT_NONFATAL_FAILURE(
      {
        SeamRecorder recorder;
        recorder.Fail(SeamCall::OpenClipboard);
        recorder.Fails(SeamCall::GlobalAlloc);
      },
      "the fault planned for OpenClipboard after 0 calls of it never fired");
  // The three calls only use up the skip; the fault was waiting for a fourth.
  EXPECT_NONFATAL_FAILURE(
      {
        SeamRecorder recorder;
        recorder.Fail(SeamCall::FindNextFileW, 3);
        for (int i = 0; i < 3; ++i) recorder.Fails(SeamCall::FindNextFileW);
      },
      "3 calls of it came in all");
  // A plan that fired fewer times than asked is reported too.
  EXPECT_NONFATAL_FAILURE(
      {
        SeamRecorder recorder;
        recorder.Fail(SeamCall::ReadLine, 0, 2);
        recorder.Fails(SeamCall::ReadLine);
      },
      "more than 1 of 2 times");
  EXPECT_NONFATAL_FAILURE(
      {
        SeamRecorder recorder;
        recorder.FailNth(5, kPersistent);
        recorder.Fails(SeamCall::SendMessageA);
      },
      "faultable call 5 from its plan for good never fired");
}

TEST(SeamRecorder, UnfiredFaultsAreReportedWhereTheTestAsksAndThenDropped) {
  SeamRecorder recorder;
  recorder.Fail(SeamCall::GetCursorPos);
  // Asking here also drops the plan; kept, it would be reported again at the recorder's end and
  // fail this test.
  EXPECT_NONFATAL_FAILURE(recorder.ExpectPlannedFaultsFired(), "GetCursorPos");
  EXPECT_FALSE(recorder.Fails(SeamCall::GetCursorPos)) << "the plan is gone";
}

TEST(SeamRecorder, CallThatCannotFailIsRefusedAsAPlan) {
  SeamRecorder recorder;
  // The refusal comes at planning time, and no plan is left behind to be reported as unfired.
  EXPECT_NONFATAL_FAILURE(recorder.Fail(SeamCall::IsWindow), "IsWindow cannot fail");
}

// The layer over another platform logs every call, answers a planned fault with the call's failure
// without asking the platform beneath, and hands every other call on.
TEST(FaultLayer, RefusedCallNeverReachesThePlatformBeneath) {
  FakeSystem system;
  FaultLayer layer(system);
  layer.Fail(SeamCall::GlobalAlloc);
  EXPECT_EQ(layer.GlobalAlloc(0x42, 8), MemoryHandle::None);
  EXPECT_TRUE(system.allocations.empty()) << "a refused allocation reached the system";
  const MemoryHandle block = layer.GlobalAlloc(0x42, 8);
  ASSERT_NE(block, MemoryHandle::None);
  EXPECT_EQ(system.allocations.size(), 1u);
  layer.GlobalFree(block);
  EXPECT_EQ(system.LiveBlocks(), 0);
  EXPECT_EQ(layer.calls,
            (std::vector<SeamCall>{SeamCall::GlobalAlloc, SeamCall::GlobalAlloc, SeamCall::GlobalFree}));
}

// A close that fails has closed all the same: the layer makes the call and fails only its answer.
TEST(FaultLayer, FailedStreamCloseStillCloses) {
  FakeSystem system;
  system.AddFolder(L"C:\\work");
  FaultLayer layer(system);
  const StreamHandle stream = layer.CreateNewStream(L"C:\\work\\new.txt", L"wb+");
  ASSERT_NE(stream, StreamHandle::None);
  layer.Fail(SeamCall::CloseStream);
  EXPECT_FALSE(layer.CloseStream(stream));
  EXPECT_EQ(system.OpenHandles(), 0) << "the stream is still open";
}

}  // namespace
}  // namespace wordpluck::testing
