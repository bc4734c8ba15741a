// The folder walk: every file of a folder tree down to three levels below its top (or as the limits
// say), in the order of a one-thread depth-first walk whatever order its threads list the folders in,
// each with its size as the directory lists it (all ones when it needs more than 32 bits).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "models/FakePlatform.h"
#include "models/HostLog.h"
#include "search/FileScan.h"

namespace wordpluck::testing {
namespace {

using Paths = std::vector<std::wstring>;

struct Files {
  SeamRecorder seam;
  Faulted<FakeFileSystem> fs{seam};
  Faulted<FakeThreads> threads{seam};  // last: its threads are joined before the file system goes

  int Calls(SeamCall call) const { return seam.Count(call); }
  // The walk on the caller's thread alone: the system refuses every thread.
  void WithoutThreads() { seam.Fail(SeamCall::StartLibraryThread, 0, kPersistent); }
  Paths Walk(const std::wstring& top, const WalkLimits& limits = WalkLimits{}) {
    Paths paths;
    for (const ListedFile& file : CollectFiles(fs, threads, top, limits)) paths.push_back(file.path);
    threads.JoinThreads();
    return paths;
  }
};

Paths Sorted(Paths paths) {
  std::sort(paths.begin(), paths.end());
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

const Paths kTopTree = {L"C:\\top\\.dot\\hidden.txt",  L"C:\\top\\a.txt",
                        L"C:\\top\\l1\\b.txt",         L"C:\\top\\l1\\l2\\c.txt",
                        L"C:\\top\\l1\\l2\\l3\\d.txt", L"C:\\top\\z.txt"};

TEST(CollectFiles, ListsTheTopFolderAndThreeLevelsBelowDepthFirst) {
  const struct {
    const char* name;
    std::wstring top;
    Paths expected;
  } rows[] = {
      {"top with a trailing backslash", L"C:\\top\\", kTopTree},
      {"top without one", L"C:\\top", kTopTree},
      {"top one level down",
       L"C:\\top\\l1\\",
       {L"C:\\top\\l1\\b.txt", L"C:\\top\\l1\\l2\\c.txt", L"C:\\top\\l1\\l2\\l3\\d.txt",
        L"C:\\top\\l1\\l2\\l3\\l4\\e.txt"}},
      {"top of only subfolders", L"C:\\only\\", {L"C:\\only\\x\\1.txt", L"C:\\only\\y\\z\\w\\2.txt"}},
      {"missing top", L"C:\\none\\", {}},
      {"empty top", L"C:\\top\\l1\\l2\\l3\\empty", {}},
  };
  for (const bool threads : {true, false}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (threads ? "" : ", no thread"));
      Files files;
      AddTree(files.fs);
      if (!threads) files.WithoutThreads();

      const Paths listed = files.Walk(row.top);
      EXPECT_EQ(listed, row.expected) << Describe(listed);
      EXPECT_EQ(files.fs.OpenHandles(), 0);
    }
  }
}

// The limits: how many levels below the top are listed, and which subfolders are entered by name.
TEST(CollectFiles, LimitsSayHowDeepTheWalkGoesAndWhichFoldersItEnters) {
  const struct {
    const char* name;
    WalkLimits limits;
    Paths expected;
  } rows[] = {
      {"the top alone", {0, {}}, {L"C:\\top\\a.txt", L"C:\\top\\z.txt"}},
      {"one level",
       {1, {}},
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\z.txt"}},
      {"every level",
       {WalkLimits::kEveryLevel, {}},
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\l1\\l2\\c.txt",
        L"C:\\top\\l1\\l2\\l3\\d.txt", L"C:\\top\\l1\\l2\\l3\\l4\\e.txt",
        L"C:\\top\\l1\\l2\\l3\\l4\\l5\\f.txt", L"C:\\top\\z.txt"}},
      {"no folder named l2, by its name alone",
       {WalkLimits::kEveryLevel, [](const std::wstring& name) { return name != L"l2"; }},
       {L"C:\\top\\.dot\\hidden.txt", L"C:\\top\\a.txt", L"C:\\top\\l1\\b.txt", L"C:\\top\\z.txt"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    AddTree(files.fs);
    const Paths listed = files.Walk(L"C:\\top\\", row.limits);
    EXPECT_EQ(listed, row.expected) << Describe(listed);
  }
}

// The folder's name, as the directory lists it, is all the limits are asked about: never ".", ".." or
// a path. The listing threads ask, so the names are gathered under a lock and compared in any order.
TEST(CollectFiles, LimitsAreAskedOnceAboutEachSubfolderByItsNameAlone) {
  Files files;
  files.fs.AddFolder(L"C:\\top\\Build");  // a folder made by itself keeps the case of its name
  files.fs.AddFile(L"C:\\top\\Build\\out.o");
  files.fs.AddFile(L"C:\\top\\src\\deep\\x.c");
  std::mutex askedLock;
  Paths asked;
  WalkLimits limits;
  limits.levelsBelowTop = WalkLimits::kEveryLevel;
  limits.entersFolder = [&](const std::wstring& name) {
    const std::lock_guard<std::mutex> held(askedLock);
    asked.push_back(name);
    return true;
  };
  files.Walk(L"C:\\top", limits);
  EXPECT_EQ(Sorted(asked), (Paths{L"Build", L"deep", L"src"}));
}

TEST(CollectFiles, TwoWalksInARowGiveTheSameList) {
  Files files;
  AddTree(files.fs);
  const Paths first = files.Walk(L"C:\\top\\");
  files.Walk(L"C:\\top\\l1\\l2\\");
  const Paths second = files.Walk(L"C:\\top\\");
  EXPECT_EQ(second, first) << Describe(second);
  EXPECT_EQ(first, kTopTree);
}

TEST(CollectFiles, FolderWhoseSearchCannotStartAddsNothingAndTheWalkGoesOn) {
  Files files;
  files.fs.AddFile(L"C:\\top\\a\\1.txt");
  files.fs.AddFile(L"C:\\top\\b\\2.txt");
  files.fs.AddFile(L"C:\\top\\c.txt");
  files.WithoutThreads();  // so that the second search is surely C:\top\a's
  files.seam.Fail(SeamCall::FindFirstFileExW, 1);

  const Paths listed = files.Walk(L"C:\\top");
  EXPECT_EQ(listed, (Paths{L"C:\\top\\b\\2.txt", L"C:\\top\\c.txt"})) << Describe(listed);
  EXPECT_EQ(files.Calls(SeamCall::FindFirstFileExW), 3);
  EXPECT_EQ(files.Calls(SeamCall::FindClose), 2);
}

TEST(CollectFiles, FolderFourLevelsDownIsNeverSearched) {
  Files files;
  AddTree(files.fs);
  files.Walk(L"C:\\top\\");
  // C:\top, .dot, l1, l2 and l3; never l3's empty and l4, which lie four levels down.
  EXPECT_EQ(Sorted(files.fs.searchPatterns),
            Sorted({L"C:\\top\\*.*", L"C:\\top\\.dot\\*.*", L"C:\\top\\l1\\*.*", L"C:\\top\\l1\\l2\\*.*",
                    L"C:\\top\\l1\\l2\\l3\\*.*"}));
  EXPECT_EQ(files.Calls(SeamCall::FindClose), 5);
  EXPECT_EQ(files.fs.OpenHandles(), 0);
}

// A tree of 4 x 4 x 4 folders of three files each, under a top of its own files, whose folders are
// each listed after a delay of their own, so that the listing threads finish them in another order
// than they start them: the files still come in the one-thread order, with or without threads.
TEST(FolderWalk, ParallelWalkGivesTheOneThreadOrderWhateverOrderFoldersComplete) {
  const auto addTree = [](FakeFileSystem& fs) {
    fs.AddFile(L"C:\\t\\top.txt");
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
          for (int f = 0; f < 3; ++f)
            fs.AddFile(L"C:\\t\\" + std::to_wstring(i) + L"\\" + std::to_wstring(j) + L"\\" +
                       std::to_wstring(k) + L"\\f" + std::to_wstring(f) + L".txt");
  };
  Files oneThread;
  addTree(oneThread.fs);
  oneThread.WithoutThreads();
  const Paths expected = oneThread.Walk(L"C:\\t\\");
  ASSERT_EQ(expected.size(), 1u + 64 * 3);
  EXPECT_EQ(oneThread.threads.threadsStarted(), 0);

  Files files;
  addTree(files.fs);
  std::mutex mutex;
  Paths started;
  Paths completed;
  int listing = 0;
  int mostAtOnce = 0;
  files.fs.beforeSearch = [&](const std::wstring& pattern) {
    {
      const std::lock_guard<std::mutex> hold(mutex);
      started.push_back(pattern);
      mostAtOnce = std::max(mostAtOnce, ++listing);
    }
    const std::size_t delay = std::hash<std::wstring>{}(pattern) % 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const std::lock_guard<std::mutex> hold(mutex);
    completed.push_back(pattern);
    --listing;
  };
  const Paths listed = files.Walk(L"C:\\t\\");
  EXPECT_EQ(listed, expected) << Describe(listed);
  EXPECT_NE(completed, started) << "the folders completed in the order they started: nothing was shown";
  EXPECT_EQ(Sorted(completed), Sorted(oneThread.fs.searchPatterns));
  EXPECT_GT(mostAtOnce, 1) << "no two folders were listed at once";
  EXPECT_LE(files.threads.threadsStarted(), 8);
  EXPECT_EQ(files.fs.OpenHandles(), 0);
}

// A walk called off while its folders are listed: every file handed on so far came in the walk's
// order, HandOn stops, and once its threads are done every search, thread and object is closed.
TEST(FolderWalk, WalkCalledOffStopsAndItsThreadsCloseEverything) {
  Files files;
  AddTree(files.fs);
  Paths handed;
  {
    FolderWalk walk(files.fs, files.threads, L"C:\\top\\");
    files.fs.beforeSearch = [&walk](const std::wstring& pattern) {
      if (pattern.find(L"l2") != std::wstring::npos) walk.CallOff();
    };
    FolderWalk::Handed end = FolderWalk::Handed::WaitForMore;
    while ((end = walk.HandOn([&handed](const ListedFile& file) {
             handed.push_back(file.path);
             return true;
           })) == FolderWalk::Handed::WaitForMore)
      files.threads.WaitForObject(walk.ready());
    EXPECT_EQ(end, FolderWalk::Handed::Stopped);
    EXPECT_EQ(walk.HandOn([](const ListedFile&) { return true; }), FolderWalk::Handed::Stopped);
  }
  files.threads.JoinThreads();
  EXPECT_TRUE(std::equal(handed.begin(), handed.end(), kTopTree.begin())) << Describe(handed);
  EXPECT_LT(handed.size(), kTopTree.size());
  EXPECT_EQ(files.fs.OpenHandles(), 0);
  EXPECT_EQ(files.threads.LiveObjects(), 0);
  EXPECT_FALSE(files.threads.cancelled.empty()) << "the directory calls under way were not cancelled";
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

    const std::vector<ListedFile> listed = CollectFiles(files.fs, files.threads, L"C:\\d\\");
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

    const Paths listed = files.Walk(row.top);
    const std::wstring top = row.top.substr(0, row.top.size() - 1);
    const std::wstring middle = top + L"\\" + b;
    EXPECT_EQ(listed, (Paths{row.deep + L"\\d\\deeper.txt", row.deep + L"\\deep.txt", top + L"\\top.txt"}))
        << Describe(listed);
    EXPECT_EQ(Sorted(files.fs.searchPatterns),
              Sorted({top + L"\\*.*", middle + L"\\*.*", row.deepPattern,
                      row.deepPattern.substr(0, row.deepPattern.size() - 4) + L"\\d\\*.*"}))
        << Describe(files.fs.searchPatterns);
  }
}

}  // namespace
}  // namespace wordpluck::testing
