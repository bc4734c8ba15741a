// The double-click tracker's cases, written once and run by the unit tests over the fake host and by
// the end-to-end tests over the real DLL in the mock editor: the document, what the host answers and
// what happens during the drag, then every trace and every host message that must follow.
//
// Each case double-clicks "words" selected at (4,2)-(9,2) on the line "two words and words again"
// (found again at 14), with the button let go at a chosen selection-state query, in a plug-in that
// has no last word and the default settings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "models/EditorModel.h"
#include "models/HostLog.h"

namespace wordpluck::testing {
inline namespace expected {

// What a case needs of the harness that runs it.
class TrackerDriver {
 public:
  virtual ~TrackerDriver() = default;
  // The host's document model, its log emptied.
  virtual EditorModel& editor() = 0;
  // A key going down (its toggle flipped) or coming up, as the plug-in's GetKeyState will see it.
  virtual void Press(int virtualKey) = 0;
  virtual void Release(int virtualKey) = 0;
  // The left button down on the selection, up at the nth selection-state query (before the host
  // answers it), and the selection-change event.
  virtual void DoubleClickReleasingAt(int nth) = 0;
  // Every debugger-output text since the case began, one entry per call.
  virtual std::vector<std::wstring> Traces() = 0;
};

struct TrackerCase {
  const char* name;
  // Changes the host's answers or scripts what happens during the drag; runs before the double-click.
  std::function<void(TrackerDriver&)> arrange;
  int releaseAt;
  std::vector<std::wstring> traces;
  std::vector<ExpectedRow> rows;
  bool backOnTheWord;  // the selection ends on "words" again, as the search puts it back
};

const std::vector<TrackerCase>& TrackerCases();

// Puts the document in place, arranges the case, double-clicks and checks the traces, the host
// messages and, where the case says so, that the selection is back on the word.
void RunTrackerCase(const TrackerCase& c, TrackerDriver& driver);

}  // namespace expected
}  // namespace wordpluck::testing
