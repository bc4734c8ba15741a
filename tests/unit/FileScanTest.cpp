// CollectFiles: every file of a folder tree down to three levels below its top, depth first, each with
// its size as the directory lists it (all ones when it needs more than 32 bits).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/HostLog.h"
#include "fake/FakePlatform.h"
#include "search/FileScan.h"

namespace wordpluck::testing {
namespace {

using Paths = std::vector<std::wstring>;

struct Files {
  SeamRecorder seam;
  Faulted<FakeFileSystem> fs{seam};

  int Calls(SeamCall call) const { return seam.Count(call); }
};

Paths PathsOf(const std::vector<ListedFile>& listed) {
  Paths paths;
  for (const ListedFile& file : listed) paths.push_back(file.path);
  return paths;
}

std::string Describe(const Paths& paths) {
  std::string out;
  for (const auto& path : paths) out += "  " + Utf8(path) + "\n";
  return out;
}

// C:\top: files at every depth down to five levels below, a folder whose name begins with a dot, and
// a file after a subfolder (the fake lists a folder's entries by name, "." and ".." first). C:\only:
// subfolders and no file of its own.
void AddTree(FakeFileSystem& fs) {
  fs.AddFile(L"C:\\top\\a.txt");
  fs.AddFile(L"C:\\top\\.dot\\hidden.txt");
  fs.AddFile(L"C:\\top\\l1\\b.txt");
  fs.AddFile(L"C:\\top\\l1\\l2\\c.txt");
  fs.AddFile(L"C:\\top\\l1\\l2\\l3\\d.txt");
  fs.AddFile(L"C:\\top\\l1\\l2\\l3\\l4\\e.txt");
  fs.AddFile(L"C:\\top\\l1\\l2\\l3\\l4\\l5\\f.txt");
  fs.AddFolder(L"C:\\top\\l1\\l2\\l3\\empty");
  fs.AddFile(L"C:\\top\\z.txt");
  fs.AddFile(L"C:\\only\\x\\1.txt");
  fs.AddFile(L"C:\\only\\y\\z\\w\\2.txt");
  fs.AddFile(L"C:\\only\\y\\z\\w\\v\\3.txt");
}

TEST(CollectFiles, ListsTheTopFolderAndThreeLevelsBelowDepthFirst) {
  const struct {
    const char* name;
    std::wstring top;
    Paths expected;
    std::int32_t baseDepth;
  } rows[] = {
      {"top with a trailing backslash",
       L"C:\\top\\",
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\l1\\l2\\c.txt",
        L"C:\\top\\l1\\l2\\l3\\d.txt", L"C:\\top\\z.txt"},
       1},
      {"top without one",
       L"C:\\top",
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\l1\\l2\\c.txt",
        L"C:\\top\\l1\\l2\\l3\\d.txt", L"C:\\top\\z.txt"},
       1},
      {"top one level down",
       L"C:\\top\\l1\\",
       {L"C:\\top\\l1\\b.txt", L"C:\\top\\l1\\l2\\c.txt", L"C:\\top\\l1\\l2\\l3\\d.txt",
        L"C:\\top\\l1\\l2\\l3\\l4\\e.txt"},
       2},
      {"top of only subfolders", L"C:\\only\\", {L"C:\\only\\x\\1.txt", L"C:\\only\\y\\z\\w\\2.txt"}, 1},
      {"missing top", L"C:\\none\\", {}, 1},
      {"empty top", L"C:\\top\\l1\\l2\\l3\\empty", {}, 5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    AddTree(files.fs);
    BaseDepth = 99;  // whatever an earlier walk left

    const Paths listed = PathsOf(CollectFiles(files.fs, 0, row.top));
    EXPECT_EQ(listed, row.expected) << Describe(listed);
    EXPECT_EQ(BaseDepth, row.baseDepth);
  }
}

TEST(CollectFiles, TwoWalksInARowGiveTheSameList) {
  Files files;
  AddTree(files.fs);
  const Paths first = PathsOf(CollectFiles(files.fs, 0, L"C:\\top\\"));
  // A deeper walk in between leaves its own BaseDepth behind.
  CollectFiles(files.fs, 0, L"C:\\top\\l1\\l2\\");
  const Paths second = PathsOf(CollectFiles(files.fs, 0, L"C:\\top\\"));
  EXPECT_EQ(second, first) << Describe(second);
  EXPECT_EQ(first.size(), 6u);
}

TEST(CollectFiles, NestedCallMeasuresItsDepthAgainstTheTopsBaseDepth) {
  Files files;
  AddTree(files.fs);
  BaseDepth = 1;  // as the walk of C:\top set it
  const Paths listed = PathsOf(CollectFiles(files.fs, 2, L"C:\\top\\l1\\l2"));
  EXPECT_EQ(listed, (Paths{L"C:\\top\\l1\\l2\\c.txt", L"C:\\top\\l1\\l2\\l3\\d.txt"})) << Describe(listed);
  EXPECT_EQ(BaseDepth, 1) << "only the top-level call sets it";
}

TEST(CollectFiles, FolderWhoseSearchCannotStartAddsNothingAndTheWalkGoesOn) {
  Files files;
  files.fs.AddFile(L"C:\\top\\a\\1.txt");
  files.fs.AddFile(L"C:\\top\\b\\2.txt");
  files.fs.AddFile(L"C:\\top\\c.txt");
  files.seam.Fail(SeamCall::FindFirstFileExW, 1);  // the search of C:\top\a

  const Paths listed = PathsOf(CollectFiles(files.fs, 0, L"C:\\top"));
  EXPECT_EQ(listed, (Paths{L"C:\\top\\b\\2.txt", L"C:\\top\\c.txt"})) << Describe(listed);
  EXPECT_EQ(files.Calls(SeamCall::FindFirstFileExW), 3);
  EXPECT_EQ(files.Calls(SeamCall::FindClose), 2);
}

TEST(CollectFiles, FolderFourLevelsDownIsClosedUnreadAndNothingBelowItIsSearched) {
  Files files;
  AddTree(files.fs);
  CollectFiles(files.fs, 0, L"C:\\top\\");
  // C:\top, .dot, l1, l2, l3, and l3's empty and l4, which lie four levels down; never l5.
  EXPECT_EQ(files.Calls(SeamCall::FindFirstFileExW), 7);
  EXPECT_EQ(files.Calls(SeamCall::FindClose), 7);
  EXPECT_EQ(files.fs.OpenHandles(), 0);
}

// The limits decide how deep the walk lists and which subfolders it enters, by their names alone: a
// folder it does not enter is never searched, so nothing below it is listed or asked of the system.
TEST(CollectFiles, LimitsSetTheLevelsListedAndTheSubfoldersEntered) {
  const auto notNamed = [](std::vector<std::wstring> names) {
    return [names](const std::wstring& name) {
      for (const std::wstring& refused : names)
        if (name == refused) return false;
      return true;
    };
  };
  const Paths all = {L"C:\\top\\.dot\\hidden.txt",
                     L"C:\\top\\a.txt",
                     L"C:\\top\\l1\\b.txt",
                     L"C:\\top\\l1\\l2\\c.txt",
                     L"C:\\top\\l1\\l2\\l3\\d.txt",
                     L"C:\\top\\l1\\l2\\l3\\l4\\e.txt",
                     L"C:\\top\\l1\\l2\\l3\\l4\\l5\\f.txt",
                     L"C:\\top\\z.txt"};
  const struct {
    const char* name;
    WalkLimits limits;
    Paths expected;
    Paths searched;  // the folders whose search was started, below C:\top
  } rows[] = {
      {"every level",
       {WalkLimits::kEveryLevel, {}},
       all,
       {L".dot", L"l1", L"l1\\l2", L"l1\\l2\\l3", L"l1\\l2\\l3\\empty", L"l1\\l2\\l3\\l4",
        L"l1\\l2\\l3\\l4\\l5"}},
      {"the top alone", {0, {}}, {L"C:\\top\\a.txt", L"C:\\top\\z.txt"}, {L".dot", L"l1"}},
      {"one level",
       {1, {}},
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\z.txt"},
       {L".dot", L"l1", L"l1\\l2"}},
      {"every level but l2",
       {WalkLimits::kEveryLevel, notNamed({L"l2"})},
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\z.txt"},
       {L".dot", L"l1"}},
      {"three levels but .dot and l4",
       {3, notNamed({L".dot", L"l4"})},
       {L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\l1\\l2\\c.txt", L"C:\\top\\l1\\l2\\l3\\d.txt",
        L"C:\\top\\z.txt"},
       {L"l1", L"l1\\l2", L"l1\\l2\\l3", L"l1\\l2\\l3\\empty"}},
      {"no subfolder",
       {WalkLimits::kEveryLevel, [](const std::wstring&) { return false; }},
       {L"C:\\top\\a.txt", L"C:\\top\\z.txt"},
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    AddTree(files.fs);

    const Paths listed = PathsOf(CollectFiles(files.fs, 0, L"C:\\top\\", nullptr, row.limits));
    EXPECT_EQ(listed, row.expected) << Describe(listed);
    Paths searched = {L"C:\\top\\*.*"};
    for (const std::wstring& folder : row.searched) searched.push_back(L"C:\\top\\" + folder + L"\\*.*");
    EXPECT_EQ(files.fs.searchPatterns, searched) << Describe(files.fs.searchPatterns);
    EXPECT_EQ(files.fs.OpenHandles(), 0);
  }
}

// The folder's name, as the directory lists it, is all the limits are asked about: never ".", ".." or
// a path.
TEST(CollectFiles, LimitsAreAskedOnceAboutEachSubfolderByItsNameAlone) {
  Files files;
  files.fs.AddFolder(L"C:\\top\\Build");  // a folder made by itself keeps the case of its name
  files.fs.AddFile(L"C:\\top\\Build\\out.o");
  files.fs.AddFile(L"C:\\top\\src\\deep\\x.c");
  Paths asked;
  WalkLimits limits;
  limits.levelsBelowTop = WalkLimits::kEveryLevel;
  limits.entersFolder = [&asked](const std::wstring& name) {
    asked.push_back(name);
    return true;
  };
  CollectFiles(files.fs, 0, L"C:\\top", nullptr, limits);
  EXPECT_EQ(asked, (Paths{L"Build", L"src", L"deep"}));
}

// The pace is asked after every call of the directory search; once it answers false the walk asks
// the system nothing more and closes every search it opened, from the deepest up.
TEST(CollectFiles, PaceThatEndsTheWalkStopsItAtOnceWithEverySearchClosed) {
  // Ends the walk once it has listed limit files, and counts whatever it is asked after that.
  struct StopAfter final : WalkPace {
    explicit StopAfter(std::size_t limit) : limit(limit) {}
    bool Continue(std::size_t filesListed) override {
      ++asked;
      if (stopped) ++askedAfterStopping;
      stopped = stopped || filesListed >= limit;
      return !stopped;
    }
    std::size_t limit;
    int asked = 0;
    int askedAfterStopping = 0;
    bool stopped = false;
  };
  const struct {
    std::size_t limit;
    Paths expected;
    bool ended;
  } rows[] = {
      {0, {}, true},
      {1, {L"C:\\top\\.dot\\hidden.txt"}, true},
      {3, {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt"}, true},
      {6,
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\l1\\l2\\c.txt",
        L"C:\\top\\l1\\l2\\l3\\d.txt", L"C:\\top\\z.txt"},
       true},
      {7,
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\l1\\l2\\c.txt",
        L"C:\\top\\l1\\l2\\l3\\d.txt", L"C:\\top\\z.txt"},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.limit);
    Files files;
    AddTree(files.fs);
    StopAfter pace(row.limit);

    const Paths listed = PathsOf(CollectFiles(files.fs, 0, L"C:\\top\\", &pace));
    EXPECT_EQ(listed, row.expected) << Describe(listed);
    EXPECT_EQ(pace.stopped, row.ended);
    EXPECT_EQ(pace.askedAfterStopping, 0);
    EXPECT_EQ(files.fs.OpenHandles(), 0);
    EXPECT_EQ(pace.asked, files.Calls(SeamCall::FindFirstFileExW) + files.Calls(SeamCall::FindNextFileW))
        << "once after every call of the directory search";
  }
}

// No file is opened to be measured: a file another program holds, with or without sharing, has the
// size the directory lists like any other.
TEST(CollectFiles, EachFileHasItsListedSizeAllOnesBeyond32Bits) {
  const std::uint64_t kGiB = std::uint64_t{1} << 30;
  const struct {
    const char* name;
    std::function<void(FakeFileSystem&)> setUp;
    std::uint32_t size;
  } rows[] = {
      {"empty", [](FakeFileSystem& fs) { fs.AddFile(L"C:\\d\\f"); }, 0},
      {"1 MiB", [](FakeFileSystem& fs) { fs.AddFileOfSize(L"C:\\d\\f", 1048576); }, 1048576},
      {"3 GiB", [kGiB](FakeFileSystem& fs) { fs.AddFileOfSize(L"C:\\d\\f", 3 * kGiB); }, 3221225472u},
      {"largest 32-bit size", [](FakeFileSystem& fs) { fs.AddFileOfSize(L"C:\\d\\f", 0xFFFFFFFFu); },
       0xFFFFFFFFu},
      {"exactly 4 GiB", [kGiB](FakeFileSystem& fs) { fs.AddFileOfSize(L"C:\\d\\f", 4 * kGiB); }, 0xFFFFFFFFu},
      {"4 GiB and 5 bytes", [kGiB](FakeFileSystem& fs) { fs.AddFileOfSize(L"C:\\d\\f", 4 * kGiB + 5); },
       0xFFFFFFFFu},
      {"held open for writing with sharing",
       [](FakeFileSystem& fs) { fs.AddFileOfSize(L"C:\\d\\f", 5000).heldForWriting = true; }, 5000},
      {"held open without sharing",
       [](FakeFileSystem& fs) { fs.AddFileOfSize(L"C:\\d\\f", 5000).heldWithoutSharing = true; }, 5000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    row.setUp(files.fs);

    const std::vector<ListedFile> listed = CollectFiles(files.fs, 0, L"C:\\d\\");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(Utf8(listed[0].path), "C:\\d\\f");
    EXPECT_EQ(listed[0].size, row.size);
  }
}

// Without the long form the directory search refuses a path of MAX_PATH (260) characters or more: a
// folder that deep goes to the system as "\\?\C:\..." (a share as "\\?\UNC\server\share\..."), with
// backslashes only and none doubled, while every listed path stays as the user knows it.
TEST(CollectFiles, FolderPastMaxPathIsSearchedInTheLongFormAndListedAsTheUserKnowsIt) {
  const std::wstring a(100, L'a');
  const std::wstring b(100, L'b');
  const std::wstring c(100, L'c');
  const struct {
    const char* name;
    std::wstring top;          // given to the walk
    std::wstring deep;         // a folder two levels below it, past MAX_PATH
    std::wstring deepPattern;  // what the system is asked for that folder
  } rows[] = {
      {"a drive", L"C:\\" + a + L"\\", L"C:\\" + a + L"\\" + b + L"\\" + c,
       L"\\\\?\\C:\\" + a + L"\\" + b + L"\\" + c + L"\\*.*"},
      {"forward slashes in the top", L"C:/" + a + L"/", L"C:/" + a + L"\\" + b + L"\\" + c,
       L"\\\\?\\C:\\" + a + L"\\" + b + L"\\" + c + L"\\*.*"},
      {"a share", L"\\\\srv\\share\\" + a + L"\\", L"\\\\srv\\share\\" + a + L"\\" + b + L"\\" + c,
       L"\\\\?\\UNC\\srv\\share\\" + a + L"\\" + b + L"\\" + c + L"\\*.*"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    files.fs.AddFile(row.top + L"top.txt");
    files.fs.AddFile(row.deep + L"\\deep.txt");
    files.fs.AddFile(row.deep + L"\\d\\deeper.txt");

    const Paths listed = PathsOf(CollectFiles(files.fs, 0, row.top));
    const std::wstring top = row.top.substr(0, row.top.size() - 1);
    const std::wstring middle = top + L"\\" + b;
    EXPECT_EQ(listed, (Paths{row.deep + L"\\d\\deeper.txt", row.deep + L"\\deep.txt", top + L"\\top.txt"}))
        << Describe(listed);
    EXPECT_EQ(files.fs.searchPatterns,
              (Paths{top + L"\\*.*", middle + L"\\*.*", row.deepPattern,
                     row.deepPattern.substr(0, row.deepPattern.size() - 4) + L"\\d\\*.*"}))
        << Describe(files.fs.searchPatterns);
  }
}

}  // namespace
}  // namespace wordpluck::testing
