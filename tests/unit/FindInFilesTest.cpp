// FindInFiles: the request of host message 2113 (or 2114, when the texts need wide text) built from the
// document's path, the ignore file, the settings and the large files under the document's folder, and
// what follows when the host accepts.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "expected/DefaultIgnoreList.h"
#include "expected/HostLayout.h"
#include "expected/HostSequences.h"
#include "models/HostLog.h"
#include "models/PluginHarness.h"
#include "search/DocumentTypes.h"
#include "search/FindInFiles.h"

namespace wordpluck::testing {
namespace {

const std::string kCppMasks = Utf8(wordpluck::kCppMasks);
const std::string kEveryFileMask = Utf8(wordpluck::kEveryFileMask);
constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The request of 2113 or 2114 as the log describes it.
constexpr auto* Request = &FindInFilesRequest;

// What follows an accepted request for "words" selected at (4,2)-(9,2).
const std::vector<ExpectedRow> kAfterAccepted = AfterAcceptedRequest({4, 2}, 5);

// The document C:\src\proj\main.cpp, and an ignore file in the current directory holding "*.obj".
struct FindInFilesHarness : PluginHarness {
  FindInFilesHarness() {
    files.AddFile(L"C:\\work\\ignoreext.txt", "*.obj");
    files.AddFileOfSize(L"C:\\src\\proj\\main.cpp", 100);
    platform.editor.path = L"C:\\src\\proj\\main.cpp";
  }

  void Find(const wchar_t* word = L"words") {
    host::SelectionPoints points = {{4, 2}, {9, 2}};
    wordpluck::FindInFiles(app.searchContext(), host::HostWindow(platform, FakePlatform::kHostWindow), word,
                           points);
  }

  FakeFileSystem& files = platform;

  std::string Sent2113() const { return DetailOf(2113); }

  // The traces, in the order they were written.
  std::vector<std::string> Output() const {
    std::vector<std::string> out;
    for (const std::wstring& trace : platform.traces) out.push_back(Utf8(trace));
    return out;
  }
};

TEST(FindInFilesCases, MasksFollowTheDocumentsExtension) {
  const struct {
    std::wstring extension;
    bool cpp;
  } rows[] = {
      {L".cpp", true}, {L".CPP", true},  {L".Hpp", true}, {L".cxx", true}, {L".c", true},   {L".H", true},
      {L".cc", false}, {L".inl", false}, {L".rc", false}, {L"", false},    {L".cp", false}, {L".cppx", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.extension));
    FindInFilesHarness h;
    h.app.settings().flag(Setting::IgnoreLarge) = 0;
    h.platform.editor.path = L"C:\\src\\proj\\main" + row.extension;
    h.Find();

    const std::string masks = "C:\\src\\proj\\\\" + (row.cpp ? kCppMasks : kEveryFileMask);
    EXPECT_EQ(h.Sent2113(), Request("words", masks, "*.obj;main" + Utf8(row.extension)));
    EXPECT_EQ(h.Output(), std::vector<std::string>{row.cpp ? "cpp type\n" : "other type\n"});
    EXPECT_EQ(IsCppSource(row.extension.c_str()), row.cpp);
  }
}

TEST(FindInFilesCases, IgnoreListIsTheIgnoreLineThenTheDocumentsNameWhenIgnoreSelfIsOn) {
  const struct {
    const char* name;
    const char* ignoreFile;  // null: no ignore file
    std::wstring path;
    bool ignoreSelf;
    std::string ignore;
  } rows[] = {
      {"on", "*.obj", L"C:\\src\\proj\\main.cpp", true, "*.obj;main.cpp"},
      {"off", "*.obj", L"C:\\src\\proj\\main.cpp", false, "*.obj"},
      {"LF after the first line, on", "*.a;*.b\n", L"C:\\src\\proj\\main.cpp", true, "*.a;*.b;main.cpp"},
      {"CR LF and a second line, on", "*.obj;*.a\r\n*.b", L"C:\\src\\proj\\main.cpp", true,
       "*.obj;*.a;main.cpp"},
      {"CR LF and a second line, off", "*.obj;*.a\r\n*.b", L"C:\\src\\proj\\main.cpp", false, "*.obj;*.a"},
      {"no extension", "*.obj", L"C:\\src\\proj\\Makefile", true, "*.obj;Makefile"},
      {"only an extension", "*.obj", L"C:\\src\\proj\\.bashrc", true, "*.obj;.bashrc"},
      {"forward slashes", "*.obj", L"C:/src/proj/a.b.txt", true, "*.obj;a.b.txt"},
      {"no ignore file: the default list", nullptr, L"C:\\src\\proj\\main.cpp", true,
       kDefaultIgnoreList + ";main.cpp"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    h.app.settings().flag(Setting::IgnoreLarge) = 0;
    h.app.settings().flag(Setting::IgnoreSelf) = row.ignoreSelf ? 1 : 0;
    if (row.ignoreFile == nullptr) {
      h.files.currentDirectory = L"C:\\src";  // a folder without one
    } else {
      h.files.Find(L"C:\\work\\ignoreext.txt")->text = row.ignoreFile;
    }
    h.platform.editor.path = row.path;
    h.Find();

    ASSERT_EQ(h.Sent(2113), 1);
    const std::string sent = h.Sent2113();
    EXPECT_EQ(sent.substr(sent.rfind("||") + 2), row.ignore);
  }
}

// Sizes come from the listing: a file another program holds without sharing is measured like any other.
TEST(FindInFilesCases, EachListedFileIsTracedWithItsSizeAndTheLargeOnesAreAddedByName) {
  FindInFilesHarness h;
  h.files.AddFileOfSize(L"C:\\src\\proj\\a\\big.dat", 2 * kMiB);
  h.files.AddFileOfSize(L"C:\\src\\proj\\a\\b\\c\\big.dat", 2 * kMiB);      // three levels down
  h.files.AddFileOfSize(L"C:\\src\\proj\\a\\b\\c\\d\\deep.dat", 9 * kMiB);  // four: not listed
  h.files.AddFileOfSize(L"C:\\src\\proj\\exact.bin", kMiB);                 // not large
  h.files.AddFileOfSize(L"C:\\src\\proj\\growing.log", 2000000).heldForWriting = true;
  h.files.AddFileOfSize(L"C:\\src\\proj\\huge.iso", 3 * kGiB);  // negative in the trace
  h.files.AddFileOfSize(L"C:\\src\\proj\\locked.db", 9 * kMiB).heldWithoutSharing = true;
  h.files.AddFileOfSize(L"C:\\src\\proj\\over.bin", kMiB + 1);
  h.files.AddFileOfSize(L"C:\\src\\proj\\vast.img", 4 * kGiB + 5);  // beyond 32 bits
  h.Find();

  EXPECT_EQ(h.Output(), (std::vector<std::string>{
                            "cpp type\n",
                            "C:\\src\\proj\\a\\b\\c\\big.dat:2097152bytes\n",
                            "C:\\src\\proj\\a\\big.dat:2097152bytes\n",
                            "C:\\src\\proj\\exact.bin:1048576bytes\n",
                            "C:\\src\\proj\\growing.log:2000000bytes\n",
                            "C:\\src\\proj\\huge.iso:-1073741824bytes\n",
                            "C:\\src\\proj\\locked.db:9437184bytes\n",
                            "C:\\src\\proj\\main.cpp:100bytes\n",
                            "C:\\src\\proj\\over.bin:1048577bytes\n",
                            "C:\\src\\proj\\vast.img:-1bytes\n",
                        }));
  EXPECT_EQ(h.Sent2113(),
            Request("words", "C:\\src\\proj\\\\" + kCppMasks,
                    "*.obj;main.cpp;big.dat;big.dat;growing.log;huge.iso;locked.db;over.bin;vast.img"));
}

// A large file goes into the ignore list by its name and extension however long its path: around
// the 255 characters of the old split buffers, past MAX_PATH (where the walk lists it through the long
// form), and past 300 characters two folders down, on a drive or a share.
TEST(FindInFilesCases, LargeFileIsAddedByNameWhateverTheLengthOfItsPath) {
  const std::wstring a150(150, L'a');
  const std::wstring b150(150, L'b');
  const struct {
    const char* name;
    std::wstring document;
    std::wstring large;  // its path
    std::string added;   // to the ignore list after the document's name
  } rows[] = {
      // The directory part of "C:\src\proj\<sub>\name" is "\src\proj\" (10), <sub> and a backslash.
      {"directory part of 255", L"C:\\src\\proj\\main.cpp",
       L"C:\\src\\proj\\" + std::wstring(244, L'f') + L"\\in.bin", "in.bin"},
      {"directory part of 256", L"C:\\src\\proj\\main.cpp",
       L"C:\\src\\proj\\" + std::wstring(245, L'g') + L"\\out.bin", "out.bin"},
      {"name of 256", L"C:\\src\\proj\\main.cpp", L"C:\\src\\proj\\" + std::wstring(252, L'l') + L".bin",
       std::string(252, 'l') + ".bin"},
      {"extension of 256", L"C:\\src\\proj\\main.cpp", L"C:\\src\\proj\\l." + std::wstring(255, L'e'),
       "l." + std::string(255, 'e')},
      {"two folders down, past 300", L"C:\\src\\proj\\main.cpp",
       L"C:\\src\\proj\\" + a150 + L"\\" + b150 + L"\\big.bin", "big.bin"},
      {"two folders down on a share, past 300", L"\\\\server\\share\\main.cpp",
       L"\\\\server\\share\\" + a150 + L"\\" + b150 + L"\\big.bin", "big.bin"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    h.platform.editor.path = row.document;
    h.files.AddFileOfSize(row.document, 100);
    h.files.AddFileOfSize(row.large, 2 * kMiB);
    h.Find();

    EXPECT_EQ(h.Output(), (std::vector<std::string>{"cpp type\n", Utf8(row.large) + ":2097152bytes\n",
                                                    Utf8(row.document) + ":100bytes\n"}));
    const std::string sent = h.Sent2113();
    EXPECT_EQ(sent.substr(sent.rfind("||") + 2), "*.obj;main.cpp;" + row.added);
  }
}

// An ignore list that can be neither read nor made says so in the trace, and the default list applies.
TEST(FindInFilesCases, IgnoreListThatCannotBeHadIsTracedAndTheDefaultListApplies) {
  const struct {
    const char* name;
    void (*setUp)(FakeFileSystem&);
  } rows[] = {
      {"held without sharing",
       [](FakeFileSystem& fs) { fs.Find(L"C:\\work\\ignoreext.txt")->heldWithoutSharing = true; }},
      {"missing, and the folder is not writable",
       [](FakeFileSystem& fs) {
         fs.RemoveFile(L"C:\\work\\ignoreext.txt");
         fs.Find(L"C:\\work")->readOnly = true;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    h.app.settings().flag(Setting::IgnoreLarge) = 0;
    row.setUp(h.files);
    h.Find();

    EXPECT_EQ(h.Output(), (std::vector<std::string>{"file open error!!\n", "cpp type\n"}));
    EXPECT_EQ(h.Sent2113(),
              Request("words", "C:\\src\\proj\\\\" + kCppMasks, kDefaultIgnoreList + ";main.cpp"));
  }
}

// The two settings decide apart: "Ignore LargeFile" alone decides the walk, "Ignore SelfFile" alone the
// document's name. A large file lies beside the document.
TEST(FindInFilesCases, IgnoreSelfAndIgnoreLargeEachAddTheirOwnPart) {
  const std::vector<std::string> kWalked = {"cpp type\n", "C:\\src\\proj\\big.dat:2097152bytes\n",
                                            "C:\\src\\proj\\main.cpp:100bytes\n"};
  const struct {
    bool ignoreSelf;
    bool ignoreLarge;
    std::string ignore;
    std::vector<std::string> output;
  } rows[] = {
      {true, true, "*.obj;main.cpp;big.dat", kWalked},
      {false, true, "*.obj;big.dat", kWalked},
      {true, false, "*.obj;main.cpp", {"cpp type\n"}},
      {false, false, "*.obj", {"cpp type\n"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "IgnoreSelf " << row.ignoreSelf << ", IgnoreLarge " << row.ignoreLarge);
    FindInFilesHarness h;
    h.app.settings().flag(Setting::IgnoreSelf) = row.ignoreSelf ? 1 : 0;
    h.app.settings().flag(Setting::IgnoreLarge) = row.ignoreLarge ? 1 : 0;
    h.files.AddFileOfSize(L"C:\\src\\proj\\big.dat", 2 * kMiB);
    h.Find();

    EXPECT_EQ(h.Calls(SeamCall::FindFirstFileExW), row.ignoreLarge ? 1 : 0) << "the folder is walked";
    EXPECT_EQ(h.Output(), row.output);
    EXPECT_EQ(h.Sent2113(), Request("words", "C:\\src\\proj\\\\" + kCppMasks, row.ignore));
  }
}

// Without a full path there is no folder to search: nothing is read, walked or sent. The editor
// answers a document never saved with its title; an answer that fills the whole buffer of 32,768
// characters has no terminator, and names no path that is known.
TEST(FindInFilesCases, DocumentPathThatIsNotFullGivesUpWithATrace) {
  const struct {
    const char* name;
    std::wstring path;
    std::size_t room;  // the characters the host writes at most
  } rows[] = {
      {"empty", L"", 260},
      {"the title of an untitled document", L"Untitled-1", 260},
      {"a title in Japanese", L"\u7121\u984c1", 260},
      {"a relative path", L"proj\\main.cpp", 260},
      {"a path from the root of the current drive", L"\\proj\\main.cpp", 260},
      {"a drive without a separator", L"C:main.cpp", 260},
      {"a server without a share", L"\\\\server", 260},
      {"a server and a separator", L"\\\\server\\", 260},
      {"a device path", L"\\\\.\\C:\\main.cpp", 260},
      {"a full path that fills the whole buffer, no terminator in it",
       L"C:\\" + std::wstring(200, L'd') + L"\\" + std::wstring(40000, L'n'), 32768},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    h.files.AddFolder(L"C:\\");
    h.files.AddFileOfSize(L"C:\\big.bin", 2 * kMiB);
    h.platform.editor.path = row.path;
    h.platform.editor.fileNameRoom = row.room;
    h.Find();

    EXPECT_TRUE(SequenceMatches(AskDocumentPath(), h.platform.editor.log()));
    EXPECT_EQ(h.Output(), std::vector<std::string>{"no path for find in files\n"});
    EXPECT_EQ(h.Calls(SeamCall::FileExists), 0) << "the ignore file is not read";
    EXPECT_EQ(h.Calls(SeamCall::FindFirstFileExW), 0) << "nothing is walked";
  }
}

// A document gets its request however long its path, from an editor that writes the whole path into
// 2106's buffer: the folder goes into the masks as it is, the document's name and the large file
// beside it into the ignore list.
TEST(FindInFilesCases, DocumentPathOfAnyLengthGetsItsRequest) {
  const std::wstring folder100(100, L'f');
  std::wstring share1000 = L"\\\\server\\share\\";  // 1,000 characters: nine folders of 100 and one of 75
  for (int i = 0; i < 9; ++i) share1000 += folder100 + L"\\";
  share1000 += std::wstring(75, L'h') + L"\\";
  const struct {
    const char* name;
    std::wstring folder;    // with its backslash
    std::wstring document;  // name and extension
    bool cpp;
  } rows[] = {
      {"a share", L"\\\\server\\share\\", L"main.cpp", true},
      {"a drive with a forward slash", L"c:/proj/", L"main.cpp", true},
      {"directory part of 255", L"C:\\" + std::wstring(253, L'd') + L"\\", L"x.c", true},
      {"directory part of 256", L"C:\\" + std::wstring(254, L'd') + L"\\", L"x.c", true},
      {"a folder of 265 characters",
       L"C:\\" + folder100 + L"\\" + folder100 + L"\\" + std::wstring(60, L'g') + L"\\", L"main.cpp", true},
      {"a folder of 1,000 characters on a share", share1000, L"main.cpp", true},
      {"name of 256", L"C:\\", std::wstring(256, L'n') + L".c", true},
      {"extension of 256", L"C:\\", L"x." + std::wstring(255, L'e'), false},
      {"a path of 32,767 characters", L"C:\\" + std::wstring(200, L'd') + L"\\", std::wstring(32563, L'n'),
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    const std::wstring path = row.folder + row.document;
    h.platform.editor.path = path;
    h.platform.editor.fileNameRoom = path.size() + 1;
    h.files.AddFolder(row.folder);
    h.files.AddFileOfSize(path, 100);
    h.files.AddFileOfSize(row.folder + L"big.bin", 2 * kMiB);
    h.Find();

    const std::string masks = Utf8(row.folder) + "\\" + (row.cpp ? kCppMasks : kEveryFileMask);
    EXPECT_TRUE(SequenceMatches(
        Join(FindInFilesAfterWalk(Request("words", masks, "*.obj;" + Utf8(row.document) + ";big.bin")),
             kAfterAccepted),
        h.platform.editor.log()));
  }
}

// A document the editor names in the long form is a full path: its folder is walked as named, never
// given the long form a second time, its trace lines keep the form it came in, and the editor's find in
// files is given the folder in its plain form, as a user would type it.
TEST(FindInFilesCases, DocumentNamedInTheLongFormIsWalkedAsNamedAndSearchedInItsPlainForm) {
  const std::wstring deep = std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b');
  const struct {
    const char* name;
    std::wstring longFolder;   // as the editor names it, with its backslash
    std::wstring plainFolder;  // the same folder as the fake holds it
  } rows[] = {
      {"a drive", L"\\\\?\\C:\\src\\proj\\", L"C:\\src\\proj\\"},
      {"a share", L"\\\\?\\UNC\\server\\share\\proj\\", L"\\\\server\\share\\proj\\"},
      {"a drive, past MAX_PATH", L"\\\\?\\C:\\" + deep + L"\\", L"C:\\" + deep + L"\\"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    h.platform.editor.path = row.longFolder + L"main.cpp";
    h.platform.editor.fileNameRoom = 32768;
    h.files.AddFileOfSize(row.plainFolder + L"main.cpp", 100);
    h.files.AddFileOfSize(row.plainFolder + L"sub\\big.bin", 2 * kMiB);
    h.Find();

    const std::wstring top = row.longFolder.substr(0, row.longFolder.size() - 1);
    EXPECT_EQ(h.files.searchPatterns, (std::vector<std::wstring>{top + L"\\*.*", top + L"\\sub\\*.*"}));
    EXPECT_EQ(h.Output(), (std::vector<std::string>{"cpp type\n", Utf8(top + L"\\main.cpp:100bytes\n"),
                                                    Utf8(top + L"\\sub\\big.bin:2097152bytes\n")}));
    EXPECT_EQ(h.Sent2113(),
              Request("words", Utf8(row.plainFolder) + "\\" + kCppMasks, "*.obj;main.cpp;big.bin"));
  }
}

// With "Search Project" on, the find in files takes the repository's top folder above the document,
// C:\src: its .gitignore's names join the ignore list after the user's patterns, with the repository's
// own entries, and the walk goes to every level but enters no folder whose name the list holds.
// Without a repository, or with the setting off, the search is today's, over the document's folder.
TEST(FindInFilesCases, SearchProjectSearchesFromTheRepositorysTopAndLeavesOutWhatItIgnores) {
  const std::string kGitIgnore = "node_modules/\nbuild\n/dist\n# generated\n";
  const auto addTree = [](FakeFileSystem& fs) {
    fs.AddFileOfSize(L"C:\\src\\a\\b\\c\\d\\deep.bin", 2 * kMiB);  // four levels down
    fs.AddFileOfSize(L"C:\\src\\core\\def.cpp", 2 * kMiB);
    fs.AddFileOfSize(L"C:\\src\\node_modules\\pkg\\index.js", 2 * kMiB);
    fs.AddFileOfSize(L"C:\\src\\build\\out.o", 2 * kMiB);
    fs.AddFileOfSize(L"C:\\src\\x.obj\\big.bin", 2 * kMiB);  // a folder the user's "*.obj" names
  };
  const std::string projectMasks = "C:\\src\\\\" + kCppMasks;
  const std::string todaysMasks = "C:\\src\\proj\\\\" + kCppMasks;
  const struct {
    const char* name;
    bool searchProject;
    std::function<void(FakeFileSystem&)> repository;
    std::string masks;
    std::string ignore;
    std::vector<std::string> output;
  } rows[] = {
      {"a repository with a .gitignore",
       true,
       [&kGitIgnore](FakeFileSystem& fs) {
         fs.AddFolder(L"C:\\src\\.git\\objects");
         fs.AddFileOfSize(L"C:\\src\\.git\\objects\\pack.bin", 2 * kMiB);
         fs.AddFile(L"C:\\src\\.gitignore", kGitIgnore);
       },
       projectMasks,
       "*.obj;node_modules;build;.git;.hg;.svn;main.cpp;deep.bin;def.cpp",
       {"project folder C:\\src: 2 .gitignore lines joined the ignore list, 1 left out\n", "cpp type\n",
        "C:\\src\\.gitignore:38bytes\n", "C:\\src\\a\\b\\c\\d\\deep.bin:2097152bytes\n",
        "C:\\src\\core\\def.cpp:2097152bytes\n", "C:\\src\\proj\\main.cpp:100bytes\n"}},
      {"a worktree's .git file and no .gitignore",
       true,
       [](FakeFileSystem& fs) { fs.AddFile(L"C:\\src\\.git", "gitdir: C:/main/.git/worktrees/src\n"); },
       projectMasks,
       "*.obj;.git;.hg;.svn;main.cpp;deep.bin;out.o;def.cpp;index.js",
       {"project folder C:\\src: 0 .gitignore lines joined the ignore list, 0 left out\n", "cpp type\n",
        "C:\\src\\.git:35bytes\n", "C:\\src\\a\\b\\c\\d\\deep.bin:2097152bytes\n",
        "C:\\src\\build\\out.o:2097152bytes\n", "C:\\src\\core\\def.cpp:2097152bytes\n",
        "C:\\src\\node_modules\\pkg\\index.js:2097152bytes\n", "C:\\src\\proj\\main.cpp:100bytes\n"}},
      {"a .gitignore that cannot be read",
       true,
       [&kGitIgnore](FakeFileSystem& fs) {
         fs.AddFolder(L"C:\\src\\.hg");
         fs.AddFile(L"C:\\src\\.gitignore", kGitIgnore).heldWithoutSharing = true;
       },
       projectMasks,
       "*.obj;.git;.hg;.svn;main.cpp;deep.bin;out.o;def.cpp;index.js",
       {"C:\\src\\.gitignore cannot be read\n",
        "project folder C:\\src: 0 .gitignore lines joined the ignore list, 0 left out\n", "cpp type\n",
        "C:\\src\\.gitignore:38bytes\n", "C:\\src\\a\\b\\c\\d\\deep.bin:2097152bytes\n",
        "C:\\src\\build\\out.o:2097152bytes\n", "C:\\src\\core\\def.cpp:2097152bytes\n",
        "C:\\src\\node_modules\\pkg\\index.js:2097152bytes\n", "C:\\src\\proj\\main.cpp:100bytes\n"}},
      {"no repository up to the root: today's search",
       true,
       [](FakeFileSystem&) {},
       todaysMasks,
       "*.obj;main.cpp",
       {"no project folder above C:\\src\\proj\\\n", "cpp type\n", "C:\\src\\proj\\main.cpp:100bytes\n"}},
      {"the setting off: today's search",
       false,
       [&kGitIgnore](FakeFileSystem& fs) {
         fs.AddFolder(L"C:\\src\\.git");
         fs.AddFile(L"C:\\src\\.gitignore", kGitIgnore);
       },
       todaysMasks,
       "*.obj;main.cpp",
       {"cpp type\n", "C:\\src\\proj\\main.cpp:100bytes\n"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    h.app.settings().flag(Setting::SearchProject) = row.searchProject ? 1 : 0;
    addTree(h.files);
    row.repository(h.files);
    h.Find();

    EXPECT_TRUE(SequenceMatches(
        Join({{2106, 280, ""}, {2106, 280, ""}, {2113, 0, Request("words", row.masks, row.ignore)}},
             kAfterAccepted),
        h.platform.editor.log()));
    EXPECT_EQ(h.Output(), row.output);
    if (!row.searchProject) {
      EXPECT_EQ(h.Calls(SeamCall::FileExists), 1) << "only for the ignore file";
    }
  }
}

// The repository's names join the ignore list whether or not large files are left out; without
// "Ignore SelfFile" the document's name does not.
TEST(FindInFilesCases, SearchProjectsIgnoresJoinWithoutTheWalkAndWithoutTheDocumentsName) {
  const struct {
    bool ignoreSelf;
    std::string ignore;
  } rows[] = {{true, "*.obj;out;*.log;.git;.hg;.svn;main.cpp"}, {false, "*.obj;out;*.log;.git;.hg;.svn"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ignoreSelf);
    FindInFilesHarness h;
    h.app.settings().flag(Setting::SearchProject) = 1;
    h.app.settings().flag(Setting::IgnoreLarge) = 0;
    h.app.settings().flag(Setting::IgnoreSelf) = row.ignoreSelf ? 1 : 0;
    h.files.AddFolder(L"C:\\src\\proj\\.svn");
    h.files.AddFile(L"C:\\src\\proj\\.gitignore", "\xef\xbb\xbfout/\r\n*.log\r\n!keep.log");
    h.Find();

    EXPECT_EQ(h.Sent2113(), Request("words", "C:\\src\\proj\\\\" + kCppMasks, row.ignore));
    EXPECT_EQ(h.Calls(SeamCall::FindFirstFileExW), 0) << "nothing is walked";
    EXPECT_EQ(h.Output(),
              (std::vector<std::string>{
                  "project folder C:\\src\\proj: 2 .gitignore lines joined the ignore list, 1 left out\n",
                  "cpp type\n"}));
  }
}

// The fake host knows one information command of 2106, the file name of the current document: any
// other (the narrow name, reading or changing the encoding) or another document fails the test, as
// the real editor would do something else with it.
TEST(FindInFilesCases, FakeHostFailsTheTestFor2106AskingAnythingButTheCurrentFileName) {
  const struct {
    const char* name;
    std::uintptr_t wParam;
  } rows[] = {
      {"the narrow file name", 278},
      {"read the encoding", 256},
      {"change the encoding", 257},
      {"the file name of the first document", 280 | (1u << 16)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    wchar_t buffer[280] = {};
    EXPECT_NONFATAL_FAILURE(h.hostWindow.SendAddress(host::kGetInformation, row.wParam, buffer),
                            "2106 runs information command");
    EXPECT_EQ(buffer[0], L'\0') << "nothing written";
  }
  PluginHarness h;
  wchar_t buffer[280] = {};
  h.platform.editor.path = L"C:\\d\\f.txt";
  h.hostWindow.SendAddress(host::kGetInformation, 280, buffer);
  EXPECT_EQ(std::wstring(buffer), L"C:\\d\\f.txt");
}

// The word, the masks and the ignore list go as narrow text with 2113 when the system's ANSI code page
// holds every character of all three, each by its own form and not by a look-alike, else all three as
// wide text with 2114: one request, of the same values. The log shows narrow texts in their bytes and
// wide ones in UTF-8.
TEST(FindInFilesCases, TextsTheCodePageCannotHoldGoAsWideTextInTheSameRequest) {
  const std::string cppMasks = "C:\\src\\proj\\\\" + kCppMasks;
  const std::wstring document = L"C:\\src\\proj\\main.cpp";
  const struct {
    const char* name;
    std::uint32_t codePage;
    std::wstring word;
    std::wstring path;       // the document's
    std::string ignoreFile;  // its bytes
    std::wstring largeFile;  // one more file over 1 MiB in the document's folder; none when empty
    host::Message message;
    std::string request;
  } rows[] = {
      {"all ASCII: narrow, as it always was", 1252, L"words", document, "*.obj", L"", host::kFindInFiles,
       Request("words", cppMasks, "*.obj;main.cpp")},
      {"Western: an accented word goes in its byte", 1252, L"caf\u00e9", document, "*.obj", L"",
       host::kFindInFiles, Request("caf\xe9", cppMasks, "*.obj;main.cpp")},
      {"Western: U+0100 has only a look-alike", 1252, L"\u0100bc", document, "*.obj", L"",
       host::kFindInFilesWide,
       Request("\xc4\x80"
               "bc",
               cppMasks, "*.obj;main.cpp")},
      {"Western: word with U+03A9", 1252, L"\u03a9mega", document, "*.obj", L"", host::kFindInFilesWide,
       Request("\xce\xa9mega", cppMasks, "*.obj;main.cpp")},
      {"Western: word of U+4E2D", 1252, L"\u4e2d", document, "*.obj", L"", host::kFindInFilesWide,
       Request("\xe4\xb8\xad", cppMasks, "*.obj;main.cpp")},
      {"Western: folder name with U+4E2D, the masks and the document's name", 1252, L"words",
       L"C:\\src\\\u4e2d\\main.cpp", "*.obj", L"", host::kFindInFilesWide,
       Request("words", "C:\\src\\\xe4\xb8\xad\\\\" + kCppMasks, "*.obj;main.cpp")},
      {"Western: ignore-file pattern in a byte the code page reads as U+20AC", 1252, L"words", document,
       "*.\x80;*.obj", L"", host::kFindInFiles, Request("words", cppMasks, "*.\x80;*.obj;main.cpp")},
      {"Western: large file named with U+4E2D", 1252, L"words", document, "*.obj",
       L"C:\\src\\proj\\\u4e2d.bin", host::kFindInFilesWide,
       Request("words", cppMasks, "*.obj;main.cpp;\xe4\xb8\xad.bin")},
      {"Japanese: word of U+4E2D in its two bytes", 932, L"\u4e2d", document, "*.obj", L"",
       host::kFindInFiles, Request("\x92\x86", cppMasks, "*.obj;main.cpp")},
      {"Japanese: word with U+03A9", 932, L"\u03a9mega", document, "*.obj", L"", host::kFindInFiles,
       Request("\x83\xb6mega", cppMasks, "*.obj;main.cpp")},
      {"Japanese: folder and pattern in double bytes", 932, L"words", L"C:\\src\\\u8868\\main.cpp",
       "*.\x93\xfa;*.obj", L"", host::kFindInFiles,
       Request("words", "C:\\src\\\x95\x5c\\\\" + kCppMasks, "*.\x93\xfa;*.obj;main.cpp")},
      {"Japanese: an accented word has no form", 932, L"caf\u00e9", document, "*.obj", L"",
       host::kFindInFilesWide, Request("caf\xc3\xa9", cppMasks, "*.obj;main.cpp")},
      {"UTF-8: word of U+4E2D", 65001, L"\u4e2d", document, "*.obj", L"", host::kFindInFiles,
       Request("\xe4\xb8\xad", cppMasks, "*.obj;main.cpp")},
      {"UTF-8: a character past U+FFFF", 65001, L"\xd83d\xde00", document, "*.obj", L"", host::kFindInFiles,
       Request("\xf0\x9f\x98\x80", cppMasks, "*.obj;main.cpp")},
      {"UTF-8: half of a surrogate pair has no form", 65001, L"a\xd83d", document, "*.obj", L"",
       host::kFindInFilesWide, Request(Utf8(L"a\xd83d"), cppMasks, "*.obj;main.cpp")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    h.platform.ansiCodePage = row.codePage;
    h.app.settings().flag(Setting::ToClipboard) = 1;
    h.files.Find(L"C:\\work\\ignoreext.txt")->text = row.ignoreFile;
    h.files.AddFileOfSize(row.path, 100);
    if (!row.largeFile.empty()) h.files.AddFileOfSize(row.largeFile, 2 * kMiB);
    h.platform.editor.path = row.path;
    h.Find(row.word.c_str());

    EXPECT_TRUE(SequenceMatches(Join(FindInFilesAfterWalk(row.request, kAll, row.message), kAfterAccepted),
                                h.platform.editor.log()));
    EXPECT_EQ(h.platform.clipboardText, row.word);
  }
}

TEST(FindInFilesCases, RequestRefusedSendsNothingMoreAndLeavesTheClipboardAlone) {
  const struct {
    std::wstring word;
    host::Message message;
  } rows[] = {{L"words", host::kFindInFiles}, {L"\u03a9mega", host::kFindInFilesWide}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    FindInFilesHarness h;
    h.app.settings().flag(Setting::IgnoreLarge) = 0;
    h.app.settings().flag(Setting::ToClipboard) = 1;
    h.platform.clipboardText = L"before";
    h.platform.editor.findInFilesAnswer = 0;
    h.Find(row.word.c_str());

    EXPECT_TRUE(SequenceMatches(
        FindInFiles(Request(Utf8(row.word), "C:\\src\\proj\\\\" + kCppMasks, "*.obj;main.cpp"), kAll,
                    row.message),
        h.platform.editor.log()));
    EXPECT_EQ(h.platform.clipboardText, L"before");
    EXPECT_TRUE(h.platform.allocations.empty());
  }
}

TEST(FindInFilesCases, RequestAcceptedPutsTheSelectionBackAndCopiesTheWordWhateverTheLastWord) {
  const struct {
    const char* name;
    bool toClipboard;
    const wchar_t* lastWord;
    const wchar_t* clipboard;
  } rows[] = {
      {"clipboard on", true, L"old", L"words"},
      {"clipboard on, word equal to the last word", true, L"words", L"words"},
      {"clipboard off", false, L"old", L"before"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindInFilesHarness h;
    h.app.settings().flag(Setting::IgnoreLarge) = 0;
    h.app.settings().flag(Setting::ToClipboard) = row.toClipboard ? 1 : 0;
    h.platform.clipboardText = L"before";
    std::wcscpy(h.app.searchState().LastWord, row.lastWord);
    h.Find();

    EXPECT_TRUE(
        SequenceMatches(Join(FindInFiles(Request("words", "C:\\src\\proj\\\\" + kCppMasks, "*.obj;main.cpp")),
                             kAfterAccepted),
                        h.platform.editor.log()));
    EXPECT_EQ(h.platform.clipboardText, row.clipboard);
    EXPECT_EQ(h.LastWord(), row.lastWord);
  }
}

TEST(FindInFilesCases, ControlDoubleClickSendsTheRequestAndALaterFindInTheDocumentKeepsItsLastWord) {
  FindInFilesHarness h;
  std::wcscpy(h.app.searchState().LastWord, L"old");
  h.platform.Press(kControlKey);
  h.DoubleClick();

  EXPECT_TRUE(SequenceMatches(
      Sequence({FirstPass(), ReadWord(),
                FindInFilesAfterWalk(Request("words", "C:\\src\\proj\\\\" + kCppMasks, "*.obj;main.cpp")),
                kAfterAccepted}),
      h.platform.editor.log()));
  EXPECT_EQ(h.platform.traces.back(), L"\n") << "the event ends as usual";
  EXPECT_EQ(h.LastWord(), L"old");

  // The accepted request leaves two characters selected (2076 with 2): select the word again.
  h.platform.Release(kControlKey);
  h.platform.editor.SelectWord(2, 4, 9);
  h.platform.editor.ClearLog();
  h.DoubleClick();
  EXPECT_EQ(h.Sent(2101), 1);
  EXPECT_NE(h.platform.TraceText().find(L"(old:words)"), std::wstring::npos) << Utf8(h.platform.TraceText());
  EXPECT_EQ(h.LastWord(), L"words");
}

}  // namespace
}  // namespace wordpluck::testing
