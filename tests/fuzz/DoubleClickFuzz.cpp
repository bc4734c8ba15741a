// The host's answers during a double-click, as a script: the answer to 2052, the key states and
// points at entry, then for each pass of the tracker the state 2093 answers, the points 2074 and
// 2075 give, the key states and what the pass's pump finds in the queue (a key change, a nested
// event, a quit); then the text and answer of 2094 and the answers of 2101, 2106 and 2113.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"

namespace wordpluck::fuzzing {
namespace {

using testing::FakePlatform;
using testing::PluginHarness;

constexpr unsigned kMaxPasses = 32;
constexpr unsigned kMaxPostsPerPass = 3;
constexpr int kKeys[] = {testing::kLeftButton, testing::kControlKey, testing::kAltKey};

host::SelectionPoints Points(FuzzInput& in) {
  host::SelectionPoints points;
  points.start.x = in.Value();
  points.start.y = in.Value();
  points.end.x = in.Value();
  points.end.y = in.Value();
  return points;
}

void SetKeys(FakePlatform& platform, FuzzInput& in) {
  for (const int key : kKeys) platform.SetKeyState(key, in.U16());
}

// What one pass's pump finds in the queue, posted when the pass begins.
std::vector<std::function<void()>> Posts(PluginHarness& h, FuzzInput& in) {
  FakePlatform& platform = h.platform;
  std::vector<std::function<void()>> posts;
  const unsigned count = in.Choice(kMaxPostsPerPass + 1);
  for (unsigned i = 0; i < count; ++i) {
    switch (in.Choice(4)) {
      case 0: {
        const int key = kKeys[in.Choice(3)];
        const std::uint16_t state = in.U16();
        posts.push_back([&platform, key, state] {
          platform.Post([&platform, key, state] { platform.SetKeyState(key, state); });
        });
        break;
      }
      case 1: {
        // The host reports another event while the tracker waits for the button.
        const std::uint32_t events = in.U32();
        const std::intptr_t value = in.Value();
        posts.push_back(
            [&h, events, value] { h.platform.Post([&h, events, value] { h.Events(events, value); }); });
        break;
      }
      case 2: {
        const int exitCode = in.Int32();
        posts.push_back([&platform, exitCode] { platform.PostQuit(exitCode); });
        break;
      }
      default:
        posts.push_back([&h] { h.platform.Post([&h] { h.Events(host::kEventDocumentChanged); }); });
        break;
    }
  }
  return posts;
}

void Run(FuzzInput& in) {
  PluginHarness h;
  FakePlatform& platform = h.platform;
  testing::EditorModel& editor = platform.editor;

  const std::uint8_t settings = in.Byte();
  h.app.settings().flag(Setting::CtrlorAlt) = settings & 1;
  h.app.settings().flag(Setting::ToClipboard) = (settings >> 1) & 1;
  h.app.settings().flag(Setting::SaveHistory) = (settings >> 2) & 1;
  h.app.settings().flag(Setting::IgnoreSelf) = (settings >> 3) & 1;
  h.app.settings().flag(Setting::IgnoreLarge) = (settings >> 4) & 1;
  if ((settings & 0x20) != 0) std::wcscpy(h.app.searchState().LastWord, L"words");
  const std::uint32_t otherEvents = in.Bool() ? in.U32() : 0;

  // A find in files has an ignore file and a document folder with a large file and a subfolder.
  platform.AddFile(L"C:\\work\\ignoreext.txt", "*.obj;*.lib\r\n*.second");
  platform.AddFileOfSize(L"C:\\src\\proj\\main.cpp", 100);
  platform.AddFileOfSize(L"C:\\src\\proj\\big.bin", 2 << 20);
  platform.AddFileOfSize(L"C:\\src\\proj\\sub\\deep.h", 10);
  editor.path = L"C:\\src\\proj\\main.cpp";

  editor.selectionType = in.Value();
  SetKeys(platform, in);
  editor.selection = Points(in);

  const unsigned passes = in.Choice(kMaxPasses + 1);
  std::vector<std::uint32_t> states;
  for (unsigned pass = 1; pass <= passes; ++pass) {
    states.push_back(in.U32());
    const host::SelectionPoints points = Points(in);
    std::vector<std::uint16_t> keys;
    for (std::size_t k = 0; k < sizeof kKeys / sizeof kKeys[0]; ++k) keys.push_back(in.U16());
    const std::vector<std::function<void()>> posts = Posts(h, in);
    // Before the pass's state is answered: the points its reads will give, the keys it will see and
    // what its pump will find.
    editor.At(host::kGetSelectionState, static_cast<int>(pass), [&platform, &editor, points, keys, posts] {
      editor.selection = points;
      for (std::size_t k = 0; k < keys.size(); ++k) platform.SetKeyState(kKeys[k], keys[k]);
      for (const auto& post : posts) post();
    });
  }
  // Past the script the host says the mouse no longer selects, so every tracker ends.
  states.push_back(0);
  editor.selectionStates = states;

  if (in.Bool()) editor.selectedTextOverride = in.Text(1100);
  if (in.Bool()) editor.selectedTextAnswer = in.Value();
  if (in.Bool()) editor.findAnswer = in.Value();
  if (in.Bool()) editor.path = in.Text(400);
  editor.findInFilesAnswer = in.Value();
  editor.lines = {L"", L"", L"two words and words again", in.Text(64)};

  h.Events(host::kEventSelectionChanged | otherEvents, in.Value());
  ShowWhenAsked(h);
}

}  // namespace
}  // namespace wordpluck::fuzzing

WORDPLUCK_FUZZ_TARGET(wordpluck::fuzzing::Run)
