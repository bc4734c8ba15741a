// SplitPath: drive, directory, name and extension by the C runtime's rules, for paths of any length.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "models/HostLog.h"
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
    EXPECT_EQ(Parts(SplitPath(row.path.c_str())), row.parts);
  }
}

// A path of exactly length characters that starts with root, in which part is the one that grows:
// the directory (folders of at most 100 characters), the name or the extension. The parts it was made
// of are what the split must give back.
enum class Grows { Directory, Name, Extension };
struct MadePath {
  std::wstring path;
  std::string parts;  // drive|directory|name|extension
};
MadePath MakePath(const std::wstring& drive, const std::wstring& root, std::size_t length, Grows part) {
  std::wstring directory = root;
  std::wstring name = L"file";
  std::wstring extension = L".txt";
  const std::size_t fixed = drive.size() + root.size();
  switch (part) {
    case Grows::Directory: {
      // Folders of 100 characters, each with its separator, the last one as long as what is left.
      std::size_t left = length - fixed - name.size() - extension.size();
      for (wchar_t c = L'a'; left > 0; ++c) {
        const std::size_t folder = std::min<std::size_t>(100, left - 1);
        directory += std::wstring(folder, c) + L"\\";
        left -= folder + 1;
      }
      break;
    }
    case Grows::Name:
      name = std::wstring(length - fixed - extension.size(), L'n');
      break;
    case Grows::Extension:
      name = L"f";
      extension = L"." + std::wstring(length - fixed - name.size() - 1, L'e');
      break;
  }
  return {drive + directory + name + extension,
          Utf8(drive) + "|" + Utf8(directory) + "|" + Utf8(name) + "|" + Utf8(extension)};
}

// Whatever the length: around the old split buffers (255, 256), around MAX_PATH (259, 260), around the
// editor's 280-character buffer and beyond, for a drive, a share and the long forms.
TEST(SplitPath, PathOfAnyLengthSplitsWhole) {
  const struct {
    const char* name;
    std::wstring drive;
    std::wstring root;
  } forms[] = {
      {"drive", L"C:", L"\\"},
      {"share", L"", L"\\\\server\\share\\"},
      {"long form", L"", L"\\\\?\\C:\\"},
      {"long form of a share", L"", L"\\\\?\\UNC\\server\\share\\"},
  };
  const std::size_t lengths[] = {255, 256, 259, 260, 279, 300, 1000};
  const struct {
    const char* name;
    Grows part;
  } parts[] = {{"directory", Grows::Directory}, {"name", Grows::Name}, {"extension", Grows::Extension}};
  for (const auto& form : forms) {
    for (const std::size_t length : lengths) {
      for (const auto& part : parts) {
        SCOPED_TRACE(::testing::Message()
                     << form.name << ", " << length << " characters, long " << part.name);
        const MadePath made = MakePath(form.drive, form.root, length, part.part);
        ASSERT_EQ(made.path.size(), length);
        EXPECT_EQ(Parts(SplitPath(made.path.c_str())), made.parts);
      }
    }
  }
}

TEST(SplitPath, NullPathHasFourEmptyParts) { EXPECT_EQ(Parts(SplitPath(nullptr)), "|||"); }

}  // namespace
}  // namespace wordpluck::testing
