// The document path 2106 answers: any length (written by a host that stops at MAX_PATH, or by one that
// fills the plug-in's whole buffer of 32,768 characters, then without a terminator), any characters
// (separators, dots, a drive or none, NUL, lone surrogates), driven through a Ctrl+double-click. The
// folder the path names can exist, holding the document, a large file and a subfolder, so the walk
// runs over it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"

namespace wordpluck::fuzzing {
namespace {

void Run(FuzzInput& in) {
  testing::PluginHarness h;
  testing::FakeFileSystem& files = h.platform;
  const std::uint8_t setup = in.Byte();
  h.app.settings().flag(Setting::IgnoreSelf) = setup & 1;
  h.app.settings().flag(Setting::IgnoreLarge) = ((setup >> 1) & 1) == 0;
  h.app.settings().flag(Setting::CtrlorAlt) = ((setup >> 2) & 1) == 0;
  h.platform.editor.fileNameRoom = (setup & 16) != 0 ? 32768 : 260;
  files.AddFile(L"C:\\work\\ignoreext.txt", "*.obj");

  // The rest of the input is the path, two bytes a unit.
  std::wstring path;
  while (!in.empty()) path += static_cast<wchar_t>(in.U16());
  h.platform.editor.path = path;
  if ((setup & 8) != 0 && !path.empty()) {
    files.AddFileOfSize(path, 10);
    const std::size_t cut = path.find_last_of(L"\\/");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
    files.AddFileOfSize(folder + L"large.bin", 0x200000);
    files.AddFileOfSize(folder + L"sub\\small.h", 1);
  }

  DoubleClick(h, true);
  ShowWhenAsked(h);
}

}  // namespace
}  // namespace wordpluck::fuzzing

WORDPLUCK_FUZZ_TARGET(wordpluck::fuzzing::Run)
