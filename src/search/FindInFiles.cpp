#include "search/FindInFiles.h"

#include <string>
#include <vector>

#include "host/HostRecords.h"
#include "search/ClipboardCopy.h"
#include "search/FileScan.h"
#include "search/IgnoreList.h"
#include "search/Selection.h"
#include "support/PathSplit.h"
#include "support/TextCompare.h"

namespace wordpluck {

namespace {

constexpr std::uint32_t kLargeFileLimit = 0x100000;  // a file larger than 1 MiB is left out
constexpr int kDocumentPathLength = 280;             // characters: more than a full path needs
const wchar_t kCppMasks[] = L"*.cpp;*.cxx;*.c;*.cc;*.h;*.hpp;*.inl;*.rc";
const wchar_t* const kCppExtensions[] = {L".cpp", L".cxx", L".c", L".h", L".hpp"};

enum class DocumentPath { Split, Missing, TooLong };

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A drive letter, a colon and a separator ("C:\..."), or a share ("\\server\share..."): a path the
// walk and the search can start from. The host answers a document that was never saved with its
// title ("Untitled-1", in the user's language), which names no folder: taken as a path it would make
// the walk and the search take the root of the current drive.
bool IsFullPath(const wchar_t* path) {
  const wchar_t c = path[0];
  const bool letter = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
  if (letter && path[1] == L':' && IsSeparator(path[2])) return true;
  if (!IsSeparator(path[0]) || !IsSeparator(path[1])) return false;
  // The server's name, a separator, and at least one character of the share's.
  const wchar_t* at = path + 2;
  if (*at == L'\0' || IsSeparator(*at)) return false;
  if ((*at == L'?' || *at == L'.') && IsSeparator(at[1])) return false;  // a device name, not a server
  while (*at != L'\0' && !IsSeparator(*at)) ++at;
  return *at != L'\0' && at[1] != L'\0' && !IsSeparator(at[1]);
}

// Asks the host for the document's file name and splits it.
DocumentPath ReadDocumentPath(const host::HostWindow& host, PathParts& parts) {
  wchar_t path[kDocumentPathLength] = {};
  host.SendAddress(host::kGetInformation,
                   host::InformationParam(host::kInformationFileNameWide, host::kCurrentDocument), path);
  path[kDocumentPathLength - 1] =
      L'\0';  // a host that filled the whole buffer cannot make the split read past it
  if (!IsFullPath(path)) return DocumentPath::Missing;
  return SplitPath(path, parts) ? DocumentPath::Split : DocumentPath::TooLong;
}

// Traces every file of the folder tree with its size and appends ";name.ext" for each large one.
void AppendLargeFiles(const SearchContext& context, const std::wstring& folder, std::wstring& ignoreList) {
  PathParts parts;
  const std::vector<ListedFile> listed = CollectFiles(context.files, 0, folder);
  for (const ListedFile& file : listed) {
    context.trace.Print(L"%s:%dbytes\n", file.path.c_str(), static_cast<std::int32_t>(file.size));
    if (file.size <= kLargeFileLimit) continue;
    if (!SplitPath(file.path.c_str(), parts)) continue;  // a name too long for the split buffers is skipped
    ignoreList += context.strlib.Format(L";%s%s", parts.name, parts.extension);
  }
}

// The texts go as narrow text in the ANSI code page (2113) when all three convert without loss, else
// all three as wide text (2114), so that the host searches for what was double-clicked. True when the
// host accepted the request.
bool SendRequest(const SearchContext& context, const host::HostWindow& host, const wchar_t* word,
                 const std::wstring& masks, const std::wstring& ignoreList) {
  const Tstrlibc& strlib = context.strlib;
  std::string narrowWord;
  std::string narrowMasks;
  std::string narrowIgnore;
  const bool wordFits = strlib.ToNarrowExactly(word, narrowWord);
  const bool masksFit = strlib.ToNarrowExactly(masks, narrowMasks);
  const bool ignoreFits = strlib.ToNarrowExactly(ignoreList, narrowIgnore);
  if (wordFits && masksFit && ignoreFits) {
    host::FindInFilesRequest request;
    request.word = narrowWord.c_str();
    request.unused1 = "";
    request.masks = narrowMasks.c_str();
    request.unused2 = "";
    request.ignore = narrowIgnore.c_str();
    return host.SendAddress(host::kFindInFiles, 0, &request) != 0;
  }
  host::WideFindInFilesRequest request;
  request.word = word;
  request.unused1 = L"";
  request.masks = masks.c_str();
  request.unused2 = L"";
  request.ignore = ignoreList.c_str();
  return host.SendAddress(host::kFindInFilesWide, 0, &request) != 0;
}

}  // namespace

bool IsCppSource(const wchar_t* extension) {
  for (const wchar_t* cpp : kCppExtensions) {
    if (EqualsIgnoringAsciiCase(extension, cpp)) return true;
  }
  return false;
}

void FindInFiles(const SearchContext& context, const host::HostWindow& host, const wchar_t* word,
                 host::SelectionPoints& points) {
  Tstrlibc& strlib = context.strlib;
  wchar_t ignoreLine[kIgnoreLineLength + 1] = {};

  PathParts document;
  switch (ReadDocumentPath(host, document)) {
    case DocumentPath::Split:
      break;
    case DocumentPath::Missing:
      context.trace.Print(L"no path for find in files\n");
      return;
    case DocumentPath::TooLong:
      context.trace.Print(L"path too long for find in files\n");
      return;
  }
  if (ReadIgnoreList(context.files, strlib, ignoreLine) != 0) context.trace.Print(L"file open error!!\n");

  std::wstring ignoreList = context.options.ignoreSelf
                                ? strlib.Format(L"%s;%s%s", ignoreLine, document.name, document.extension)
                                : strlib.Format(L"%s", ignoreLine);
  const std::wstring folder = strlib.Format(L"%s%s", document.drive, document.directory);
  std::wstring masks;
  if (IsCppSource(document.extension)) {
    context.trace.Print(L"cpp type\n");
    masks = strlib.Format(L"%s%s\\%s", document.drive, document.directory, kCppMasks);
  } else {
    context.trace.Print(L"other type\n");
    masks = strlib.Format(L"%s%s\\*.*", document.drive, document.directory);
  }
  if (context.options.ignoreLargeFiles) AppendLargeFiles(context, folder, ignoreList);

  if (!SendRequest(context, host, word, masks, ignoreList)) return;

  RestoreSelection(host, points);
  NarrowSelectionAfterFindInFiles(host, points);
  CopyToClipboard(context, host, word);
}

}  // namespace wordpluck
