// The project of a find in files: the top folder found upwards from the document's folder, the lines of
// its .gitignore that the editor's ignore list can hold, and the names that list matches.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/FakePlatform.h"
#include "models/HostLog.h"
#include "search/GitIgnore.h"
#include "search/NamePattern.h"
#include "search/ProjectFolder.h"
#include "support/PathForms.h"

namespace wordpluck::testing {
namespace {

// Checks the steps that lead from a document's folder to the names a search skips, against a fake
// file system filled anew for each row. FindProjectTop climbs from the document's folder to the
// project's top, ReadProjectIgnores reads the .gitignore there, ParseGitIgnore sorts its lines
// into usable patterns and a count of those left out, and the name patterns decide which names
// match. The seam counts the file system's calls and can make one fail. It must be declared before
// the file system, which is initialised from it.
struct Files {
  SeamRecorder seam;
  Faulted<FakeFileSystem> fs{seam};
};

// Gives a missing top a text of its own, so that it cannot pass for a top that was found but is an
// empty path.
std::string Describe(const std::optional<std::wstring>& top) { return top ? Utf8(*top) : "(none)"; }

// The document's folder comes with a trailing separator and the top goes back without one, so a
// drive's root is "C:". The top keeps the spelling of the document's path: "c:/r/src/" gives
// "c:/r" although the entry was made as C:\r\.git. When repositories are nested the nearest entry
// wins, which makes a submodule its own project.
TEST(ProjectFolder, TopIsTheNearestFolderUpwardsThatHoldsARepositoryEntry) {
  // Three such folders under "C:\" come to 3 + 100 + 1 + 100 + 1 + 100 = 305 characters, beyond
  // the 260 of MAX_PATH, while each name stays within the 255 a file system allows.
  const std::wstring a(100, L'a');
  const std::wstring b(100, L'b');
  const std::wstring c(100, L'c');
  const struct {
    const char* name;
    std::vector<std::wstring> folders;  // made as folders
    std::vector<std::wstring> files;    // made as files
    std::wstring documentFolder;
    std::optional<std::wstring> top;
  } rows[] = {
      {".git folder three levels up", {L"C:\\r\\.git"}, {}, L"C:\\r\\src\\net\\deep\\", L"C:\\r"},
      {".git in the document's own folder", {L"C:\\r\\.git"}, {}, L"C:\\r\\", L"C:\\r"},
      {".git file of a worktree", {}, {L"C:\\wt\\.git"}, L"C:\\wt\\src\\", L"C:\\wt"},
      {"a submodule's .git file inside a repository",
       {L"C:\\r\\.git"},
       {L"C:\\r\\lib\\.git"},
       L"C:\\r\\lib\\src\\",
       L"C:\\r\\lib"},
      {".hg", {L"C:\\m\\.hg"}, {}, L"C:\\m\\a\\", L"C:\\m"},
      {".svn", {L"C:\\s\\.svn"}, {}, L"C:\\s\\a\\b\\", L"C:\\s"},
      {"an entry of another name is none",
       {L"C:\\x\\.github", L"C:\\x\\git"},
       {L"C:\\x\\.gitignore"},
       L"C:\\x\\a\\",
       std::nullopt},
      {"none up to the drive's root", {L"C:\\plain\\a\\b"}, {}, L"C:\\plain\\a\\b\\", std::nullopt},
      {"a repository at the drive's root", {L"C:\\.git", L"C:\\a\\b"}, {}, L"C:\\a\\b\\", L"C:"},
      {"a document at the drive's root", {L"C:\\.svn"}, {}, L"C:\\", L"C:"},
      {"a document at the root of a drive with none", {L"D:\\"}, {}, L"D:\\", std::nullopt},
      {"forward slashes", {L"C:\\r\\.git"}, {}, L"c:/r/src/", L"c:/r"},
      {"a share",
       {L"\\\\srv\\share\\proj\\.git"},
       {},
       L"\\\\srv\\share\\proj\\src\\",
       L"\\\\srv\\share\\proj"},
      {"a repository at a share's root",
       {L"\\\\srv\\share\\.hg"},
       {},
       L"\\\\srv\\share\\a\\",
       L"\\\\srv\\share"},
      {"a share with none", {L"\\\\srv\\share\\a"}, {}, L"\\\\srv\\share\\a\\", std::nullopt},
      // A document the editor names in the long form is looked at in that form, up to its volume's root
      // (the fake holds its folders as the user knows them, and finds them in either form).
      {"the long form of a drive", {L"C:\\r\\.git"}, {}, L"\\\\?\\C:\\r\\src\\", L"\\\\?\\C:\\r"},
      {"the long form of a drive with none", {L"C:\\plain\\a"}, {}, L"\\\\?\\C:\\plain\\a\\", std::nullopt},
      {"the long form of a share",
       {L"\\\\srv\\share\\proj\\.hg"},
       {},
       L"\\\\?\\UNC\\srv\\share\\proj\\src\\",
       L"\\\\?\\UNC\\srv\\share\\proj"},
      // The fake, as Windows, finds nothing past MAX_PATH but in the long form.
      {"a document past MAX_PATH in a repository below it",
       {L"C:\\r\\.git"},
       {},
       L"C:\\r\\" + a + L"\\" + b + L"\\" + c + L"\\",
       L"C:\\r"},
      {"a repository past MAX_PATH",
       {L"C:\\" + a + L"\\" + b + L"\\" + c + L"\\.git"},
       {},
       L"C:\\" + a + L"\\" + b + L"\\" + c + L"\\src\\",
       L"C:\\" + a + L"\\" + b + L"\\" + c},
      {"a repository past MAX_PATH on a share",
       {L"\\\\srv\\share\\" + a + L"\\" + b + L"\\" + c + L"\\.svn"},
       {},
       L"\\\\srv\\share\\" + a + L"\\" + b + L"\\" + c + L"\\",
       L"\\\\srv\\share\\" + a + L"\\" + b + L"\\" + c},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    // A row makes just the entries it is about. The document's folder is often not among them, so
    // the climb has to work on the path's text and cannot depend on that folder being found.
    for (const std::wstring& folder : row.folders) files.fs.AddFolder(folder);
    for (const std::wstring& file : row.files) files.fs.AddFile(file);

    const std::optional<std::wstring> top = FindProjectTop(files.fs, row.documentFolder);
    EXPECT_EQ(Describe(top), Describe(row.top));
  }
}

// Each folder from the document's own up to the root is asked for its three entries, and nothing
// above the root; the first folder that holds one ends the search.
TEST(ProjectFolder, SearchAsksEachFolderUpToTheRootAndNoFurther) {
  const struct {
    const char* name;
    std::wstring documentFolder;
    int asked;
  } rows[] = {
      {"four folders up to a drive's root", L"C:\\plain\\a\\b\\", 12},
      {"the drive's root itself", L"C:\\", 3},
      {"two folders up to a share's root", L"\\\\srv\\share\\a\\", 6},
      {"doubled separators", L"C:\\plain\\\\a\\", 9},
      {"the long form, four folders up to its drive's root", L"\\\\?\\C:\\plain\\a\\b\\", 12},
      {"the long form, two folders up to its share's root", L"\\\\?\\UNC\\srv\\share\\a\\", 6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    // Holds no repository entry, so the search in each row runs all the way to the root and the
    // count shows its full extent.
    files.fs.AddFolder(L"C:\\plain\\a\\b");
    EXPECT_EQ(FindProjectTop(files.fs, row.documentFolder), std::nullopt);
    EXPECT_EQ(files.seam.Count(SeamCall::FileExists), row.asked);
  }
  // The case where something is found: a total of 4 holds only if .git is asked for before the
  // other two entries and the search stops at once.
  Files files;
  files.fs.AddFolder(L"C:\\r\\.git");
  files.fs.AddFolder(L"C:\\r\\a");
  EXPECT_EQ(FindProjectTop(files.fs, L"C:\\r\\a\\"), std::optional<std::wstring>(L"C:\\r"));
  EXPECT_EQ(files.seam.Count(SeamCall::FileExists), 4) << "three in C:\\r\\a, then .git in C:\\r";
}

TEST(ProjectFolder, ParentAndVolumeRootOfEachFormOfPath) {
  // ParentFolder merely cuts the last component and still shortens a root: \\srv\share gives
  // \\srv, and \\?\C: gives \\?. A climb therefore has to ask IsVolumeRoot before it takes the
  // parent, or it would leave the volume. A bare name such as "a" has an empty parent without
  // being a root, so a climb must also end on an empty path.
  const struct {
    std::wstring folder;
    std::wstring parent;
    bool root;
  } rows[] = {
      {L"C:\\a\\b", L"C:\\a", false},
      {L"C:\\a", L"C:", false},
      {L"C:", L"", true},
      {L"c:/a/b", L"c:/a", false},
      {L"C:\\a\\\\b", L"C:\\a", false},
      {L"\\\\srv\\share\\a", L"\\\\srv\\share", false},
      {L"\\\\srv\\share", L"\\\\srv", true},
      {L"//srv/share", L"//srv", true},
      {L"a", L"", false},
      {L"\\\\?\\C:\\a", L"\\\\?\\C:", false},
      {L"\\\\?\\C:", L"\\\\?", true},
      {L"\\\\?\\UNC\\srv\\share\\a", L"\\\\?\\UNC\\srv\\share", false},
      {L"\\\\?\\UNC\\srv\\share", L"\\\\?\\UNC\\srv", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.folder));
    EXPECT_EQ(ParentFolder(row.folder), row.parent);
    EXPECT_EQ(IsVolumeRoot(row.folder), row.root);
  }
}

TEST(GitIgnore, LinesThatNameAFileOrFolderJoinAndEveryOtherIsLeftOut) {
  // The byte-order mark is a string literal of its own because a hex escape takes in all hex
  // digits that follow it, and the "b" of "build" is one.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> patterns;
    // Counts lines that hold a rule the list cannot express. Comments and blank lines are no rules
    // and do not count: in the mix, /dist, !build/keep and src/gen/ make 3, while "# deps" adds
    // nothing. A single trailing slash is dropped, but a slash anywhere else leaves the line out.
    int leftOut;
  } rows[] = {
      {"a name", "build\n", {L"build"}, 0},
      {"a folder's name", "node_modules/\n", {L"node_modules"}, 0},
      {"a simple pattern", "*.log\n", {L"*.log"}, 0},
      {"a pattern with ?", "file?.tmp\n", {L"file?.tmp"}, 0},
      {"anchored at the top", "/build\n", {}, 1},
      {"a negation", "!keep\n", {}, 1},
      {"a path", "a/b\n", {}, 1},
      {"a folder's path", "a/b/\n", {}, 1},
      {"any folder", "**/x\n", {}, 1},
      {"two stars", "x**\n", {}, 1},
      {"a class", "[ab]\n", {}, 1},
      {"a slash alone", "/\n", {}, 1},
      {"an escape", "\\#name\n", {}, 1},
      {"the ignore list's separator", "a;b\n", {}, 1},
      {"a tab in the name", "a\tb\n", {}, 1},
      {"bytes that are not UTF-8", "caf\xe9\n", {}, 1},
      {"UTF-8", "caf\xc3\xa9\n\xe4\xb8\xad/\n", {L"caf\u00e9", L"\u4e2d"}, 0},
      {"comments and blank lines are skipped", "# build\n\n   \n#!x\n", {}, 0},
      {"trailing spaces are no part of the line", "build   \n", {L"build"}, 0},
      {"CR LF", "build\r\n*.log\r\n", {L"build", L"*.log"}, 0},
      {"a byte-order mark",
       "\xef\xbb\xbf"
       "build\n",
       {L"build"},
       0},
      {"no final line break", "build\n*.log", {L"build", L"*.log"}, 0},
      {"empty", "", {}, 0},
      {"a mix, in the file's order",
       "# deps\nnode_modules/\n/dist\nbuild\n!build/keep\n*.o\r\nsrc/gen/\n",
       {L"node_modules", L"build", L"*.o"},
       3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const GitIgnoreLines lines = ParseGitIgnore(row.bytes);
    EXPECT_EQ(lines.patterns, row.patterns);
    EXPECT_EQ(lines.leftOut, row.leftOut);
  }
}

// The .gitignore of the top folder, read up to 64 KiB; one that exists but cannot be had gives nothing.
TEST(GitIgnore, ProjectsFileIsReadUpTo64KiBAndAnUnreadableOneGivesNothing) {
  using Source = ProjectIgnores::Source;
  // 2 + 65,533 + 1 bytes fill the limit exactly, so a line appended to it starts at the first byte
  // that must not be read.
  const std::string filler = "# " + std::string(65533, 'x') + "\n";  // 65,536 bytes
  ASSERT_EQ(filler.size(), 65536u);
  // With "a" and its line feed in front, 65,535 bytes precede "build", so the limit leaves just
  // its "b". That fragment must be dropped, or it would be taken for a pattern that ignores files
  // named "b".
  const std::string cut = "# " + std::string(65530, 'x') + "\nbuild\n";  // "build" crosses 64 KiB
  const struct {
    const char* name;
    std::function<void(Files&)> setUp;
    // Tells a missing file from one that exists but could not be read; the patterns are empty in
    // both cases and cannot show the difference.
    Source source;
    std::vector<std::wstring> patterns;
  } rows[] = {
      {"none", [](Files&) {}, Source::None, {}},
      {"read",
       [](Files& f) { f.fs.AddFile(L"C:\\r\\.gitignore", "build\n*.log"); },
       Source::Read,
       {L"build", L"*.log"}},
      // Its line feed is the first byte past the limit.
      {"a line that ends at 64 KiB is read",
       [](Files& f) { f.fs.AddFile(L"C:\\r\\.gitignore", "# " + std::string(65528, 'x') + "\nbuild\n"); },
       Source::Read,
       {L"build"}},
      {"a line the limit cuts is left out",
       [cut](Files& f) { f.fs.AddFile(L"C:\\r\\.gitignore", "a\n" + cut); },
       Source::Read,
       {L"a"}},
      {"a line past the limit is never read",
       [filler](Files& f) { f.fs.AddFile(L"C:\\r\\.gitignore", filler + "build\n"); },
       Source::Read,
       {}},
      {"held without sharing",
       [](Files& f) { f.fs.AddFile(L"C:\\r\\.gitignore", "build\n").heldWithoutSharing = true; },
       Source::Unreadable,
       {}},
      {"a folder of that name",
       [](Files& f) { f.fs.AddFolder(L"C:\\r\\.gitignore"); },
       Source::Unreadable,
       {}},
      {"a read that fails",
       [](Files& f) {
         f.fs.AddFile(L"C:\\r\\.gitignore", "build\n");
         // Set after the file is added, so the file is there and it is the read that fails, not
         // the lookup.
         f.seam.Fail(SeamCall::ReadBytes);
       },
       Source::Unreadable,
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    files.fs.AddFolder(L"C:\\r");
    row.setUp(files);

    const ProjectIgnores ignores = ReadProjectIgnores(files.fs, L"C:\\r");
    EXPECT_EQ(ignores.source, row.source);
    EXPECT_EQ(ignores.lines.patterns, row.patterns);
    // Checked on the failing rows as well: a file opened before its read fails must still be
    // closed.
    EXPECT_EQ(files.fs.OpenHandles(), 0);
  }
}

// The pattern has to cover the whole name: "build" matches neither "builds" nor "rebuild". A star
// may stand for nothing, so "*.log" matches ".log", while a question mark needs exactly one
// character. In "*a*a" against "banana" the last star has to be extended: ending it at the second
// "a" would leave "na" unmatched, so the matcher must go on to the final one.
TEST(NamePattern, StarAndQuestionMarkMatchNamesWithoutRegardToCase) {
  const struct {
    std::wstring pattern;
    std::wstring name;
    bool matches;
  } rows[] = {
      {L"build", L"build", true},
      {L"build", L"Build", true},
      {L"BUILD", L"build", true},
      {L"build", L"builds", false},
      {L"build", L"rebuild", false},
      {L"*.log", L"a.log", true},
      {L"*.log", L".log", true},
      {L"*.log", L"a.log.txt", false},
      {L"*.log", L"a.LOG", true},
      {L"*", L"anything", true},
      {L"*", L"", true},
      {L"a*b*c", L"axxbyyc", true},
      {L"a*b*c", L"axxbyy", false},
      {L"*a*a", L"banana", true},
      {L"?", L"x", true},
      {L"?", L"", false},
      {L"?", L"xy", false},
      {L"file?.tmp", L"file1.tmp", true},
      {L"file?.tmp", L"file.tmp", false},
      {L"node_modules", L"node_modules", true},
      {L".git", L".GIT", true},
      {L"\u00e9t\u00e9", L"\u00e9t\u00e9", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.pattern) + " ~ " + Utf8(row.name));
    EXPECT_EQ(MatchesNamePattern(row.pattern, row.name), row.matches);
  }
  // The list is split at semicolons, and the doubled one leaves an empty item that must match
  // nothing, not even the empty name tried below.
  const IgnoredNames names(L"*.exe;;node_modules;build;.git");
  for (const wchar_t* held : {L"node_modules", L"Build", L"tool.exe", L".git"})
    EXPECT_TRUE(names.Holds(held));
  // "builder" merely starts with a listed name, and "exe" lacks the dot that "*.exe" asks for, so
  // neither is held.
  for (const wchar_t* free : {L"src", L"builder", L"exe", L""}) EXPECT_FALSE(names.Holds(free));
}

}  // namespace
}  // namespace wordpluck::testing
