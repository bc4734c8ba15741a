// The seam's contract, held alike against the fake and the system. Files and folders: what the find in files
// and its ignore list rely on.
#include <ostream>
#include <string>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(FileContract)

namespace {

constexpr std::uint32_t kDirectory = kAttributeDirectory;
constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct Listed {
  std::string name;
  bool folder;
  bool operator==(const Listed& other) const { return name == other.name && folder == other.folder; }
};
void PrintTo(const Listed& entry, std::ostream* out) { *out << entry.name << (entry.folder ? "\\" : ""); }

// Every entry a search of pattern gives, in its order; an empty list when it cannot start.
std::vector<Listed> List(FileService& files, const std::wstring& pattern) {
  std::vector<Listed> listed;
  DirectoryEntry entry;
  const FindHandle search = files.FindFirstFileExW(pattern, entry);
  if (search == FindHandle::Invalid) return listed;
  do {
    listed.push_back({Narrow(entry.name), (entry.attributes & kDirectory) != 0});
  } while (files.FindNextFileW(search, entry));
  EXPECT_FALSE(files.FindNextFileW(search, entry)) << "the end of a search stays the end";
  files.FindClose(search);
  return listed;
}

// Wine and NTFS list a folder's entries by name compared in upper case, "." and ".." first, whatever
// order they were made in; FAT lists them in the order they were made, so on Windows this holds for
// an NTFS temporary folder only. The walk of the find in files keeps this order.
TEST_P(FileContract, SearchListsDotEntriesThenEveryEntryOnceByUpperCaseName) {
  for (const wchar_t* name : {L"b.txt", L"_under", L"A.txt", L"c.TXT", L"a2"}) under().MakeFile(name, "x");
  under().MakeFolder(L"Zed");
  under().MakeFile(L"Zed\\inner.txt", "x");
  const std::vector<Listed> expected = {{".", true},   {"..", true},     {"A.txt", false},
                                        {"a2", false}, {"b.txt", false}, {"c.TXT", false},
                                        {"Zed", true}, {"_under", false}};
  for (const std::wstring& pattern : {under().Folder() + L"\\*.*", under().Folder() + L"\\\\*.*"}) {
    SCOPED_TRACE(Narrow(pattern));
    EXPECT_EQ(List(platform(), pattern), expected);
  }
}

TEST_P(FileContract, SearchOfAMissingFolderOrOfAFileCannotStart) {
  under().MakeFile(L"file.txt", "x");
  for (const wchar_t* folder : {L"missing", L"file.txt"}) {
    SCOPED_TRACE(Narrow(folder));
    DirectoryEntry entry;
    EXPECT_EQ(platform().FindFirstFileExW(under().Folder() + L"\\" + folder + L"\\*.*", entry),
              FindHandle::Invalid);
  }
}

// The entry of name in its folder's listing, as the search gives it.
DirectoryEntry ListedEntry(FileService& files, const std::wstring& folder, const std::wstring& name) {
  DirectoryEntry entry;
  DirectoryEntry found;
  const FindHandle search = files.FindFirstFileExW(folder + L"\\*.*", entry);
  if (search == FindHandle::Invalid) return found;
  do {
    if (entry.name == name) found = entry;
  } while (files.FindNextFileW(search, entry));
  files.FindClose(search);
  return found;
}

// The listing carries each file's size, the low 32 bits with the high ones beside, whoever holds the
// file open and however they share it: the walk measures files without opening them.
TEST_P(FileContract, ListingGivesEverySizeInTwoHalvesWhoeverHoldsTheFile) {
  const struct {
    const wchar_t* name;
    std::uint64_t size;
    bool held;
    PlatformUnderTest::Hold hold;
  } rows[] = {
      {L"empty", 0, false, PlatformUnderTest::Hold::WithoutSharing},
      {L"five", 5, false, PlatformUnderTest::Hold::WithoutSharing},
      {L"over1MiB", kMiB + 1, false, PlatformUnderTest::Hold::WithoutSharing},
      {L"beyond4GiB", 4 * kGiB + 5, false, PlatformUnderTest::Hold::WithoutSharing},
      {L"locked.db", kMiB + 7, true, PlatformUnderTest::Hold::WithoutSharing},
      {L"growing.log", kMiB + 9, true, PlatformUnderTest::Hold::WritingSharingReadAndWrite},
  };
  for (const auto& row : rows) {
    if (row.size <= 5) {
      under().MakeFile(row.name, std::string(row.size, 'x'));
    } else {
      under().MakeLargeFile(row.name, row.size);
    }
    if (row.held) under().HoldOpen(row.name, row.hold);
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.name));
    const DirectoryEntry entry = ListedEntry(platform(), under().Folder(), row.name);
    EXPECT_EQ(entry.name, row.name);
    EXPECT_EQ(entry.sizeLow, static_cast<std::uint32_t>(row.size));
    EXPECT_EQ(entry.sizeHigh, static_cast<std::uint32_t>(row.size >> 32));
  }
}

TEST_P(FileContract, ExistenceAsksForAFileOrAFolderInAnyCase) {
  under().MakeFile(L"ignoreext.txt", "");
  under().MakeFolder(L"sub");
  const struct {
    const wchar_t* name;
    bool exists;
  } rows[] = {{L"ignoreext.txt", true}, {L"IGNOREEXT.TXT", true}, {L"sub", true}, {L"missing.txt", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.name));
    EXPECT_EQ(platform().FileExists(under().Folder() + L"\\" + row.name), row.exists);
  }
}

// Every line ReadLine gives from a stream opened with mode on the file, count bytes at a time.
std::vector<std::string> Lines(Platform& platform, const std::wstring& path, const wchar_t* mode, int count) {
  std::vector<std::string> lines;
  const StreamHandle stream = platform.OpenStream(path, mode);
  if (stream == StreamHandle::None) return {"(cannot open)"};
  std::vector<char> line(static_cast<std::size_t>(count) + 1, '#');
  while (platform.ReadLine(stream, line.data(), count)) lines.emplace_back(line.data());
  platform.CloseStream(stream);
  return lines;
}

// Text mode drops a carriage return before a line feed; binary mode gives the bytes as they are, those
// of a code page's double-byte characters ("\x82\xa0") included.
TEST_P(FileContract, StreamsReadLinesInTextOrBinaryModeCutToTheBuffer) {
  under().MakeFile(L"lines.txt", "first\r\nsecond\r\nlone\rcr\nlast");
  under().MakeFile(L"bytes.txt", "*.\x82\xa0;*.\xe9\r\nnext");
  under().MakeFile(L"empty.txt", "");
  const std::wstring lines = under().Folder() + L"\\lines.txt";
  const std::wstring empty = under().Folder() + L"\\empty.txt";
  EXPECT_EQ(Lines(platform(), lines, L"r", 64),
            (std::vector<std::string>{"first\n", "second\n", "lone\rcr\n", "last"}));
  EXPECT_EQ(Lines(platform(), lines, L"r", 4),
            (std::vector<std::string>{"fir", "st\n", "sec", "ond", "\n", "lon", "e\rc", "r\n", "las", "t"}));
  EXPECT_EQ(Lines(platform(), empty, L"r", 64), std::vector<std::string>{});
  EXPECT_EQ(Lines(platform(), lines, L"rb", 64),
            (std::vector<std::string>{"first\r\n", "second\r\n", "lone\rcr\n", "last"}));
  EXPECT_EQ(Lines(platform(), under().Folder() + L"\\bytes.txt", L"rb", 64),
            (std::vector<std::string>{"*.\x82\xa0;*.\xe9\r\n", "next"}));
  EXPECT_EQ(Lines(platform(), empty, L"rb", 64), std::vector<std::string>{});
}

// Every chunk ReadBytes gives from a stream opened with mode on the file, count bytes at a time, until
// it answers 0; "(error)" when it answers less.
std::vector<std::string> Chunks(Platform& platform, const std::wstring& path, const wchar_t* mode,
                                int count) {
  const StreamHandle stream = platform.OpenStream(path, mode);
  if (stream == StreamHandle::None) return {"(cannot open)"};
  std::vector<std::string> chunks;
  std::vector<char> buffer(static_cast<std::size_t>(count));
  for (int read; (read = platform.ReadBytes(stream, buffer.data(), count)) != 0;) {
    if (read < 0) {
      chunks.emplace_back("(error)");
      break;
    }
    chunks.emplace_back(buffer.data(), static_cast<std::size_t>(read));
  }
  platform.CloseStream(stream);
  return chunks;
}

// Binary mode gives the bytes as the file holds them, a byte-order mark, carriage returns and bytes of
// any value included, count at a time and the rest at the end; text mode drops a carriage return
// before a line feed.
TEST_P(FileContract, StreamsReadBytesAsTheFileHoldsThemInBinaryMode) {
  const std::string bytes = "\xef\xbb\xbfname/\r\n*.log\r\n\x80\xff";
  under().MakeFile(L"bytes.txt", bytes);
  under().MakeFile(L"empty.txt", "");
  const std::wstring path = under().Folder() + L"\\bytes.txt";
  EXPECT_EQ(Chunks(platform(), path, L"rb", 64), std::vector<std::string>{bytes});
  EXPECT_EQ(Chunks(platform(), path, L"rb", 8),
            (std::vector<std::string>{"\xef\xbb\xbfname/", "\r\n*.log\r", "\n\x80\xff"}));
  EXPECT_EQ(Chunks(platform(), path, L"r", 64),
            std::vector<std::string>{"\xef\xbb\xbfname/\n*.log\n\x80\xff"});
  EXPECT_EQ(Chunks(platform(), under().Folder() + L"\\empty.txt", L"rb", 64), std::vector<std::string>{});
}

// Past MAX_PATH, a file and its folder are found and opened through the long form, "\\?\C:\...", as
// Windows takes it from a DLL (Wine takes the usual form too, which the contract leaves out).
TEST_P(FileContract, LongFormFindsAndOpensWhatLiesPastMaxPath) {
  std::wstring relative;
  for (wchar_t c = L'a'; c <= L'c'; ++c) {
    relative += (relative.empty() ? L"" : L"\\") + std::wstring(100, c);
    under().MakeFolder(relative);
  }
  under().MakeFile(relative + L"\\.gitignore", "build\n");
  const std::wstring longForm = L"\\\\?\\" + under().Folder() + L"\\" + relative;
  ASSERT_GE(longForm.size(), 260u);
  EXPECT_TRUE(platform().FileExists(longForm + L"\\.gitignore"));
  EXPECT_TRUE(platform().FileExists(longForm));
  EXPECT_FALSE(platform().FileExists(longForm + L"\\.git"));
  EXPECT_EQ(Chunks(platform(), longForm + L"\\.gitignore", L"rb", 64), std::vector<std::string>{"build\n"});
}

// A read-only file opened for update is refused by Windows (and the fake); Wine run as root, as the
// tests run, opens it, since root passes over the permission Wine maps the attribute to. The contract
// leaves that case out.
TEST_P(FileContract, StreamsOpenWhatTheirModeAndTheFolderAllow) {
  under().MakeFolder(L"folder");
  under().MakeFile(L"locked.txt", "held");
  under().MakeFile(L"growing.log", "grows\n");
  under().HoldOpen(L"locked.txt", PlatformUnderTest::Hold::WithoutSharing);
  under().HoldOpen(L"growing.log", PlatformUnderTest::Hold::WritingSharingReadAndWrite);
  const struct {
    const wchar_t* name;
    const wchar_t* mode;
    bool opens;
  } rows[] = {
      {L"missing.txt", L"r", false},
      {L"folder", L"r", false},
      {L"missing\\new.txt", L"w+", false},  // in a folder that is not there
      {L"locked.txt", L"r", false},
      {L"growing.log", L"r", true},  // the C runtime shares reading and writing
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.name) + " " + Narrow(row.mode));
    const StreamHandle stream = platform().OpenStream(under().Folder() + L"\\" + row.name, row.mode);
    EXPECT_EQ(stream != StreamHandle::None, row.opens);
    if (stream != StreamHandle::None) platform().CloseStream(stream);
  }
}

TEST_P(FileContract, StreamMadeWithWPlusHoldsWhatWasWritten) {
  const std::wstring path = under().Folder() + L"\\ignoreext.txt";
  const StreamHandle made = platform().OpenStream(path, L"w+");
  ASSERT_NE(made, StreamHandle::None);
  EXPECT_TRUE(platform().WriteText(made, "*.exe;*.dll"));
  EXPECT_TRUE(platform().CloseStream(made));
  EXPECT_TRUE(platform().FileExists(path));
  EXPECT_EQ(Lines(platform(), path, L"r", 64), std::vector<std::string>{"*.exe;*.dll"});
}

// A new file made for binary writing holds the bytes as written: no line feed becomes CR LF.
TEST_P(FileContract, NewStreamMadeForBinaryWritingHoldsTheBytesAsWritten) {
  const std::wstring path = under().Folder() + L"\\made.txt";
  const StreamHandle made = platform().CreateNewStream(path, L"wb+");
  ASSERT_NE(made, StreamHandle::None);
  EXPECT_TRUE(platform().WriteText(made, "*.\x82\xa0\n*.b"));
  EXPECT_TRUE(platform().CloseStream(made));
  EXPECT_EQ(Lines(platform(), path, L"rb", 64), (std::vector<std::string>{"*.\x82\xa0\n", "*.b"}));
}

// Only a file that nobody holds open can be removed: neither another program, however it shares the
// file, nor a stream of this process, since none of them shares deletion.
TEST_P(FileContract, RemoveDeletesOnlyAFileNobodyHoldsOpen) {
  under().MakeFile(L"made.txt", "*.exe");
  under().MakeFile(L"locked.txt", "held");
  under().MakeFile(L"growing.log", "grows\n");
  under().MakeFile(L"read.txt", "ours");
  under().MakeFolder(L"folder");
  under().HoldOpen(L"locked.txt", PlatformUnderTest::Hold::WithoutSharing);
  under().HoldOpen(L"growing.log", PlatformUnderTest::Hold::WritingSharingReadAndWrite);
  const StreamHandle reading = platform().OpenStream(under().Folder() + L"\\read.txt", L"r");
  ASSERT_NE(reading, StreamHandle::None);
  const struct {
    const wchar_t* name;
    bool removed;
  } rows[] = {
      {L"made.txt", true},    {L"missing.txt", false}, {L"folder", false},
      {L"locked.txt", false}, {L"growing.log", false}, {L"read.txt", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.name));
    const std::wstring path = under().Folder() + L"\\" + row.name;
    const bool existed = platform().FileExists(path);
    EXPECT_EQ(platform().RemoveFile(path), row.removed);
    EXPECT_EQ(platform().FileExists(path), existed && !row.removed);
  }
  platform().CloseStream(reading);
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
