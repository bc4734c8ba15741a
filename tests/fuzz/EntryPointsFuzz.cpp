// The entry points themselves, as a sequence of calls the host may make in any order: OnEvents with
// any event bits and value, OnCommand with or without F3 and any menu answer, QueryStatus with or
// without its pointer, PlugInProc with any request and parameters (a text request's buffer exactly
// as large as it says, or none); between them the keys, the queue, the document and the string table
// change, and the user may close the debug window. The debug window may take only so much text. A text
// answered to PlugInProc never runs past its buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"
#include "platform/VirtualKeys.h"

namespace wordpluck::fuzzing {
namespace {

using testing::FakePlatform;
using testing::PluginHarness;

constexpr unsigned kMaxCalls = 48;
constexpr std::size_t kMaxBuffer = 4096;
constexpr std::size_t kLongestResourceText = 80;  // the string table's texts are loaded into 80 bytes
// Passes of one event's trackers before the button goes up by itself, as the user's finger would.
constexpr int kPassesBeforeRelease = 64;
constexpr int kKeys[] = {kVirtualKeyLeftButton, kVirtualKeyControl, kVirtualKeyAlt, kVirtualKeyF3};

std::uint32_t EventBits(FuzzInput& in) {
  static const std::uint32_t kBits[] = {0x10, 0x40, 0x400, 0x40000, 0x440, 0x40010, 0xFFFFFFFFu, 0};
  const unsigned pick = in.Choice(10);
  if (pick < 8) return kBits[pick];
  return pick == 8 ? 1u << in.Choice(32) : in.U32();
}

std::uint32_t Request(FuzzInput& in) {
  const unsigned pick = in.Choice(4);
  if (pick < 3) return 2304 + in.Choice(10);
  return in.U32();
}

// Any UTF-16 units, two bytes each, lone surrogates included.
std::wstring ResourceText(FuzzInput& in) {
  const std::vector<std::uint8_t> bytes = in.Bytes(200);
  std::wstring text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(bytes[i] | (static_cast<unsigned>(bytes[i + 1]) << 8));
  return text;
}

bool IsTextRequest(std::uint32_t request) {
  return request == host::kRequestName || request == host::kRequestVersion;
}

void CallPlugInProc(PluginHarness& h, FuzzInput& in) {
  const std::uint32_t request = Request(in);
  const auto wParam = static_cast<std::uintptr_t>(in.Value());
  if (!in.Bool()) {
    // No buffer: a text request asks for the text's size; any other request leaves lParam alone.
    h.app.PlugInProc(FakePlatform::kHostWindow, request, wParam, IsTextRequest(request) ? 0 : in.Value());
    return;
  }
  // As many bytes as the host says, so that a write past them is caught; for a size beyond any text
  // the string table holds, room for the longest text and its terminator.
  const std::size_t bytes = wParam <= kMaxBuffer ? wParam : kLongestResourceText;
  const std::unique_ptr<char[]> buffer(new char[bytes == 0 ? 1 : bytes]);
  std::memset(buffer.get(), 0x5A, bytes == 0 ? 1 : bytes);
  const std::intptr_t answer = h.app.PlugInProc(FakePlatform::kHostWindow, request, wParam,
                                                reinterpret_cast<std::intptr_t>(buffer.get()));
  if (IsTextRequest(request) && bytes > 0) {
    // The text is terminated within the buffer, and the answer counts at least the terminator.
    WORDPLUCK_FUZZ_CHECK(std::memchr(buffer.get(), '\0', bytes) != nullptr);
    WORDPLUCK_FUZZ_CHECK(answer >= 1);
  }
}

void Run(FuzzInput& in) {
  PluginHarness h;
  FakePlatform& platform = h.platform;
  testing::EditorModel& editor = platform.editor;

  const std::uint8_t setup = in.Byte();
  if ((setup & 1) != 0) platform.strings[kStringName] = ResourceText(in);
  if ((setup & 2) != 0) platform.strings[kStringVersion] = ResourceText(in);
  if ((setup & 4) != 0) platform.strings[kStringUninstallQuestion] = ResourceText(in);
  const std::size_t rowLimit = std::size_t{in.Byte()} * in.Byte();
  if ((setup & 8) != 0) platform.rowLimit = rowLimit;
  platform.messageBoxAnswer = in.Int32();
  platform.AddFile(L"C:\\work\\ignoreext.txt", "*.obj");
  editor.path = L"C:\\src\\doc.txt";
  platform.AddFileOfSize(editor.path, 5);

  const unsigned calls = in.Choice(kMaxCalls + 1);
  for (unsigned i = 0; i < calls; ++i) {
    switch (in.Choice(8)) {
      case 0: {
        const std::uint32_t events = EventBits(in);
        const std::intptr_t value = in.Value();
        const int passes = editor.Count(host::kGetSelectionType);
        for (std::size_t k = 0; k <= platform.QueueLength(); ++k)
          editor.At(host::kGetSelectionType, passes + kPassesBeforeRelease * static_cast<int>(k + 1),
                    [&platform] { platform.Release(kVirtualKeyLeftButton); });
        h.app.OnEvents(FakePlatform::kHostWindow, events, value);
        break;
      }
      case 1:
        platform.choice = in.Choice(2) == 0 ? static_cast<std::int32_t>(in.Choice(8)) : in.Int32();
        if (in.Bool()) platform.cursor = {in.Int32(), in.Int32()};
        if (in.Bool()) platform.CloseEveryDebugWindow();
        h.app.OnCommand(FakePlatform::kHostWindow);
        break;
      case 2: {
        std::int32_t checked = 0x5A5A;
        const bool withPointer = in.Bool();
        WORDPLUCK_FUZZ_CHECK(h.app.QueryStatus(FakePlatform::kHostWindow, withPointer ? &checked : nullptr) ==
                             1);
        WORDPLUCK_FUZZ_CHECK(!withPointer || checked == 0);
        break;
      }
      case 3:
        CallPlugInProc(h, in);
        break;
      case 4: {
        const int key = kKeys[in.Choice(4)];
        platform.SetKeyState(key, in.U16());
        break;
      }
      case 5: {
        const int key = kKeys[in.Choice(4)];
        const std::uint16_t state = in.U16();
        platform.Post([&platform, key, state] { platform.SetKeyState(key, state); });
        break;
      }
      case 6:
        editor.selection = {{in.Value(), in.Value()}, {in.Value(), in.Value()}};
        editor.lineCountAnswer = in.Value();
        break;
      default:
        editor.selectionStates = {in.U32(), in.U32()};
        if (in.Bool()) editor.selectedTextOverride = in.Text(1100);
        if (in.Bool()) editor.findAnswer = in.Value();
        editor.findInFilesAnswer = in.Value();
        break;
    }
  }
  ShowWhenAsked(h);
}

}  // namespace
}  // namespace wordpluck::fuzzing

WORDPLUCK_FUZZ_TARGET(wordpluck::fuzzing::Run)
