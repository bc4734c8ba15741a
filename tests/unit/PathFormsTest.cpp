// The forms of a path: which are full, what the directory search is asked for each folder, and the
// plain form a long-form path has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/HostLog.h"
#include "support/PathForms.h"

namespace wordpluck::testing {
namespace {

TEST(IsFullPath, TakesTheDriveTheShareAndTheLongFormOfEach) {
  const struct {
    const char* name;
    std::wstring path;
    bool full;
  } rows[] = {
      {"a drive", L"C:\\work\\main.cpp", true},
      {"a drive's root", L"C:\\", true},
      {"a lower-case drive with forward slashes", L"c:/work/main.cpp", true},
      {"a drive with doubled separators", L"C:\\\\work\\\\main.cpp", true},
      {"a share", L"\\\\server\\share\\main.cpp", true},
      {"a share with forward slashes", L"//server/share/main.cpp", true},
      {"a share with no separator after it", L"\\\\server\\share", true},
      {"the long form of a drive", L"\\\\?\\C:\\work\\main.cpp", true},
      {"the long form of a share", L"\\\\?\\UNC\\server\\share\\main.cpp", true},
      {"the long form of a share, lower case", L"\\\\?\\unc\\server\\share\\main.cpp", true},
      {"the long form past MAX_PATH", L"\\\\?\\C:\\" + std::wstring(300, L'd') + L"\\main.cpp", true},
      {"empty", L"", false},
      {"an untitled document", L"Untitled-1", false},
      {"a relative path", L"work\\main.cpp", false},
      {"from the current drive's root", L"\\work\\main.cpp", false},
      {"a drive without a separator", L"C:main.cpp", false},
      {"a digit for a drive", L"1:\\main.cpp", false},
      {"a server without a share", L"\\\\server", false},
      {"a server and a separator", L"\\\\server\\", false},
      {"a server and two separators", L"\\\\server\\\\share", false},
      {"three separators", L"\\\\\\share\\main.cpp", false},
      {"a device name", L"\\\\.\\C:\\main.cpp", false},
      {"a device name with forward slashes", L"//?/C:/main.cpp", false},
      {"a pipe", L"\\\\.\\pipe\\name", false},
      {"the long form of a volume", L"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\main.cpp", false},
      {"the long form with a drive and no separator", L"\\\\?\\C:main.cpp", false},
      {"the long form of a drive with a slash", L"\\\\?\\C:/main.cpp", false},
      {"the long form of a share without a share", L"\\\\?\\UNC\\server", false},
      {"the long form of a share with a slash", L"\\\\?\\UNC/server/share/main.cpp", false},
      {"the long form alone", L"\\\\?\\", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsFullPath(row.path.c_str()), row.full) << Utf8(row.path);
  }
}

TEST(SearchPattern, PlainBelowMaxPathLongFormFromItAndTheLongFormNeverTwice) {
  const std::wstring d255 = L"C:\\" + std::wstring(252, L'd');  // 255 characters: a pattern of 259
  const std::wstring d256 = d255 + L"e";                        // a pattern of 260: MAX_PATH
  const std::wstring d257 = d256 + L"f";
  const std::wstring share256 = L"\\\\server\\share\\" + std::wstring(241, L's');
  const struct {
    const char* name;
    std::wstring folder;
    std::wstring pattern;
  } rows[] = {
      {"a drive", L"C:\\work", L"C:\\work\\*.*"},
      {"a drive's root without its separator", L"C:", L"C:\\*.*"},
      {"a share", L"\\\\server\\share\\dir", L"\\\\server\\share\\dir\\*.*"},
      {"forward slashes, short: the system normalises them", L"C:/work/dir", L"C:/work/dir\\*.*"},
      {"a pattern of 259 characters", d255, d255 + L"\\*.*"},
      {"a pattern of 260 characters", d256, L"\\\\?\\" + d256 + L"\\*.*"},
      {"a pattern of 261 characters", d257, L"\\\\?\\" + d257 + L"\\*.*"},
      {"a long share", share256, L"\\\\?\\UNC\\server\\share\\" + std::wstring(241, L's') + L"\\*.*"},
      {"a long folder with slashes and doubled separators", L"C:/" + std::wstring(252, L'd') + L"//e\\\\f",
       L"\\\\?\\C:\\" + std::wstring(252, L'd') + L"\\e\\f\\*.*"},
      {"a long share with forward slashes", L"//server/share/" + std::wstring(241, L's'),
       L"\\\\?\\UNC\\server\\share\\" + std::wstring(241, L's') + L"\\*.*"},
      {"the long form of a drive, short", L"\\\\?\\C:\\work", L"\\\\?\\C:\\work\\*.*"},
      {"the long form of a drive, long", L"\\\\?\\" + d257, L"\\\\?\\" + d257 + L"\\*.*"},
      {"the long form of a share, short", L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share\\*.*"},
      {"the long form of a share, long", L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L's'),
       L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L's') + L"\\*.*"},
      {"the long form of a drive's root", L"\\\\?\\C:", L"\\\\?\\C:\\*.*"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Utf8(SearchPattern(row.folder)), Utf8(row.pattern));
  }
}

// A path given and what a rule makes of it.
struct Rewrite {
  std::wstring given;
  std::wstring made;
};

void ExpectEach(const std::vector<Rewrite>& rows, std::wstring (*rule)(const std::wstring&)) {
  for (const Rewrite& row : rows) {
    SCOPED_TRACE(Utf8(row.given));
    EXPECT_EQ(Utf8(rule(row.given)), Utf8(row.made));
  }
}

TEST(WithoutTrailingSeparators, TakesEveryEndingSeparatorOfEitherKind) {
  ExpectEach(
      {
          {L"C:\\work\\", L"C:\\work"},
          {L"C:\\", L"C:"},
          {L"C:\\work\\/\\", L"C:\\work"},
          {L"C:\\work", L"C:\\work"},
          {L"\\\\?\\C:\\work\\", L"\\\\?\\C:\\work"},
          {L"\\\\?\\UNC\\server\\share\\", L"\\\\?\\UNC\\server\\share"},
          {L"", L""},
      },
      [](const std::wstring& folder) { return WithoutTrailingSeparators(folder); });
}

TEST(PlainForm, DropsTheLongPrefixOfADriveOrAShareAndLeavesTheRest) {
  ExpectEach(
      {
          {L"\\\\?\\C:\\work\\", L"C:\\work\\"},
          {L"\\\\?\\UNC\\server\\share\\dir\\", L"\\\\server\\share\\dir\\"},
          {L"\\\\?\\unc\\server\\share\\", L"\\\\server\\share\\"},
          {L"C:\\work\\", L"C:\\work\\"},
          {L"c:/work/", L"c:/work/"},
          {L"\\\\server\\share\\", L"\\\\server\\share\\"},
          {L"\\\\.\\C:\\work\\", L"\\\\.\\C:\\work\\"},
          {L"\\\\?\\Volume{0}\\work\\", L"\\\\?\\Volume{0}\\work\\"},
          {L"Untitled-1", L"Untitled-1"},
          {L"", L""},
      },
      &PlainForm);
}

}  // namespace
}  // namespace wordpluck::testing
