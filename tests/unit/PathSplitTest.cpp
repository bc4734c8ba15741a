// SplitPath: drive, directory, name and extension by the C runtime's rules, into the buffers of the
// find in files, and a part that does not fit reported instead of ending the process.
#include <gtest/gtest.h>

#include <string>

#include "common/HostLog.h"
#include "support/PathSplit.h"

namespace wordpluck::testing {
namespace {

// The separators keep empty parts visible, so that "C:" reads "C:|||" and a part that landed in
// the wrong field shows in the comparison.
std::string Parts(const PathParts& parts) {
  return Utf8(parts.drive) + "|" + Utf8(parts.directory) + "|" + Utf8(parts.name) + "|" +
         Utf8(parts.extension);
}

TEST(SplitPath, PartsFollowTheRuntimesRules) {
  // A drive is one character before a colon, even a digit, so "1:\x" has one and "ab:c.d" has
  // none. The directory runs through the last slash of either kind. The extension starts at the
  // last dot after that, which is why "C:\a.b\c.d\file" has none and ".." splits into the name "."
  // and the extension ".".
  const struct {
    std::wstring path;
    std::string parts;  // drive|directory|name|extension
  } rows[] = {
      {L"C:\\src\\proj\\main.cpp", "C:|\\src\\proj\\|main|.cpp"},
      {L"", "|||"},
      {L"C:", "C:|||"},
      {L"C:main.cpp", "C:||main|.cpp"},
      {L"main.cpp", "||main|.cpp"},
      {L"\\\\server\\share\\dir\\file.txt", "|\\\\server\\share\\dir\\|file|.txt"},
      {L"C:/src/proj/main.cpp", "C:|/src/proj/|main|.cpp"},
      {L"C:\\a/b\\c.d", "C:|\\a/b\\|c|.d"},
      {L"C:\\a.b\\c.d\\file", "C:|\\a.b\\c.d\\|file|"},
      {L"C:\\dir\\.bashrc", "C:|\\dir\\||.bashrc"},
      {L"C:\\dir\\archive.tar.gz", "C:|\\dir\\|archive.tar|.gz"},
      {L"C:\\dir\\name.", "C:|\\dir\\|name|."},
      {L"C:\\dir\\", "C:|\\dir\\||"},
      {L"C:\\dir/", "C:|\\dir/||"},
      {L"C:\\dir\\..", "C:|\\dir\\|.|."},
      {L"ab:c.d", "||ab:c|.d"},
      {L"\\\\?\\C:\\x\\y.z", "|\\\\?\\C:\\x\\|y|.z"},
      {L"1:\\x", "1:|\\|x|"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.path));
    PathParts parts;
    EXPECT_TRUE(SplitPath(row.path.c_str(), parts));
    EXPECT_EQ(Parts(parts), row.parts);
  }
}

TEST(SplitPath, PartOverItsBufferIsReportedAndLeavesEveryPartEmpty) {
  // The limit is 255 characters for each of the three parts, counted with their punctuation. A
  // directory of 253 letters has a slash at both ends, 253 + 2 = 255, and fits; 254 letters make
  // 256 and fail. An extension counts its dot, so 254 letters are the longest.
  const struct {
    const char* name;
    std::wstring path;
    bool fits;
  } rows[] = {
      {"directory of 255", L"C:\\" + std::wstring(253, L'd') + L"\\n.e", true},
      {"directory of 256", L"C:\\" + std::wstring(254, L'd') + L"\\n.e", false},
      {"name of 255", L"C:\\" + std::wstring(255, L'n') + L".e", true},
      {"name of 256", L"C:\\" + std::wstring(256, L'n') + L".e", false},
      {"extension of 255", L"C:\\n." + std::wstring(254, L'e'), true},
      {"extension of 256", L"C:\\n." + std::wstring(255, L'e'), false},
      {"each part of 255",
       L"C:\\" + std::wstring(253, L'd') + L"\\" + std::wstring(255, L'n') + L"." + std::wstring(254, L'e'),
       true},
      // Without a drive the directory part starts at the first character.
      {"directory of 256 without a drive", L"\\" + std::wstring(254, L'd') + L"\\n", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PathParts parts;
    std::wstring(3, L'#').copy(parts.drive, 3);  // stale text must not survive a failed split
    EXPECT_EQ(SplitPath(row.path.c_str(), parts), row.fits);
    if (row.fits) {
      const std::string joined =
          Utf8(parts.drive) + Utf8(parts.directory) + Utf8(parts.name) + Utf8(parts.extension);
      // The parts put together again must give the path unchanged, so a successful split neither
      // drops nor normalises a character.
      EXPECT_EQ(joined, Utf8(row.path));
    } else {
      EXPECT_EQ(Parts(parts), "|||");
    }
  }
}

TEST(SplitPath, NoPathIsReported) {
  PathParts parts;
  // A null path is a failure, whereas the empty path in the first table succeeds; the parts are
  // empty in both cases, so only the result tells them apart.
  EXPECT_FALSE(SplitPath(nullptr, parts));
  EXPECT_EQ(Parts(parts), "|||");
}

}  // namespace
}  // namespace wordpluck::testing
