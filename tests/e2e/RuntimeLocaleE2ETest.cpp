// Loading Wordpluck leaves the editor's process as it found it: the locale of every C runtime in the
// process (its name for all categories and for character types, the code page its character
// functions use and its multibyte code page) is the same before the load, after a find in files and
// after the unload. The editor has put its runtimes in the plain "C" locale, as a program that never
// chose one has it.
#include <gtest/gtest.h>
#include <windows.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "dllkit/DocumentFixture.h"
#include "dllkit/KeyState.h"
#include "dllkit/LoadedPlugin.h"
#include "dllkit/MockEditor.h"
#include "host/HostMessages.h"
#include "winshared/TempFolder.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {

namespace {

using SetLocaleFn = char*(__cdecl*)(int, const char*);
using IntFn = int(__cdecl*)();

// The runtimes a plug-in of the editor may share with it: the DLL's own (msvcrt) and the UCRT.
const wchar_t* const kRuntimes[] = {L"msvcrt.dll", L"ucrtbase.dll"};

struct RuntimeLocale {
  std::string runtime;
  std::string all;     // setlocale(LC_ALL, nullptr)
  std::string ctype;   // setlocale(LC_CTYPE, nullptr)
  int codePage = -1;   // ___lc_codepage_func()
  int multibyte = -1;  // _getmbcp()

  bool operator==(const RuntimeLocale& other) const {
    return runtime == other.runtime && all == other.all && ctype == other.ctype &&
           codePage == other.codePage && multibyte == other.multibyte;
  }
};

void PrintTo(const RuntimeLocale& locale, std::ostream* out) {
  *out << locale.runtime << ": LC_ALL \"" << locale.all << "\", LC_CTYPE \"" << locale.ctype
       << "\", code page " << locale.codePage << ", multibyte code page " << locale.multibyte;
}

std::string Query(SetLocaleFn setLocale, int category) {
  const char* name = setLocale(category, nullptr);
  return name != nullptr ? name : "(null)";
}

// The locale of each runtime the process has loaded; the test loads them first, so that the DLL finds
// them in place and none comes or goes with it.
std::vector<RuntimeLocale> ProcessLocales() {
  std::vector<RuntimeLocale> locales;
  for (const wchar_t* name : kRuntimes) {
    const HMODULE runtime = GetModuleHandleW(name);
    if (runtime == nullptr) continue;
    RuntimeLocale locale;
    locale.runtime = std::string(name, name + wcslen(name));
    const auto setLocale =
        reinterpret_cast<SetLocaleFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "setlocale")));
    const auto codePage =
        reinterpret_cast<IntFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "___lc_codepage_func")));
    const auto multibyte =
        reinterpret_cast<IntFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "_getmbcp")));
    if (setLocale != nullptr) {
      locale.all = Query(setLocale, LC_ALL);
      locale.ctype = Query(setLocale, LC_CTYPE);
    }
    if (codePage != nullptr) locale.codePage = codePage();
    if (multibyte != nullptr) locale.multibyte = multibyte();
    locales.push_back(locale);
  }
  return locales;
}

// Puts every loaded runtime in the "C" locale, as the editor's own start leaves them.
void PutRuntimesInTheCLocale() {
  for (const wchar_t* name : kRuntimes) {
    const HMODULE runtime = GetModuleHandleW(name);
    if (runtime == nullptr) continue;
    const auto setLocale =
        reinterpret_cast<SetLocaleFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "setlocale")));
    if (setLocale != nullptr) setLocale(LC_ALL, "C");
  }
}

TEST(RuntimeLocaleE2E, LoadGestureAndUnloadLeaveTheProcesssLocaleAsItWas) {
  for (const wchar_t* name : kRuntimes) LoadLibraryW(name);  // held for the process's life
  ASSERT_NE(GetModuleHandleW(L"msvcrt.dll"), nullptr);
  PutRuntimesInTheCLocale();
  const std::vector<RuntimeLocale> before = ProcessLocales();

  testing::TempFolder folder;
  ASSERT_TRUE(folder.made());
  testing::CurrentDirectoryIn inFolder(folder.path());
  {
    LoadedPlugin plugin(CopyOfTheDll(folder, L"WordpluckRuntimeLocale.dll"));
    ASSERT_TRUE(plugin.loaded());
    EXPECT_EQ(ProcessLocales(), before) << "after the load";

    // A find in files: the application object made, the ignore list read, the request converted.
    FrameWindow frame;
    MockEditor editor(frame.hwnd());
    HelloOnLine2().SelectIn(editor.model);
    ASSERT_TRUE(folder.MakeFile(L"document.cpp", "hello\n"));
    editor.model.path = folder / L"document.cpp";
    testing::TraceCapture trace;
    keys::Press(VK_CONTROL);
    DoubleClickIn(editor, plugin.OnEvents);
    keys::ReleaseAll();
    DiscardQueuedMessages();
    EXPECT_EQ(editor.model.Count(host::kFindInFiles), 1) << "the gesture went as far as the request";
    EXPECT_EQ(ProcessLocales(), before) << "after a find in files";
  }
  EXPECT_EQ(ProcessLocales(), before) << "after the unload";
}

}  // namespace

}  // namespace wordpluck::dllkit
