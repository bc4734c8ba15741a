// Find in files through the real DLL: a double-click with Ctrl held in the mock editor, over a real
// folder tree made for the test (small files, sparse large ones, folders four levels deep), with the
// process's current directory another folder of the test's own, where the plug-in keeps
// "ignoreext.txt". The request arriving at 2113 is read back field by field, the whole sequence of
// host messages and the trace are compared. The DLL's directory searches go through the rule Windows
// has for a DLL (WindowsPathLimits), and a test fails when any was refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dllkit/DocumentFixture.h"
#include "dllkit/GuardedHeap.h"
#include "dllkit/ImportPatch.h"
#include "dllkit/KeyState.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/ProcedureInFront.h"
#include "dllkit/ShareOnDisk.h"
#include "dllkit/WindowsPathLimits.h"
#include "expected/DefaultIgnoreList.h"
#include "expected/HostLayout.h"
#include "expected/HostSequences.h"
#include "expected/TraceLines.h"
#include "host/HostMessages.h"
#include "models/EditorModel.h"
#include "models/HostLog.h"
#include "search/DocumentTypes.h"
#include "winshared/TempFolder.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {

namespace {

using testing::ExpectedRow;
using testing::HexBytes;
using testing::Join;
using testing::SequenceMatches;
using testing::Utf8;
using Trace = std::vector<std::wstring>;

constexpr LONGLONG kMiB = 1LL << 20;
constexpr LONGLONG kGiB = 1LL << 30;

// Line 1 holds the double-clicked word at 4..11.
const host::SelectionPoints kWord = CounterOnLine1().selection;
const char kWordText[] = "counter";

const std::string kCppMasks = Utf8(wordpluck::kCppMasks);
const std::string kEveryFileMask = Utf8(wordpluck::kEveryFileMask);
const wchar_t kIgnoreFile[] = L"ignoreext.txt";

// The tree below the document's folder. The walk goes three levels below the folder: "four" is
// searched for but nothing in it is measured.
const wchar_t* const kFolders[] = {L"one", L"one\\two", L"one\\two\\three", L"one\\two\\three\\four"};
struct TextFile {
  const wchar_t* path;
  const char* content;
};
const TextFile kTextFiles[] = {
    {L"document.cpp", "int counter = 0;\r\n"},  // 18 bytes
    {L"notes.txt", "counter\r\n"},              // 9 bytes
    {L"one\\readme.txt", "read\r\n"},           // 6 bytes
    {L"one\\two\\three\\four\\deep.txt", "deep\r\n"},
};
struct SparseFile {
  const wchar_t* path;
  LONGLONG size;
};
const SparseFile kSparseFiles[] = {
    {L"big.bin", kMiB + 1},
    {L"exact.bin", kMiB},
    {L"one\\two\\huge.bin", 3 * kGiB},
    {L"one\\two\\three\\level3.bin", kMiB + 1},
    {L"one\\two\\three\\four\\level4.bin", kMiB + 1},
};
// The large files the walk reaches, in its order (names in order within each folder, as Wine and
// NTFS list them; a folder's files and subfolders by name alike).
const char kLargeFilesIgnored[] = ";big.bin;huge.bin;level3.bin";

// The button held through the first pass and released at the second state query, then the word read.
const std::vector<ExpectedRow> kDoubleClickRows = Join(testing::TrackerPasses(2), testing::ReadWord());
const Trace kDoubleClickTrace = {L"sel(0x01)", L"[7:0]", L"\n", L"sel(0x01)", L"[7:0]"};
// What follows an accepted request: the selection put back on the word, then set again from its
// start two characters wide.
const std::vector<ExpectedRow> kAcceptedRows = testing::AfterAcceptedRequest(kWord.start, 7);

// Reads the find-in-files record as the host does, through the tests' own layout table: eight
// little-endian fields (the first pointer-sized), the last five the addresses of terminated texts,
// narrow with 2113 and UTF-16 with 2114, and zero padding between them.
struct RawRequest {
  int arrivals = 0;
  UINT message = 0;
  std::uint64_t fields[8] = {};
  std::string texts[5];  // narrow as sent, or the wide ones in UTF-8
  bool paddingZero = false;
};

class RequestReader {
 public:
  // Puts a window procedure in front of the mock editor's that reads the lParam of 2113 or 2114
  // before the editor answers it.
  explicit RequestReader(HWND editor) : front_(editor, &WindowProc) { active_ = this; }
  ~RequestReader() { active_ = nullptr; }
  RequestReader(const RequestReader&) = delete;
  RequestReader& operator=(const RequestReader&) = delete;

  bool installed() const { return front_.installed(); }
  const RawRequest& request() const { return request_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == host::kFindInFiles || message == host::kFindInFilesWide) && lParam != 0)
      active_->Read(message, reinterpret_cast<const BYTE*>(lParam));
    return active_->front_.CallNext(window, message, wParam, lParam);
  }

  void Read(UINT message, const BYTE* bytes) {
    ++request_.arrivals;
    request_.message = message;
    const auto& at = testing::layout::kFindInFiles.fields;
    for (int i = 0; i < 8; ++i) request_.fields[i] = testing::layout::Read(bytes, at[i]);
    for (int i = 0; i < 5; ++i) {
      const testing::layout::Field field = at[testing::layout::kWord + i];
      if (message == host::kFindInFilesWide) {
        const auto* text = testing::layout::ReadAddress<const WCHAR>(bytes, field);
        request_.texts[i] = text != nullptr ? Utf8(text) : "(null)";
      } else {
        const auto* text = testing::layout::ReadAddress<const char>(bytes, field);
        request_.texts[i] = text != nullptr ? text : "(null)";
      }
    }
    request_.paddingZero = testing::layout::PaddingIsZero(bytes, testing::layout::kFindInFiles);
  }

  static RequestReader* active_;  // one at a time, on the test's one thread
  ProcedureInFront front_;
  RawRequest request_;
};

RequestReader* RequestReader::active_ = nullptr;

class FindInFilesE2ETest : public DocumentFixture {
 protected:
  void SetUp() override {
    DocumentFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(windows_.installed()) << "the DLL imports no FindFirstFileExW or FindFirstFileW";
    ASSERT_TRUE(project_.made());
    ASSERT_TRUE(work_.made());
    for (const wchar_t* folder : kFolders) {
      ASSERT_TRUE(project_.MakeFolder(folder)) << Utf8(folder);
    }
    for (const TextFile& file : kTextFiles) {
      ASSERT_TRUE(project_.MakeFile(file.path, file.content)) << Utf8(file.path);
    }
    for (const SparseFile& file : kSparseFiles) {
      ASSERT_TRUE(project_.MakeSparseFile(file.path, file.size))
          << Utf8(file.path) << ": error " << GetLastError();
    }
    Begin(L"document.cpp");
  }

  void TearDown() override {
    ExpectNoSearchRefused();
    DocumentFixture::TearDown();
  }

  // Every directory search the DLL started was one that Windows takes.
  void ExpectNoSearchRefused() {
    for (const std::wstring& refused : windows_.refused())
      ADD_FAILURE() << "Windows refuses " << Utf8(refused);
    windows_.Clear();
  }

  // A fresh start with the named document of the project folder open and the word selected.
  void Begin(const wchar_t* document) { DocumentFixture::Begin(CounterOnLine1(), project_ / document); }

  // Presses Ctrl and the left button, lets go of the button at the second selection-state query and
  // reports the selection change.
  void CtrlDoubleClick() {
    keys::Press(VK_CONTROL);
    DoubleClick();
    keys::Release(VK_CONTROL);
  }

  // Opens document.cpp with one line after an empty one, the word at its column 4 selected,
  // Ctrl+double-clicks it and gives the request as the host's window procedure received it (no
  // arrival when the reader could not be put in front of the editor).
  RawRequest RequestForWordOf(const std::wstring& line, const std::wstring& word) {
    Begin(L"document.cpp");
    editor_.model.lines = {L"", line};
    const auto end = static_cast<std::intptr_t>(4 + word.size());
    editor_.model.selection = {{4, 1}, {end, 1}};
    RequestReader reader(editor_.hwnd());
    if (!reader.installed()) {
      ADD_FAILURE() << "the request reader could not be put in front of the editor";
      return {};
    }
    CtrlDoubleClick();
    return reader.request();
  }

  // The document's folder as the plug-in takes it from the document's path: with its backslash.
  std::wstring DocumentFolder() const { return project_.path() + L"\\"; }
  std::string Folder() const { return Utf8(DocumentFolder()); }
  std::wstring IgnoreFilePath() const { return work_ / kIgnoreFile; }

  // The request as DescribeRequest gives it, for a search with masks after the folder's doubled
  // backslash, and an ignore list that begins with ignoreLine.
  std::string Request(const std::string& masks, const std::string& ignoreLine,
                      const std::string& document) const {
    return testing::FindInFilesRequest(kWordText, Folder() + "\\" + masks,
                                       ignoreLine + ";" + document + kLargeFilesIgnored);
  }

  std::vector<ExpectedRow> RequestRows(const std::string& request) const {
    return Join(kDoubleClickRows, testing::FindInFilesAfterWalk(request));
  }

  // One line per file the walk measures, in its order; paths with single backslashes, after top (the
  // document's folder by default) and its backslash.
  Trace WalkTrace(std::wstring top = {}) const {
    if (top.empty()) top = DocumentFolder();
    return {
        top + L"big.bin:1048577bytes\n",
        top + L"document.cpp:18bytes\n",
        top + L"exact.bin:1048576bytes\n",
        top + L"notes.txt:9bytes\n",
        top + L"one\\readme.txt:6bytes\n",
        top + L"one\\two\\huge.bin:-1073741824bytes\n",  // 3 GiB, printed as a signed 32-bit value
        top + L"one\\two\\three\\level3.bin:1048577bytes\n",
    };
  }

  // Made before the path rules, so that these see the share's paths as the DLL gives them.
  ShareOnDisk share_{module()};
  WindowsPathLimits windows_{module()};
  testing::TempFolder project_;  // the document's folder
  testing::TempFolder work_;     // the current directory, where "ignoreext.txt" lives
  testing::CurrentDirectoryIn inWork_{work_.path()};
};

TEST_F(FindInFilesE2ETest, AsksForTheWordOverTheDocumentsFolderAndPutsTheSelectionBack) {
  struct Case {
    const char* name;
    const wchar_t* document;
    std::intptr_t answer;  // to 2113
    std::string masks;
    std::wstring typeTrace;
    std::vector<ExpectedRow> afterRequest;
  };
  const Case cases[] = {
      {"C/C++ source, accepted", L"document.cpp", 1, kCppMasks, testing::Traced(trace::kCppType),
       kAcceptedRows},
      {"text, accepted", L"notes.txt", 1, kEveryFileMask, testing::Traced(trace::kOtherType), kAcceptedRows},
      {"C/C++ source, refused: nothing follows",
       L"document.cpp",
       0,
       kCppMasks,
       testing::Traced(trace::kCppType),
       {}},
      {"text, refused: nothing follows",
       L"notes.txt",
       0,
       kEveryFileMask,
       testing::Traced(trace::kOtherType),
       {}},
  };
  const std::wstring sentinel = L"on the clipboard before the double-click";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(c.document);
    editor_.model.findInFilesAnswer = c.answer;
    ASSERT_TRUE(PutClipboardText(sentinel));

    CtrlDoubleClick();

    const std::string request = Request(c.masks, testing::kDefaultIgnoreList, Utf8(c.document));
    EXPECT_TRUE(SequenceMatches(Join(RequestRows(request), c.afterRequest), editor_.log()));
    EXPECT_EQ(trace_.lines(), Join(Join(kDoubleClickTrace, {c.typeTrace}), Join(WalkTrace(), {L"\n"})));
    // "ToClipboard" is off by default.
    EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(sentinel));
  }
}

TEST_F(FindInFilesE2ETest, IgnoreListBeginsWithTheFirstLineOfIgnoreext) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: there is none
    std::string ignoreLine;
    std::string fileAfterwards;
    bool heldOpen;  // by another program, for reading, sharing reading only
  };
  const Case cases[] = {
      {"missing: created holding the default list", std::nullopt, testing::kDefaultIgnoreList,
       testing::kDefaultIgnoreList, false},
      // The line break that ends the first line is no part of its last pattern.
      {"the user's, two lines", "*.log;*.tmp\r\nsecond line\r\n", "*.log;*.tmp",
       "*.log;*.tmp\r\nsecond line\r\n", false},
      {"the user's, one line ending in LF", "*.a;*.b\n", "*.a;*.b", "*.a;*.b\n", false},
      {"the user's, one line with no line break", "*.log", "*.log", "*.log", false},
      {"empty: the default list, the file left empty", "", testing::kDefaultIgnoreList, "", false},
      // Opened for reading alone, the list is still read while another program denies writing.
      {"the user's, held open by another program", "*.log;*.tmp\r\n", "*.log;*.tmp", "*.log;*.tmp\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(IgnoreFilePath().c_str());
    if (c.file) {
      ASSERT_TRUE(testing::WriteFileBytes(IgnoreFilePath(), *c.file));
    }
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.heldOpen) {
      held = CreateFileW(IgnoreFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    }
    Begin(L"document.cpp");

    CtrlDoubleClick();
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

    EXPECT_TRUE(SequenceMatches(
        Join(RequestRows(Request(kCppMasks, c.ignoreLine, "document.cpp")), kAcceptedRows), editor_.log()));
    EXPECT_EQ(testing::ReadFileBytes(IgnoreFilePath()), std::optional<std::string>(c.fileAfterwards));
  }
}

// The editor answers a document never saved with its title: no full path, so no folder is walked and
// nothing is asked of the host, whatever the title's language.
TEST_F(FindInFilesE2ETest, DocumentWithoutAFullPathSendsNoRequest) {
  const wchar_t* const titles[] = {
      L"",  // the model answers "Untitled-1" as the editor does
      L"Untitled-1",
      L"\u7121\u984c1",  // a Japanese title
      L"Sans titre 1",
      L"notes\\document.cpp",  // a relative path
      L"C:document.cpp",       // a drive and no separator: relative to the drive's current folder
      L"\\\\server",           // a server without a share
  };
  for (const wchar_t* title : titles) {
    SCOPED_TRACE(testing::Utf8(title));
    DeleteFileW(IgnoreFilePath().c_str());
    Begin(L"document.cpp");
    editor_.model.path = title;

    CtrlDoubleClick();

    EXPECT_TRUE(SequenceMatches(Join(kDoubleClickRows, {{host::kGetInformation, 280, ""}}), editor_.log()));
    EXPECT_EQ(trace_.lines(), Join(kDoubleClickTrace, {L"no path for find in files\n", L"\n"}));
    EXPECT_EQ(testing::ReadFileBytes(IgnoreFilePath()), std::nullopt) << "the ignore file is not even read";
  }
}

// 32 bytes for the 32-bit host, 56 for the 64-bit one, with narrow texts (2113) when the ANSI code page
// holds them and wide ones (2114) when it does not: a Greek word on a system whose code page has no
// Greek.
TEST_F(FindInFilesE2ETest, RequestIsTheRecordTheHostReadsNarrowOrWide) {
  const std::wstring greek = L"\u03bb\u03ad\u03be\u03b7";
  BOOL lost = FALSE;
  char narrow[16];
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, greek.c_str(), -1, narrow, sizeof narrow, nullptr, &lost);
  if (!lost) GTEST_SKIP() << "the ANSI code page " << GetACP() << " holds Greek";
  struct Case {
    const char* name;
    std::wstring line;  // the word at 4 to its length
    std::wstring word;
    UINT message;
  };
  const Case cases[] = {
      {"ASCII word: narrow", L"int counter = 0;", L"counter", host::kFindInFiles},
      {"Greek word: wide", L"int " + greek + L" = 0;", greek, host::kFindInFilesWide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RawRequest raw = RequestForWordOf(c.line, c.word);
    ASSERT_EQ(raw.arrivals, 1) << "one request, of either kind";
    EXPECT_EQ(raw.message, c.message);
    EXPECT_EQ(raw.fields[0], testing::layout::kFindInFiles.bytes);
    EXPECT_EQ(raw.fields[1], 0x170000u) << "the ANSI code page as the fallback, with the detection flags";
    EXPECT_EQ(raw.fields[2], 0x01004440u);
    EXPECT_TRUE(raw.paddingZero);
    for (int i = 3; i < 8; ++i) EXPECT_NE(raw.fields[i], 0u) << "field " << i;
    EXPECT_EQ(raw.texts[0], Utf8(c.word));
    EXPECT_EQ(raw.texts[1], "");
    EXPECT_EQ(raw.texts[2], Folder() + "\\" + kCppMasks);
    EXPECT_EQ(raw.texts[3], "");
    EXPECT_EQ(raw.texts[4], std::string(testing::kDefaultIgnoreList) + ";document.cpp" + kLargeFilesIgnored);
    // The mock editor behind the reader still answered and logged it, and the selection came back.
    EXPECT_EQ(editor_.model.Count(c.message), 1);
    const std::vector<ExpectedRow> accepted = testing::AfterAcceptedRequest(kWord.start, c.word.size());
    const auto& log = editor_.log();
    ASSERT_GE(log.size(), accepted.size());
    EXPECT_TRUE(
        SequenceMatches(accepted, {log.end() - static_cast<std::ptrdiff_t>(accepted.size()), log.end()}));
  }
}

// The texts go narrow in the system's ANSI code page (Wine's comes from the locale it was started in)
// when it holds every character by its own form, and wide otherwise; the ignore file's bytes are read
// in that code page. Each row belongs to one code page; the run's picks its rows.
TEST_F(FindInFilesE2ETest, NarrowRequestIsInTheSystemsAnsiCodePage) {
  struct Case {
    const char* name;
    UINT codePage;
    std::wstring word;
    std::string ignoreFile;  // its bytes
    UINT message;
    std::string wordSent;    // narrow as sent, or wide in UTF-8
    std::string ignoreSent;  // the ignore list up to the document's name
  };
  const Case cases[] = {
      {"Japanese: kanji, and a pattern in double bytes", 932, L"\u65e5\u672c", "*.\x93\xfa;*.log\r\n",
       host::kFindInFiles, "\x93\xfa\x96\x7b", "*.\x93\xfa;*.log"},
      {"Japanese: a second byte that is a backslash", 932, L"\u8868\u30bd", "*.a\r\n", host::kFindInFiles,
       "\x95\x5c\x83\x5c", "*.a"},
      {"Japanese: an accented word has no form", 932, L"caf\u00e9", "*.\x93\xfa\r\n", host::kFindInFilesWide,
       "caf\xc3\xa9", "*.\xe6\x97\xa5"},
      {"Western: an accented word and pattern", 1252, L"caf\u00e9", "*.caf\xe9\r\n", host::kFindInFiles,
       "caf\xe9", "*.caf\xe9"},
      {"Western: kanji have no form", 1252, L"\u65e5\u672c", "*.a\n", host::kFindInFilesWide,
       "\xe6\x97\xa5\xe6\x9c\xac", "*.a"},
      {"Western: a letter with only a look-alike", 1252, L"\u0100bc", "*.a\n", host::kFindInFilesWide,
       "\xc4\x80"
       "bc",
       "*.a"},
  };
  int ran = 0;
  for (const Case& c : cases) {
    if (c.codePage != GetACP()) continue;
    ++ran;
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testing::WriteFileBytes(IgnoreFilePath(), c.ignoreFile));
    const RawRequest raw = RequestForWordOf(L"int " + c.word + L" = 0;", c.word);
    ASSERT_EQ(raw.arrivals, 1) << "one request, of either kind";
    EXPECT_EQ(raw.message, c.message);
    EXPECT_EQ(raw.fields[1], 0x170000u) << "the files' code page does not follow the texts'";
    EXPECT_EQ(HexBytes(raw.texts[0]), HexBytes(c.wordSent));
    EXPECT_EQ(raw.texts[2], Folder() + "\\" + kCppMasks);
    EXPECT_EQ(HexBytes(raw.texts[4]), HexBytes(c.ignoreSent + ";document.cpp" + kLargeFilesIgnored));
    EXPECT_EQ(testing::ReadFileBytes(IgnoreFilePath()), std::optional<std::string>(c.ignoreFile))
        << "the file is only read";
  }
  if (ran == 0)
    GTEST_SKIP() << "no rows for the ANSI code page " << GetACP() << "; the tests run under 932 and 1252";
}

// The size comes from the folder's listing: a large file is left out whoever holds it and however.
TEST_F(FindInFilesE2ETest, LargeFileHeldOpenByAnotherProgramIsLeftOut) {
  struct Case {
    const char* name;
    DWORD access;
    DWORD share;
  };
  const Case cases[] = {
      {"held without sharing", GENERIC_READ, 0},
      {"written without sharing", GENERIC_WRITE, 0},
      {"written, shared for reading", GENERIC_WRITE, FILE_SHARE_READ},
  };
  // Last in the walk: the last name in the last folder it reaches.
  const std::wstring held = project_ / L"one\\two\\three\\writing.log";
  ASSERT_TRUE(testing::MakeSparseFile(held, kMiB + 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HANDLE file =
        CreateFileW(held.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    Begin(L"document.cpp");

    CtrlDoubleClick();
    CloseHandle(file);

    const std::string request =
        Request(kCppMasks, testing::kDefaultIgnoreList, "document.cpp") + ";writing.log";
    EXPECT_TRUE(SequenceMatches(Join(RequestRows(request), kAcceptedRows), editor_.log()));
    const Trace walk = Join(WalkTrace(), {DocumentFolder() + L"one\\two\\three\\writing.log:1048577bytes\n"});
    EXPECT_EQ(trace_.lines(), Join(Join(kDoubleClickTrace, {L"cpp type\n"}), Join(walk, {L"\n"})));
  }
}

// A folder of exactly length characters below top: names of at most 200 characters, each a folder
// Windows takes, made one below the other. Empty when top is already that long or a folder failed.
std::wstring MakeFolderOfLength(const std::wstring& top, std::size_t length) {
  std::wstring folder = top;
  for (wchar_t c = L'a'; folder.size() < length; ++c) {
    const std::size_t left = length - folder.size() - 1;  // after the separator
    if (left == 0) return L"";                            // no room for a name
    folder += L"\\" + std::wstring(std::min<std::size_t>(200, left), c);
    if (!CreateDirectoryW(folder.c_str(), nullptr)) return L"";
  }
  return folder.size() == length ? folder : L"";
}

// Paths past MAX_PATH, with the directory search as Windows gives it: a document in a folder of 265
// characters, from an editor that writes the whole path into 2106, and a large file two folders below
// the document past 300 characters. The walk reaches both in the long form, every large file is left
// out, and the paths in the trace are as the user knows them.
TEST_F(FindInFilesE2ETest, LongPathsAreWalkedInTheLongFormAndTheirLargeFilesLeftOut) {
  testing::TempFolder elsewhere;  // outside the project's tree
  ASSERT_TRUE(elsewhere.made());
  const std::wstring folder265 = MakeFolderOfLength(elsewhere.path(), 265);
  ASSERT_EQ(folder265.size(), 265u) << "error " << GetLastError();
  ASSERT_TRUE(testing::WriteFileBytes(folder265 + L"\\document.cpp", "int counter = 0;\r\n"));
  ASSERT_TRUE(testing::MakeSparseFile(folder265 + L"\\big.bin", kMiB + 1));
  // Last in the project's walk: "z..." comes after "one".
  const std::wstring deep = std::wstring(150, L'z') + L"\\" + std::wstring(150, L'y');
  ASSERT_TRUE(project_.MakeFolder(std::wstring(150, L'z')));
  ASSERT_TRUE(project_.MakeFolder(deep));
  const std::wstring deepFile = project_ / (deep + L"\\deep.bin");
  ASSERT_GT(deepFile.size(), 300u);
  ASSERT_TRUE(testing::MakeSparseFile(deepFile, kMiB + 1));

  const struct {
    const char* name;
    std::wstring folder;  // the document's
    std::string ignore;   // the ignore list of the request
    Trace walked;         // among the walk's trace lines
  } rows[] = {
      {"a document in a folder of 265 characters",
       folder265,
       std::string(testing::kDefaultIgnoreList) + ";document.cpp;big.bin",
       {folder265 + L"\\big.bin:1048577bytes\n", folder265 + L"\\document.cpp:18bytes\n"}},
      {"a large file two folders down, past 300 characters",
       project_.path(),
       std::string(testing::kDefaultIgnoreList) + ";document.cpp" + kLargeFilesIgnored + ";deep.bin",
       {deepFile + L":1048577bytes\n"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Begin(L"document.cpp");
    editor_.model.path = row.folder + L"\\document.cpp";
    editor_.model.fileNameRoom = 32768;  // an editor that supports long paths writes the whole path
    windows_.Clear();

    CtrlDoubleClick();

    const std::string request =
        testing::FindInFilesRequest(kWordText, Utf8(row.folder) + "\\\\" + kCppMasks, row.ignore);
    EXPECT_TRUE(SequenceMatches(Join(RequestRows(request), kAcceptedRows), editor_.log()));
    for (const std::wstring& line : row.walked) {
      EXPECT_NE(std::find(trace_.lines().begin(), trace_.lines().end(), line), trace_.lines().end())
          << Utf8(line);
    }
    EXPECT_GE(windows_.longForms(), 1) << "the walk went past MAX_PATH";
    ExpectNoSearchRefused();
  }
}

// A document the editor names in the long form, or on a share in either form, gets its find in files:
// its folder is walked in the form it came in (the share served from the project folder), every large
// file is left out, and the editor's find in files is given the folder in its plain form.
TEST_F(FindInFilesE2ETest, DocumentNamedInTheLongFormOrOnAShareGetsItsFindInFiles) {
  ASSERT_TRUE(share_.installed()) << "the DLL imports no FindFirstFileExW";
  share_.Serve(project_.path());
  const struct {
    const char* name;
    std::wstring folder;    // the document's, as the editor names it
    std::wstring searched;  // the folder the editor's find in files is given
    int longForms;          // of the walk's four searches, the folder and three levels below it
  } rows[] = {
      {"the long form of a drive", L"\\\\?\\" + project_.path(), project_.path(), 4},
      {"a share", ShareOnDisk::kShare, ShareOnDisk::kShare, 0},
      {"the long form of a share", ShareOnDisk::kLongShare, ShareOnDisk::kShare, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Begin(L"document.cpp");
    editor_.model.path = row.folder + L"\\document.cpp";
    windows_.Clear();

    CtrlDoubleClick();

    const std::string request = testing::FindInFilesRequest(
        kWordText, Utf8(row.searched) + "\\\\" + kCppMasks,
        std::string(testing::kDefaultIgnoreList) + ";document.cpp" + kLargeFilesIgnored);
    EXPECT_TRUE(SequenceMatches(Join(RequestRows(request), kAcceptedRows), editor_.log()));
    EXPECT_EQ(trace_.lines(),
              Join(Join(kDoubleClickTrace, {L"cpp type\n"}), Join(WalkTrace(row.folder + L"\\"), {L"\n"})));
    EXPECT_EQ(windows_.longForms(), row.longForms) << "each search in the form the document came in";
    ExpectNoSearchRefused();
  }
}

// 2106 passes no size: an editor that supports long paths writes the whole path, here 300 characters,
// into the buffer it is handed. The buffer holds it, and the guard bytes after it are untouched.
TEST_F(FindInFilesE2ETest, EditorThatWritesALongPathInto2106FindsRoomForIt) {
  const std::wstring name = L"document.cpp";
  const std::wstring folder =
      project_.path() + L"\\" + std::wstring(300 - project_.path().size() - 2 - name.size(), L'p');
  const std::wstring path = folder + L"\\" + name;
  ASSERT_EQ(path.size(), 300u);
  GuardedHeap heap(module());
  ASSERT_TRUE(heap.installed()) << "the DLL imports no malloc or free from msvcrt.dll";
  editor_.model.path = path;
  editor_.model.fileNameRoom = 32768;
  editor_.model.fileNameBufferHolds = [&heap](const void* buffer) {
    return heap.RoomAt(buffer) / sizeof(WCHAR);
  };

  CtrlDoubleClick();
  editor_.model.fileNameBufferHolds = nullptr;

  EXPECT_EQ(heap.overruns(), 0) << "a block's guard bytes changed";
  EXPECT_TRUE(heap.CheckLiveBlocks());
  // The folder does not exist: nothing is walked, and the request names the document.
  const std::string request =
      testing::FindInFilesRequest(kWordText, Utf8(folder) + "\\\\" + kCppMasks,
                                  std::string(testing::kDefaultIgnoreList) + ";document.cpp");
  EXPECT_TRUE(SequenceMatches(Join(RequestRows(request), kAcceptedRows), editor_.log()));
}

// The model of Windows' directory search: what it refuses, and what it takes on to the system.
TEST(WindowsPathLimits, RefusesWhatWindowsRefusesOfADll) {
  const std::wstring share = L"\\\\server\\share\\";
  const struct {
    const char* name;
    std::wstring path;
    DWORD error;
  } rows[] = {
      {"259 characters", L"C:\\" + std::wstring(256, L'a'), 0},
      {"260 characters", L"C:\\" + std::wstring(257, L'a'), ERROR_FILENAME_EXCED_RANGE},
      {"a share of 260 characters", share + std::wstring(260 - share.size(), L'a'),
       ERROR_FILENAME_EXCED_RANGE},
      {"a relative name", L"ignoreext.txt", 0},
      {"the long form of 1,000 characters", L"\\\\?\\C:\\" + std::wstring(993, L'a'), 0},
      {"the long form of a share", L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'a'), 0},
      {"the long form with a slash", L"\\\\?\\C:\\a/b", ERROR_INVALID_NAME},
      {"the long form with two separators in a row", L"\\\\?\\C:\\a\\\\b", ERROR_INVALID_NAME},
      {"the long form of a share with two separators in a row", L"\\\\?\\UNC\\server\\\\share",
       ERROR_INVALID_NAME},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WindowsPathLimits::Refusal(row.path.c_str()), row.error);
  }
}

// "Search Project" on, in a copy of the DLL of the test's own: a repository with ".git" at its top, the
// document three levels down, and two folders its .gitignore names, "node_modules/" (5,000 files, one
// of them large) and "build" (a large file). The request searches from the top folder and leaves the
// two folders out by name; the walk goes to every level but lists nothing of them.
class ProjectE2ETest : public DocumentFixture {
 protected:
  ProjectE2ETest() : DocumentFixture(L"WordpluckProject.dll") {}

  void SetUp() override {
    DocumentFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(windows_.installed()) << "the DLL imports no FindFirstFileExW or FindFirstFileW";
    ASSERT_TRUE(repository_.made());
    ASSERT_TRUE(work_.made());
    for (const wchar_t* folder : {L".git", L"src", L"src\\net", L"src\\net\\deep", L"src\\net\\deep\\more",
                                  L"src\\net\\deep\\more\\and", L"src\\net\\deep\\more\\and\\more", L"lib",
                                  L"node_modules", L"build"}) {
      ASSERT_TRUE(repository_.MakeFolder(folder)) << Utf8(folder);
    }
    ASSERT_TRUE(repository_.MakeFile(L".git\\HEAD", "ref: refs/heads/main\n"));
    ASSERT_TRUE(repository_.MakeFile(L".gitignore", "node_modules/\nbuild\n"));
    ASSERT_TRUE(repository_.MakeFile(L"src\\net\\deep\\document.cpp", "int counter = 0;\r\n"));
    ASSERT_TRUE(repository_.MakeSparseFile(L"lib\\big.bin", kMiB + 1));
    ASSERT_TRUE(repository_.MakeSparseFile(L"src\\net\\deep\\more\\and\\more\\deepest.bin", kMiB + 1));
    ASSERT_TRUE(repository_.MakeSparseFile(L"build\\out.bin", 2 * kMiB));
    ASSERT_TRUE(repository_.MakeSparseFile(L"node_modules\\huge.js", 2 * kMiB));
    for (int i = 0; i < 5000 - 1; ++i) {
      ASSERT_TRUE(repository_.MakeFile(L"node_modules\\m" + std::to_wstring(i) + L".js", "x"));
    }
  }

  void TearDown() override {
    for (const std::wstring& refused : windows_.refused())
      ADD_FAILURE() << "Windows refuses " << Utf8(refused);
    DocumentFixture::TearDown();
  }

  // The document open, and the settings loaded from a profile where "Search Project" is on.
  void BeginInTheProject() {
    DocumentFixture::Begin(CounterOnLine1(), repository_ / L"src\\net\\deep\\document.cpp");
    editor_.model.profile[{L"Wordpluck", L"SearchProject"}] = {4, {1}};
    plugin_.OnEvents(editor_.hwnd(), host::kEventStoreValue, 3);
    editor_.model.ClearLog();
    trace_.Clear();
  }

  WindowsPathLimits windows_{module()};
  testing::TempFolder repository_;
  testing::TempFolder work_;  // the current directory, where "ignoreext.txt" lives
  testing::CurrentDirectoryIn inWork_{work_.path()};
};

TEST_F(ProjectE2ETest, SearchesFromTheTopFolderAndLeavesOutWhatTheRepositoryIgnores) {
  BeginInTheProject();
  keys::Press(VK_CONTROL);
  DoubleClick();
  keys::Release(VK_CONTROL);

  const std::wstring top = repository_.path();
  const std::string request =
      testing::FindInFilesRequest(kWordText, Utf8(top) + "\\\\" + kCppMasks,
                                  std::string(testing::kDefaultIgnoreList) +
                                      ";node_modules;build;.git;.hg;.svn;document.cpp;big.bin;deepest.bin");
  EXPECT_TRUE(SequenceMatches(
      Join(Join(kDoubleClickRows, testing::FindInFilesAfterWalk(request)), kAcceptedRows), editor_.log()));
  const Trace walk = {
      L"project folder " + top + L": 2 .gitignore lines joined the ignore list, 0 left out\n",
      L"cpp type\n",
      top + L"\\.gitignore:20bytes\n",
      top + L"\\lib\\big.bin:1048577bytes\n",
      top + L"\\src\\net\\deep\\document.cpp:18bytes\n",
      top + L"\\src\\net\\deep\\more\\and\\more\\deepest.bin:1048577bytes\n",
      L"\n",
  };
  EXPECT_EQ(trace_.lines(), Join(kDoubleClickTrace, walk)) << "no file of node_modules or build is listed";
}

// The C runtime's malloc as the DLL sees it while a test has it fail.
void* FailingMalloc(std::size_t) { return nullptr; }

// Memory running out half-way through a find in files: the allocation failure unwinds through the
// DLL's own frames and stops at its entry point, which traces it and returns to the editor; the next
// event works as ever.
TEST_F(FindInFilesE2ETest, RunningOutOfMemoryAbandonsTheCallAndTheNextOneWorks) {
  {
    ImportPatch noMemory(module(), "msvcrt.dll", "malloc", reinterpret_cast<void*>(&FailingMalloc));
    ASSERT_TRUE(noMemory.installed()) << "the DLL imports no malloc from msvcrt.dll";
    CtrlDoubleClick();
  }
  EXPECT_EQ(editor_.model.Count(host::kFindInFiles), 0);
  ASSERT_FALSE(trace_.lines().empty());
  EXPECT_EQ(trace_.lines().back(), L"OnEvents: exception caught, call abandoned\n");

  Begin(L"document.cpp");
  CtrlDoubleClick();
  EXPECT_EQ(editor_.model.Count(host::kFindInFiles), 1);
}

}  // namespace

}  // namespace wordpluck::dllkit
