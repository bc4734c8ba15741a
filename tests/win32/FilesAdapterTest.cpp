// The file services of the find in files over the Win32 adapter, on real folders under the system's
// temporary folder: the listed sizes of large sparse files and of files other handles hold open, the
// ignore file read as bytes in the ANSI code page, a real walk, and the path splitter held against the
// C runtime's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "expected/DefaultIgnoreList.h"
#include "models/HostLog.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Threads.h"
#include "search/FileScan.h"
#include "search/IgnoreList.h"
#include "support/PathSplit.h"
#include "winshared/TempFolder.h"

namespace wordpluck::testing {
namespace {

constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// Sends the C runtime's standard output to a file of the folder while it lives; Text() ends that.
class CapturedStandardOutput {
 public:
  explicit CapturedStandardOutput(const TempFolder& folder) : path_(folder / L"stdout.txt") {
    std::fflush(stdout);
    saved_ = _dup(1);
    const int file = _wopen(path_.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
    EXPECT_GE(file, 0);
    _dup2(file, 1);
    _close(file);
  }
  ~CapturedStandardOutput() { Text(); }

  std::string Text() {
    if (saved_ >= 0) {
      std::fflush(stdout);
      _dup2(saved_, 1);
      _close(saved_);
      saved_ = -1;
      FILE* file = _wfopen(path_.c_str(), L"rb");
      if (file != nullptr) {
        char chunk[256];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text_.append(chunk, n);
        std::fclose(file);
      }
    }
    return text_;
  }

 private:
  std::wstring path_;
  int saved_ = -1;
  std::string text_;
};

// Another program's handle on a file, closed when it goes.
class Holder {
 public:
  Holder(const std::wstring& path, DWORD access, DWORD share)
      : handle_(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "CreateFileW: " << GetLastError();
  }
  ~Holder() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_;
};

// The runtime's splitter does not end the process for a part that does not fit while this is set.
class QuietInvalidParameters {
 public:
  QuietInvalidParameters() : saved_(_set_invalid_parameter_handler(&Ignore)) {}
  ~QuietInvalidParameters() { _set_invalid_parameter_handler(saved_); }

 private:
  static void Ignore(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t) {}
  _invalid_parameter_handler saved_;
};

std::vector<std::wstring> PathsOf(const std::vector<ListedFile>& listed) {
  std::vector<std::wstring> paths;
  for (const ListedFile& file : listed) paths.push_back(file.path);
  return paths;
}

std::string Parts(const wchar_t* drive, const wchar_t* directory, const wchar_t* name,
                  const wchar_t* extension) {
  return Utf8(drive) + "|" + Utf8(directory) + "|" + Utf8(name) + "|" + Utf8(extension);
}

// The runtime's split, with room for a part of any path Windows has: its parts, or "error <n>".
std::string RuntimeSplit(const std::wstring& path) {
  constexpr std::size_t kRoom = 32768;
  wchar_t drive[3];
  const auto directory = std::make_unique<wchar_t[]>(kRoom);
  const auto name = std::make_unique<wchar_t[]>(kRoom);
  const auto extension = std::make_unique<wchar_t[]>(kRoom);
  QuietInvalidParameters quiet;
  const errno_t error = _wsplitpath_s(path.c_str(), drive, 3, directory.get(), kRoom, name.get(), kRoom,
                                      extension.get(), kRoom);
  if (error != 0) return "error " + std::to_string(error);
  return Parts(drive, directory.get(), name.get(), extension.get());
}

std::string OurSplit(const std::wstring& path) {
  const PathParts parts = SplitPath(path.c_str());
  return Parts(parts.drive.c_str(), parts.directory.c_str(), parts.name.c_str(), parts.extension.c_str());
}

// The walk's threads end on their own after it, and reach the thread service to the last: it outlives
// every test, as the DLL's outlives the threads it starts.
win32::Win32Threads threads;

// The only file of folder as the walk lists it.
ListedFile OnlyFile(FileService& files, const std::wstring& folder) {
  const std::vector<ListedFile> listed = CollectFiles(files, threads, folder);
  EXPECT_EQ(listed.size(), 1u);
  return listed.empty() ? ListedFile{L"(none)", 0} : listed[0];
}

TEST(FilesAdapter, SizeOfASparseFileIsItsLowBitsOrAllOnesBeyond32Bits) {
  TempFolder folder;
  const struct {
    const char* name;
    std::uint64_t size;
    std::uint32_t listed;
  } rows[] = {
      {"empty", 0, 0},
      {"1 MiB and a byte", kMiB + 1, 1048577u},
      {"3 GiB", 3 * kGiB, 3221225472u},
      {"exactly 4 GiB", 4 * kGiB, 0xFFFFFFFFu},
      {"4 GiB and 5 bytes", 4 * kGiB + 5, 0xFFFFFFFFu},
  };
  win32::Win32Files files;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    folder.MakeSparseFile(L"large.bin", row.size);

    // What the adapter hands on: the two halves of the size the directory lists.
    DirectoryEntry entry;
    const FindHandle search = files.FindFirstFileExW(folder / L"large.bin", entry);
    ASSERT_NE(search, FindHandle::Invalid);
    EXPECT_EQ(Utf8(entry.name), "large.bin");
    EXPECT_EQ(entry.sizeLow, static_cast<std::uint32_t>(row.size));
    EXPECT_EQ(entry.sizeHigh, static_cast<std::uint32_t>(row.size >> 32));
    files.FindClose(search);

    EXPECT_EQ(OnlyFile(files, folder.path()).size, row.listed);
  }
}

// No file is opened to be measured: one that another handle holds, with or without sharing, even while
// it is written, has its size like any other, and nothing is printed.
TEST(FilesAdapter, FileAnotherHandleHoldsHasItsListedSize) {
  const struct {
    const char* name;
    DWORD access;
    DWORD share;
  } rows[] = {
      {"reading, sharing nothing", GENERIC_READ, 0},
      {"writing, sharing nothing", GENERIC_WRITE, 0},
      {"writing, sharing read and write", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"writing and deleting, sharing all", GENERIC_WRITE | DELETE,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    folder.MakeFolder(L"logs");  // the standard output's file stays out of the walk
    folder.MakeFile(L"logs\\held.log", "start\n");
    const std::wstring path = folder / L"logs\\held.log";
    Holder holder(path, row.access, row.share);
    if ((row.access & GENERIC_WRITE) != 0) {
      DWORD written = 0;
      SetFilePointer(holder.handle(), 0, nullptr, FILE_END);
      ASSERT_TRUE(WriteFile(holder.handle(), std::string(3000, 'y').data(), 3000, &written, nullptr));
    }
    if (row.share == 0) {
      HANDLE direct =
          CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      EXPECT_EQ(direct, INVALID_HANDLE_VALUE) << "the file cannot be opened while it is held";
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }

    win32::Win32Files files;
    CapturedStandardOutput out(folder);
    const std::uint32_t size = OnlyFile(files, folder / L"logs").size;
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(size, (row.access & GENERIC_WRITE) != 0 ? 3006u : 6u);
  }
}

TEST(FilesAdapter, IgnoreFileIsReadAsBytesAndOnlyFailsWhenItCannotBeOpened) {
  const struct {
    const char* name;
    std::function<void(TempFolder&)> setUp;
    DWORD holdAccess;  // 0: nobody holds it
    DWORD holdShare;
    std::wstring buffer;
    int result;
    std::string bytesAfter;
  } rows[] = {
      {"missing: created with the default list and no line break", [](TempFolder&) {}, 0, 0,
       kDefaultIgnoreListWide, 0, Utf8(kDefaultIgnoreListWide)},
      {"CR LF and more lines: the first without its line break",
       [](TempFolder& f) { f.MakeFile(L"ignoreext.txt", "*.log;*.tmp\r\n*.a\r\n"); }, 0, 0, L"*.log;*.tmp", 0,
       "*.log;*.tmp\r\n*.a\r\n"},
      {"LF", [](TempFolder& f) { f.MakeFile(L"ignoreext.txt", "*.a;*.b\n"); }, 0, 0, L"*.a;*.b", 0,
       "*.a;*.b\n"},
      {"no line break", [](TempFolder& f) { f.MakeFile(L"ignoreext.txt", "*.log"); }, 0, 0, L"*.log", 0,
       "*.log"},
      {"empty", [](TempFolder& f) { f.MakeFile(L"ignoreext.txt"); }, 0, 0, kDefaultIgnoreListWide, 0, ""},
      {"read-only",
       [](TempFolder& f) {
         f.MakeFile(L"ignoreext.txt", "*.mine\r\n");
         SetFileAttributesW((f / L"ignoreext.txt").c_str(), FILE_ATTRIBUTE_READONLY);
       },
       0, 0, L"*.mine", 0, "*.mine\r\n"},
      // A handle that does not share writing lets only a reader in: the proof that it is opened for reading.
      {"held open by another handle sharing reading only",
       [](TempFolder& f) { f.MakeFile(L"ignoreext.txt", "*.mine"); }, GENERIC_READ, FILE_SHARE_READ,
       L"*.mine", 0, "*.mine"},
      {"held open without sharing", [](TempFolder& f) { f.MakeFile(L"ignoreext.txt", "*.mine"); },
       GENERIC_READ, 0, kDefaultIgnoreListWide, -1, "*.mine"},
      {"a folder of that name", [](TempFolder& f) { f.MakeFolder(L"ignoreext.txt"); }, 0, 0,
       kDefaultIgnoreListWide, -1, "(cannot open)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    row.setUp(folder);
    std::wstring buffer(1025, L'\0');
    int result = 0;
    std::string printed;
    {
      CurrentDirectoryIn inFolder(folder.path());
      std::unique_ptr<Holder> holder;
      if (row.holdAccess != 0)
        holder = std::make_unique<Holder>(folder / L"ignoreext.txt", row.holdAccess, row.holdShare);
      win32::Win32Platform platform;
      const Tstrlibc strlib(platform);
      CapturedStandardOutput out(folder);
      result = ReadIgnoreList(platform, strlib, &buffer[0]);
      printed = out.Text();
    }
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(Utf8(buffer.c_str()), Utf8(row.buffer));
    EXPECT_EQ(printed, "") << "nothing goes to standard output: a failure is the caller's to trace";
    EXPECT_EQ(folder.Bytes(L"ignoreext.txt"), row.bytesAfter);
  }
}

// A stream on a new file only: whatever already stands under the name is left as it was, and a file
// made is written in binary mode, its bytes as given.
TEST(FilesAdapter, CreateNewStreamMakesOnlyANewFile) {
  const struct {
    const char* name;
    std::function<void(TempFolder&)> setUp;
    bool made;
    std::string bytesAfter;
  } rows[] = {
      {"missing: made, in binary mode", [](TempFolder&) {}, true, "*.\x93\xfa\n*.b"},
      {"a file", [](TempFolder& f) { f.MakeFile(L"ignoreext.txt", "*.mine\r\n"); }, false, "*.mine\r\n"},
      {"an empty file", [](TempFolder& f) { f.MakeFile(L"ignoreext.txt"); }, false, ""},
      {"a read-only file",
       [](TempFolder& f) {
         f.MakeFile(L"ignoreext.txt", "*.mine");
         SetFileAttributesW((f / L"ignoreext.txt").c_str(), FILE_ATTRIBUTE_READONLY);
       },
       false, "*.mine"},
      {"a folder", [](TempFolder& f) { f.MakeFolder(L"ignoreext.txt"); }, false, "(cannot open)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    row.setUp(folder);
    win32::Win32Files files;
    const StreamHandle stream = files.CreateNewStream(folder / L"ignoreext.txt", L"wb+");
    EXPECT_EQ(stream != StreamHandle::None, row.made);
    if (stream != StreamHandle::None) {
      EXPECT_TRUE(files.WriteText(stream, "*.\x93\xfa\n*.b"));
      files.CloseStream(stream);
    }
    EXPECT_EQ(folder.Bytes(L"ignoreext.txt"), row.bytesAfter);
  }
}

TEST(FilesAdapter, ReadLineInTextModeTurnsCrLfIntoLf) {
  TempFolder folder;
  folder.MakeFile(L"lines.txt", "first\r\nsecond\r\nlone\rcr\nlast");
  win32::Win32Files files;
  const StreamHandle stream = files.OpenStream(folder / L"lines.txt", L"r");
  ASSERT_NE(stream, StreamHandle::None);
  std::vector<std::string> lines;
  char line[64];
  while (files.ReadLine(stream, line, 64)) lines.emplace_back(line);
  files.CloseStream(stream);
  EXPECT_EQ(lines, (std::vector<std::string>{"first\n", "second\n", "lone\rcr\n", "last"}));
}

// The same bytes read in the system's ANSI code page, whichever it is: Wine takes it from the Unix
// locale it was started in, and the tests run under a Japanese and a Western one.
TEST(FilesAdapter, IgnoreFileIsReadInTheSystemsAnsiCodePage) {
  TempFolder folder;
  folder.MakeFile(L"ignoreext.txt", "\x93\xfa\x96\x7b.txt;*.a\r\n");
  std::wstring buffer(1025, L'\0');
  int result = 0;
  {
    CurrentDirectoryIn inFolder(folder.path());
    win32::Win32Platform platform;
    const Tstrlibc strlib(platform);
    result = ReadIgnoreList(platform, strlib, &buffer[0]);
  }
  EXPECT_EQ(result, 0);
  switch (GetACP()) {
    case 932:
      EXPECT_EQ(Utf8(buffer.c_str()), Utf8(L"\u65e5\u672c.txt;*.a"));
      break;
    case 1252:
      EXPECT_EQ(Utf8(buffer.c_str()), Utf8(L"\u201c\u00fa\u2013{.txt;*.a"));
      break;
    default:
      GTEST_SKIP() << "no expectation for code page " << GetACP();
  }
}

TEST(FilesAdapter, WalkOfARealTreeListsThreeLevelsBelowItsTopWithSingleSeparators) {
  TempFolder folder;
  for (const wchar_t* sub : {L"top", L"top\\.dot", L"top\\l1", L"top\\l1\\l2", L"top\\l1\\l2\\l3",
                             L"top\\l1\\l2\\l3\\l4", L"top\\only", L"top\\only\\sub"})
    folder.MakeFolder(sub);
  for (const wchar_t* file :
       {L"top\\a.txt", L"top\\.dot\\b.txt", L"top\\l1\\c.txt", L"top\\l1\\l2\\l3\\d.txt",
        L"top\\l1\\l2\\l3\\l4\\e.txt", L"top\\only\\sub\\f.txt", L"top\\hidden.txt"})
    folder.MakeFile(file, "x");
  SetFileAttributesW((folder / L"top\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

  const std::wstring top = folder / L"top\\";
  std::vector<std::wstring> expected;
  for (const wchar_t* file :
       {L"a.txt", L".dot\\b.txt", L"l1\\c.txt", L"l1\\l2\\l3\\d.txt", L"only\\sub\\f.txt", L"hidden.txt"})
    expected.push_back(top + file);
  std::sort(expected.begin(), expected.end());

  win32::Win32Files files;
  const std::vector<std::wstring> first = PathsOf(CollectFiles(files, threads, top));
  std::vector<std::wstring> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_EQ(PathsOf(CollectFiles(files, threads, top)), first) << "a second walk gives the same list";
  EXPECT_TRUE(CollectFiles(files, threads, folder / L"missing\\").empty());
}

TEST(FilesAdapter, LargeFilesOnPathsAtAndBeyondTheOldSplitLimitsAreListedMeasuredAndSplit) {
  TempFolder folder;
  // The walk's top ends in a backslash, as the document's folder does; a listed path then has a
  // directory part of (top without "C:") + the subfolder + a backslash.
  const std::wstring top = folder.path() + L"\\";
  const std::size_t around = top.size() - 2 + 1;
  const std::wstring at(255 - around, L'a');
  const std::wstring beyond(256 - around, L'b');
  folder.MakeFolder(at);
  folder.MakeFolder(beyond);
  folder.MakeSparseFile(at + L"\\fit.bin", 2 * kMiB);
  folder.MakeSparseFile(beyond + L"\\over.bin", 2 * kMiB);
  const std::wstring longName = std::wstring(251, L'n') + L".bin";  // 255 characters: the system's limit
  folder.MakeSparseFile(longName, 2 * kMiB);

  win32::Win32Files files;
  std::vector<ListedFile> listed = CollectFiles(files, threads, top);
  std::sort(listed.begin(), listed.end(),
            [](const ListedFile& a, const ListedFile& b) { return a.path < b.path; });
  const std::vector<std::wstring> expected = {top + at + L"\\fit.bin", top + beyond + L"\\over.bin",
                                              top + longName};
  ASSERT_EQ(PathsOf(listed), expected);

  const struct {
    std::wstring path;
    std::size_t directoryLength;
  } rows[] = {{expected[0], 255}, {expected[1], 256}, {expected[2], top.size() - 2}};
  for (const ListedFile& file : listed) EXPECT_EQ(file.size, 2 * kMiB) << Utf8(file.path);
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.path));
    EXPECT_EQ(SplitPath(row.path.c_str()).directory.size(), row.directoryLength);
    EXPECT_EQ(OurSplit(row.path), RuntimeSplit(row.path));
  }
}

// Folders past MAX_PATH: Windows lists them only through the long "\\?\" form, which the walk uses for
// them; the listed paths stay as the user knows them, every file measured.
TEST(FilesAdapter, WalkOfARealTreeDeeperThanMaxPathListsEveryFileAsTheUserKnowsIt) {
  TempFolder folder;
  const std::wstring a(100, L'a');
  const std::wstring b(100, L'b');
  const std::wstring c(100, L'c');
  const std::wstring deep = a + L"\\" + b + L"\\" + c;
  ASSERT_GT(folder.path().size() + 1 + deep.size(), 300u);
  for (const std::wstring& sub : {a, a + L"\\" + b, deep}) ASSERT_TRUE(folder.MakeFolder(sub));
  ASSERT_TRUE(folder.MakeFile(a + L"\\one.txt", "x"));
  ASSERT_TRUE(folder.MakeFile(a + L"\\" + b + L"\\two.txt", "xy"));
  ASSERT_TRUE(folder.MakeSparseFile(deep + L"\\big.bin", 2 * kMiB));

  const std::wstring top = folder.path() + L"\\";
  win32::Win32Files files;
  std::vector<ListedFile> listed = CollectFiles(files, threads, top);
  std::sort(listed.begin(), listed.end(),
            [](const ListedFile& x, const ListedFile& y) { return x.path < y.path; });
  const std::vector<std::wstring> expected = {top + a + L"\\" + b + L"\\" + c + L"\\big.bin",
                                              top + a + L"\\" + b + L"\\two.txt", top + a + L"\\one.txt"};
  EXPECT_EQ(PathsOf(listed), expected);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].size, 2 * kMiB);
  EXPECT_EQ(listed[1].size, 2u);
}

TEST(FilesAdapter, SplitPathAgreesWithTheRuntimesSplitter) {
  const std::wstring paths[] = {
      L"C:\\src\\proj\\main.cpp",
      L"",
      L"C:",
      L"C:main.cpp",
      L"main.cpp",
      L"\\\\server\\share\\dir\\file.txt",
      L"C:/src/proj/main.cpp",
      L"C:\\a/b\\c.d",
      L"C:\\a.b\\c.d\\file",
      L"C:\\dir\\.bashrc",
      L"C:\\dir\\archive.tar.gz",
      L"C:\\dir\\name.",
      L"C:\\dir\\",
      L"C:\\dir/",
      L"C:\\dir\\..",
      L"ab:c.d",
      L"\\\\?\\C:\\x\\y.z",
      L"C:\\" + std::wstring(253, L'd') + L"\\n.e",
      L"C:\\" + std::wstring(255, L'n') + L".e",
      L"C:\\n." + std::wstring(254, L'e'),
      L"C:\\" + std::wstring(254, L'd') + L"\\n.e",
      L"C:\\" + std::wstring(256, L'n') + L".e",
      L"C:\\n." + std::wstring(255, L'e'),
      // At MAX_PATH and past the editor's old buffer, on a drive, a share and in the long form.
      L"C:\\" + std::wstring(120, L'a') + L"\\" + std::wstring(120, L'b') + L"\\" + std::wstring(13, L'c') +
          L".d",
      L"\\\\server\\share\\" + std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b') + L"\\f.txt",
      L"\\\\?\\C:\\" + std::wstring(200, L'a') + L"\\" + std::wstring(200, L'b') + L"\\" +
          std::wstring(590, L'c'),
      L"\\\\?\\UNC\\server\\share\\" + std::wstring(250, L'a') + L"\\n." + std::wstring(250, L'e'),
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(Utf8(path));
    EXPECT_EQ(OurSplit(path), RuntimeSplit(path));
  }
}

}  // namespace
}  // namespace wordpluck::testing
