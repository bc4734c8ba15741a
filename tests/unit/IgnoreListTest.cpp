// ReadIgnoreList: the first line of "ignoreext.txt" in the current directory, or the default list,
// which it writes into a new file when there is none.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/DefaultIgnoreList.h"
#include "common/HostLog.h"
#include "fake/FakePlatform.h"
#include "search/IgnoreList.h"

namespace wordpluck::testing {
namespace {

const std::vector<std::string> kOpenError = {"file open error!!\n"};

struct Files {
  Files() { fs.AddFolder(L"C:\\work"); }
  SeamRecorder seam;
  FakeFileSystem fs{seam};
};

TEST(IgnoreList, DefaultListIsThe118CharactersOfTwentyPatterns) {
  EXPECT_EQ(std::wstring(DefaultIgnoreList), kDefaultIgnoreListWide);
  EXPECT_EQ(kDefaultIgnoreListWide.size(), 118u);
}

TEST(IgnoreList, BufferGetsTheFirstLineOrTheDefaultList) {
  const std::wstring longLine(1500, L'x');
  const struct {
    const char* name;
    std::function<void(FakeFileSystem&)> setUp;
    std::wstring buffer;
    int result;
    std::vector<std::string> printed;
    std::optional<std::wstring> fileAfter;  // the file's text afterwards; none: no such file
  } rows[] = {
      {"missing: created with the default list and no line break",
       [](FakeFileSystem&) {},
       kDefaultIgnoreListWide,
       0,
       {},
       kDefaultIgnoreListWide},
      {"CR LF and more lines",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", L"*.log;*.tmp\r\n*.a\r\nmore\r\n"); },
       L"*.log;*.tmp\n",
       0,
       {},
       L"*.log;*.tmp\r\n*.a\r\nmore\r\n"},
      {"no line break",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", L"*.log;*.tmp"); },
       L"*.log;*.tmp",
       0,
       {},
       L"*.log;*.tmp"},
      {"not trimmed",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", L" *.log ;\t\n"); },
       L" *.log ;\t\n",
       0,
       {},
       L" *.log ;\t\n"},
      {"empty: the default list, the file stays empty",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", L""); },
       kDefaultIgnoreListWide,
       0,
       {},
       L""},
      {"empty first line",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", L"\nsecond"); },
       L"\n",
       0,
       {},
       L"\nsecond"},
      {"1022 characters and the line feed fit",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", std::wstring(1022, L'x') + L"\nnext"); },
       std::wstring(1022, L'x') + L"\n",
       0,
       {},
       std::wstring(1022, L'x') + L"\nnext"},
      {"a first line over 1023 characters: its first 1023",
       [&longLine](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", longLine + L"\r\n"); },
       std::wstring(1023, L'x'),
       0,
       {},
       longLine + L"\r\n"},
      {"name in other case",
       [](FakeFileSystem& fs) { fs.AddFile(L"IgnoreExt.TXT", L"*.a"); },
       L"*.a",
       0,
       {},
       L"*.a"},
      {"read-only: still read",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", L"*.mine").readOnly = true; },
       L"*.mine",
       0,
       {},
       L"*.mine"},
      {"held open for writing by another program: still read",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", L"*.mine").heldForWriting = true; },
       L"*.mine",
       0,
       {},
       L"*.mine"},
      {"cannot be opened: held without sharing",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", L"*.mine").heldWithoutSharing = true; },
       kDefaultIgnoreListWide, -1, kOpenError, L"*.mine"},
      {"cannot be opened: a folder of that name", [](FakeFileSystem& fs) { fs.AddFolder(L"ignoreext.txt"); },
       kDefaultIgnoreListWide, -1, kOpenError, L""},
      {"cannot be created: the current directory is not writable",
       [](FakeFileSystem& fs) { fs.Find(L"C:\\work")->readOnly = true; }, kDefaultIgnoreListWide, -1,
       kOpenError, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    row.setUp(files.fs);
    wchar_t buffer[1025] = {};

    EXPECT_EQ(ReadIgnoreList(files.fs, buffer), row.result);
    EXPECT_EQ(std::wstring(buffer), row.buffer);
    EXPECT_EQ(files.fs.standardOutput, row.printed);
    FakeFileSystem::Node* file = files.fs.Find(L"C:\\work\\ignoreext.txt");
    ASSERT_EQ(file != nullptr, row.fileAfter.has_value());
    if (file != nullptr) {
      EXPECT_EQ(Utf8(file->text), Utf8(*row.fileAfter));
    }
  }
}

// The file is made only where no file of its name exists. A list that the existence test missed is left
// byte for byte as it was, and the search goes on with the default list, as for any list that cannot
// be read.
TEST(IgnoreList, ListTheExistenceTestMissedIsNeverOverwritten) {
  const struct {
    const char* name;
    std::function<void(Files&)> setUp;
    std::wstring fileAfter;
  } rows[] = {
      {"the existence test fails while the list is there",
       [](Files& f) {
         f.fs.AddFile(L"ignoreext.txt", L"*.mine\r\n*.more");
         f.seam.Fail(SeamCall::FileExists);
       },
       L"*.mine\r\n*.more"},
      {"another program makes the list between the test and the creation",
       [](Files& f) { f.fs.afterExistenceTest = [&f] { f.fs.AddFile(L"ignoreext.txt", L"*.theirs"); }; },
       L"*.theirs"},
      {"the existence test fails on an empty list",
       [](Files& f) {
         f.fs.AddFile(L"ignoreext.txt", L"");
         f.seam.Fail(SeamCall::FileExists);
       },
       L""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    row.setUp(files);
    wchar_t buffer[1025] = {};

    EXPECT_EQ(ReadIgnoreList(files.fs, buffer), -1);
    EXPECT_EQ(std::wstring(buffer), kDefaultIgnoreListWide);
    EXPECT_EQ(files.fs.standardOutput, kOpenError);
    ASSERT_NE(files.fs.Find(L"C:\\work\\ignoreext.txt"), nullptr);
    EXPECT_EQ(Utf8(files.fs.Find(L"C:\\work\\ignoreext.txt")->text), Utf8(row.fileAfter));
    EXPECT_EQ(files.seam.Count(SeamCall::RemoveFile), 0) << "only a file made now is ever removed";
  }
}

// A new list is made when its text is written and the stream closed; the stream holds the text back
// until the close, so a full disk may show there alone. A list not made whole would stand, empty or
// cut, for the user's own at every later search: it is removed again, and this search goes on with
// the default list as for any list that cannot be had.
TEST(IgnoreList, NewListNotWrittenWholeIsRemovedAndTheReadFails) {
  const struct {
    const char* name;
    std::vector<SeamCall> failing;
    std::optional<std::wstring> fileAfter;
  } rows[] = {
      {"the write fails", {SeamCall::WriteText}, std::nullopt},
      {"the write goes through and the close fails", {SeamCall::CloseStream}, std::nullopt},
      {"the write fails and so does the removal", {SeamCall::WriteText, SeamCall::RemoveFile}, L""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    for (SeamCall call : row.failing) files.seam.Fail(call);
    wchar_t buffer[1025] = {};

    EXPECT_EQ(ReadIgnoreList(files.fs, buffer), -1);
    EXPECT_EQ(std::wstring(buffer), kDefaultIgnoreListWide);
    EXPECT_EQ(files.fs.standardOutput, kOpenError);
    const FakeFileSystem::Node* file = files.fs.Find(L"C:\\work\\ignoreext.txt");
    ASSERT_EQ(file != nullptr, row.fileAfter.has_value());
    if (file != nullptr) {
      EXPECT_EQ(Utf8(file->text), Utf8(*row.fileAfter));
    }
    EXPECT_EQ(files.fs.OpenHandles(), 0);
  }
}

TEST(IgnoreList, ReadsAndCreatesInTheCurrentDirectoryOfTheMoment) {
  Files files;
  files.fs.AddFile(L"C:\\work\\ignoreext.txt", L"*.work");
  files.fs.AddFolder(L"C:\\other");
  wchar_t buffer[1025] = {};

  files.fs.currentDirectory = L"C:\\other";
  EXPECT_EQ(ReadIgnoreList(files.fs, buffer), 0);
  EXPECT_EQ(std::wstring(buffer), kDefaultIgnoreListWide);
  ASSERT_NE(files.fs.Find(L"C:\\other\\ignoreext.txt"), nullptr);

  files.fs.currentDirectory = L"C:\\work";
  wchar_t again[1025] = {};
  EXPECT_EQ(ReadIgnoreList(files.fs, again), 0);
  EXPECT_EQ(std::wstring(again), L"*.work");
}

}  // namespace
}  // namespace wordpluck::testing
