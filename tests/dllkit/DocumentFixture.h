// The set-up that the end-to-end tests of a double-click start from: the real DLL's entry points, the
// mock editor as the child of a frame, a document with one word selected as a double-click leaves it,
// saved at a path or never saved, and the debugger output captured. Each Begin starts afresh: the keys
// up, the queue empty, the DLL's last word forgotten (the DLL keeps it from test to test while it stays
// loaded), a new document, no trace.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dllkit/LoadedPlugin.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "host/HostRecords.h"
#include "models/EditorModel.h"
#include "winshared/TempFolder.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {

// A document's lines, and the word a double-click selected in them.
struct SelectedWord {
  std::vector<std::wstring> lines;
  host::SelectionPoints selection;

  // Puts the lines in the model with the word selected; the rest of the model stays.
  void SelectIn(testing::EditorModel& model) const {
    model.lines = lines;
    model.selection = selection;
  }
};

// "hello" at 4..9 on line 2, and again at 16, where find next goes.
const SelectedWord& HelloOnLine2();
// "counter" at 4..11 on line 1, the only word of the line that is searched for.
const SelectedWord& CounterOnLine1();

// The keys up, the queue empty, and the DLL's last word forgotten, as another document becoming active
// makes it.
void ForgetLastWord(HWND editor, EntryPoints::OnEventsFn onEvents);

class DocumentFixture : public ::testing::Test {
 protected:
  // Over the DLL beside the program, loaded once for the process.
  DocumentFixture();
  // Over a copy of that DLL under the name given, loaded for this test alone and unloaded at its end:
  // for a test whose settings, menu or last word must be nobody else's.
  explicit DocumentFixture(const wchar_t* copyName);

  // Fails the test when the DLL did not load or the editor was not made; the keys up, the queue empty.
  void SetUp() override;
  void TearDown() override;

  // A fresh start (above) with the word selected in a new document, saved at path (a document never
  // saved when path is empty).
  void Begin(const SelectedWord& word = HelloOnLine2(), const std::wstring& path = {});
  // The left button down, the selection change reported, the button up at the second selection-state
  // query; the keys held stay held.
  void DoubleClick() { DoubleClickIn(editor_, plugin_.OnEvents); }
  // The DLL the entry points are in.
  HMODULE module() const;
  // The test's own copy goes as the host unloads it: its application object is destroyed.
  void UnloadCopy();

 private:
  std::unique_ptr<testing::TempFolder> copyFolder_;  // first: the copy goes after the library is unloaded
  std::unique_ptr<LoadedPlugin> copy_;

 protected:
  const EntryPoints& plugin_;
  FrameWindow frame_;
  MockEditor editor_{frame_.hwnd()};
  testing::TraceCapture trace_;
};

}  // namespace wordpluck::dllkit
