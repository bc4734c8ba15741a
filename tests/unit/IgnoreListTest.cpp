// ReadIgnoreList: the first line of "ignoreext.txt" in the current directory, read as bytes in the ANSI
// code page, or the default list, which it writes into a new file when there is none.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "expected/DefaultIgnoreList.h"
#include "models/FakeCodePages.h"
#include "models/FakePlatform.h"
#include "models/HostLog.h"
#include "search/IgnoreList.h"

namespace wordpluck::testing {
namespace {

struct Files {
  Files() { fs.AddFolder(L"C:\\work"); }
  SeamRecorder seam;
  Faulted<FakeFileSystem> fs{seam};
  Faulted<FakeCodePages> codePages{seam};
  Tstrlibc strlib{codePages};
};

TEST(IgnoreList, DefaultListIsThe118CharactersOfTwentyPatterns) {
  EXPECT_EQ(std::wstring(DefaultIgnoreList), kDefaultIgnoreListWide);
  EXPECT_EQ(kDefaultIgnoreListWide.size(), 118u);
}

// The buffer gets the first line without the line break that ends it; the file is never changed.
TEST(IgnoreList, BufferGetsTheFirstLineOrTheDefaultList) {
  const std::string longLine(1500, 'x');
  const struct {
    const char* name;
    std::function<void(FakeFileSystem&)> setUp;
    std::wstring buffer;
    int result;
    std::optional<std::string> fileAfter;  // the file's bytes afterwards; none: no such file
  } rows[] = {
      {"missing: created with the default list and no line break", [](FakeFileSystem&) {},
       kDefaultIgnoreListWide, 0, kDefaultIgnoreList},
      {"LF ends the line", [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", "*.a;*.b\n"); }, L"*.a;*.b",
       0, "*.a;*.b\n"},
      {"CR LF and more lines",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", "*.log;*.tmp\r\n*.a\r\nmore\r\n"); },
       L"*.log;*.tmp", 0, "*.log;*.tmp\r\n*.a\r\nmore\r\n"},
      {"no line break", [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", "*.log;*.tmp"); },
       L"*.log;*.tmp", 0, "*.log;*.tmp"},
      {"not trimmed but for the line break",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", " *.log ;\t\r\n"); }, L" *.log ;\t", 0,
       " *.log ;\t\r\n"},
      {"empty: the default list, the file stays empty",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", ""); }, kDefaultIgnoreListWide, 0, ""},
      {"empty first line: no patterns",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", "\r\nsecond"); }, L"", 0, "\r\nsecond"},
      {"1023 characters and the line break: all of them",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", std::string(1023, 'x') + "\r\nnext"); },
       std::wstring(1023, L'x'), 0, std::string(1023, 'x') + "\r\nnext"},
      {"a first line over 1023 characters: its first 1023",
       [&longLine](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", longLine + "\r\n"); },
       std::wstring(1023, L'x'), 0, longLine + "\r\n"},
      {"name in other case", [](FakeFileSystem& fs) { fs.AddFile(L"IgnoreExt.TXT", "*.a"); }, L"*.a", 0,
       "*.a"},
      {"read-only: still read",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", "*.mine").readOnly = true; }, L"*.mine", 0,
       "*.mine"},
      {"held open for writing by another program: still read",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", "*.mine").heldForWriting = true; }, L"*.mine", 0,
       "*.mine"},
      {"cannot be opened: held without sharing",
       [](FakeFileSystem& fs) { fs.AddFile(L"ignoreext.txt", "*.mine").heldWithoutSharing = true; },
       kDefaultIgnoreListWide, -1, "*.mine"},
      {"cannot be opened: a folder of that name", [](FakeFileSystem& fs) { fs.AddFolder(L"ignoreext.txt"); },
       kDefaultIgnoreListWide, -1, ""},
      {"cannot be created: the current directory is not writable",
       [](FakeFileSystem& fs) { fs.Find(L"C:\\work")->readOnly = true; }, kDefaultIgnoreListWide, -1,
       std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    row.setUp(files.fs);
    wchar_t buffer[1025] = {};

    EXPECT_EQ(ReadIgnoreList(files.fs, files.strlib, buffer), row.result);
    EXPECT_EQ(std::wstring(buffer), row.buffer);
    FakeFileSystem::Node* file = files.fs.Find(L"C:\\work\\ignoreext.txt");
    ASSERT_EQ(file != nullptr, row.fileAfter.has_value());
    if (file != nullptr) {
      EXPECT_EQ(file->text, *row.fileAfter);
    }
  }
}

// The file's bytes are text in the system's ANSI code page, whatever the C runtime's locale: the
// same bytes read differently under another code page, and a double-byte character whose second byte
// is "\\" stays whole.
TEST(IgnoreList, BytesAreReadInTheAnsiCodePage) {
  const struct {
    const char* name;
    std::uint32_t codePage;
    std::string bytes;
    std::wstring buffer;
  } rows[] = {
      {"Western", 1252, "*.caf\xe9;*.\x80\r\n", L"*.caf\u00e9;*.\u20ac"},
      {"Japanese", 932, "*.\x93\xfa\x96\x7b;*.txt\r\n", L"*.\u65e5\u672c;*.txt"},
      {"Japanese bytes read as Western", 1252, "*.\x93\xfa\x96\x7b\n", L"*.\u201c\u00fa\u2013{"},
      {"Japanese, a second byte that is a backslash", 932, "*.\x83\x5c;*.\x95\x5c\n", L"*.\u30bd;*.\u8868"},
      {"UTF-8", 65001, "*.\xe6\x97\xa5\xe6\x9c\xac;*.caf\xc3\xa9\r\n", L"*.\u65e5\u672c;*.caf\u00e9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    files.codePages.ansiCodePage = row.codePage;
    files.fs.AddFile(L"ignoreext.txt", row.bytes);
    wchar_t buffer[1025] = {};

    EXPECT_EQ(ReadIgnoreList(files.fs, files.strlib, buffer), 0);
    EXPECT_EQ(std::wstring(buffer), row.buffer);
    EXPECT_EQ(files.fs.Find(L"ignoreext.txt")->text, row.bytes) << "the file is only read";
  }
}

// A character cut off at the end of the bytes read is past the 1023 kept, in every code page.
TEST(IgnoreList, LongLineInMultibyteTextKeepsItsFirst1023Characters) {
  const struct {
    const char* name;
    std::uint32_t codePage;
    std::string character;
    wchar_t wide;
  } rows[] = {{"Japanese", 932, "\x93\xfa", L'\u65e5'}, {"UTF-8", 65001, "\xe6\x97\xa5", L'\u65e5'}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    files.codePages.ansiCodePage = row.codePage;
    std::string line;
    for (int i = 0; i < 2000; ++i) line += row.character;
    files.fs.AddFile(L"ignoreext.txt", line + "\n");
    wchar_t buffer[1025] = {};

    EXPECT_EQ(ReadIgnoreList(files.fs, files.strlib, buffer), 0);
    EXPECT_EQ(std::wstring(buffer), std::wstring(1023, row.wide));
  }
}

// The file is made only where no file of its name exists. A list that the existence test missed is left
// byte for byte as it was, and the search goes on with the default list, as for any list that cannot
// be read.
TEST(IgnoreList, ListTheExistenceTestMissedIsNeverOverwritten) {
  const struct {
    const char* name;
    std::function<void(Files&)> setUp;
    std::string fileAfter;
  } rows[] = {
      {"the existence test fails while the list is there",
       [](Files& f) {
         f.fs.AddFile(L"ignoreext.txt", "*.mine\r\n*.more");
         f.seam.Fail(SeamCall::FileExists);
       },
       "*.mine\r\n*.more"},
      {"another program makes the list between the test and the creation",
       [](Files& f) { f.fs.afterExistenceTest = [&f] { f.fs.AddFile(L"ignoreext.txt", "*.theirs"); }; },
       "*.theirs"},
      {"the existence test fails on an empty list",
       [](Files& f) {
         f.fs.AddFile(L"ignoreext.txt", "");
         f.seam.Fail(SeamCall::FileExists);
       },
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    row.setUp(files);
    wchar_t buffer[1025] = {};

    EXPECT_EQ(ReadIgnoreList(files.fs, files.strlib, buffer), -1);
    EXPECT_EQ(std::wstring(buffer), kDefaultIgnoreListWide);
    ASSERT_NE(files.fs.Find(L"C:\\work\\ignoreext.txt"), nullptr);
    EXPECT_EQ(files.fs.Find(L"C:\\work\\ignoreext.txt")->text, row.fileAfter);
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
    std::optional<std::string> fileAfter;
  } rows[] = {
      {"the write fails", {SeamCall::WriteText}, std::nullopt},
      {"the write goes through and the close fails", {SeamCall::CloseStream}, std::nullopt},
      {"the write fails and so does the removal", {SeamCall::WriteText, SeamCall::RemoveFile}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Files files;
    for (SeamCall call : row.failing) files.seam.Fail(call);
    wchar_t buffer[1025] = {};

    EXPECT_EQ(ReadIgnoreList(files.fs, files.strlib, buffer), -1);
    EXPECT_EQ(std::wstring(buffer), kDefaultIgnoreListWide);
    const FakeFileSystem::Node* file = files.fs.Find(L"C:\\work\\ignoreext.txt");
    ASSERT_EQ(file != nullptr, row.fileAfter.has_value());
    if (file != nullptr) {
      EXPECT_EQ(file->text, *row.fileAfter);
    }
    EXPECT_EQ(files.fs.OpenHandles(), 0);
  }
}

TEST(IgnoreList, ReadsAndCreatesInTheCurrentDirectoryOfTheMoment) {
  Files files;
  files.fs.AddFile(L"C:\\work\\ignoreext.txt", "*.work");
  files.fs.AddFolder(L"C:\\other");
  wchar_t buffer[1025] = {};

  files.fs.currentDirectory = L"C:\\other";
  EXPECT_EQ(ReadIgnoreList(files.fs, files.strlib, buffer), 0);
  EXPECT_EQ(std::wstring(buffer), kDefaultIgnoreListWide);
  ASSERT_NE(files.fs.Find(L"C:\\other\\ignoreext.txt"), nullptr);

  files.fs.currentDirectory = L"C:\\work";
  wchar_t again[1025] = {};
  EXPECT_EQ(ReadIgnoreList(files.fs, files.strlib, again), 0);
  EXPECT_EQ(std::wstring(again), L"*.work");
}

}  // namespace
}  // namespace wordpluck::testing
