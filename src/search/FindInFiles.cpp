#include "search/FindInFiles.h"

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "host/HostRecords.h"
#include "search/ClipboardCopy.h"
#include "search/FileScan.h"
#include "search/IgnoreList.h"
#include "search/Selection.h"
#include "search/WalkProgress.h"
#include "support/PathForms.h"
#include "support/PathSplit.h"
#include "support/TextCompare.h"

namespace wordpluck {

namespace {

constexpr std::uint32_t kLargeFileLimit = 0x100000;  // a file larger than 1 MiB is left out
// The longest path Windows has, "\\?\" form included, with its terminator: 2106 passes no size (its
// wParam's low word is the information command), so an editor that supports long paths may write any
// of them.
constexpr std::size_t kDocumentPathLength = 32768;
const wchar_t kCppMasks[] = L"*.cpp;*.cxx;*.c;*.cc;*.h;*.hpp;*.inl;*.rc";
const wchar_t* const kCppExtensions[] = {L".cpp", L".cxx", L".c", L".h", L".hpp"};

// Asks the host for the document's file name, into a zeroed buffer on the heap, and splits it. False
// when there is no full path; an answer that fills the whole buffer without a terminator is none:
// what it names is not known.
bool ReadDocumentPath(const host::HostWindow& host, PathParts& parts) {
  std::vector<wchar_t> path(kDocumentPathLength, L'\0');
  host.SendAddress(host::kGetInformation,
                   host::InformationParam(host::kInformationFileNameWide, host::kCurrentDocument),
                   path.data());
  if (std::wmemchr(path.data(), L'\0', path.size()) == nullptr || !IsFullPath(path.data())) return false;
  parts = SplitPath(path.data());
  return true;
}

// Traces every file of the folder tree with its size and appends ";name.ext" for each large one. The
// walk and its trace go at progress's pace; false when Esc called them off.
bool AppendLargeFiles(const SearchContext& context, WalkProgress& progress, const std::wstring& folder,
                      std::wstring& ignoreList) {
  const std::vector<ListedFile> listed = CollectFiles(context.files, 0, folder, &progress);
  for (const ListedFile& file : listed) {
    if (!progress.Continue(listed.size())) return false;
    context.trace.Print(L"%s:%dbytes\n", file.path.c_str(), static_cast<std::int32_t>(file.size));
    if (file.size <= kLargeFileLimit) continue;
    const PathParts parts = SplitPath(file.path.c_str());
    ignoreList += context.strlib.Format(L";%s%s", parts.name.c_str(), parts.extension.c_str());
  }
  return progress.Continue(listed.size());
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
  if (!ReadDocumentPath(host, document)) {
    context.trace.Print(L"no path for find in files\n");
    return;
  }
  if (ReadIgnoreList(context.files, strlib, ignoreLine) != 0) context.trace.Print(L"file open error!!\n");

  std::wstring ignoreList =
      context.options.ignoreSelf
          ? strlib.Format(L"%s;%s%s", ignoreLine, document.name.c_str(), document.extension.c_str())
          : strlib.Format(L"%s", ignoreLine);
  const std::wstring folder = strlib.Format(L"%s%s", document.drive.c_str(), document.directory.c_str());
  // The editor's find in files is given the folder as a user types it into its dialog: a document
  // named in the long form is searched through its plain form, which the editor's own walk takes.
  const std::wstring searched = PlainForm(folder);
  std::wstring masks;
  if (IsCppSource(document.extension.c_str())) {
    context.trace.Print(L"cpp type\n");
    masks = strlib.Format(L"%s\\%s", searched.c_str(), kCppMasks);
  } else {
    context.trace.Print(L"other type\n");
    masks = strlib.Format(L"%s\\*.*", searched.c_str());
  }
  std::optional<WalkProgress> walk;
  if (context.options.ignoreLargeFiles) {
    walk.emplace(context.messages, context.keyboard, host);
    if (!AppendLargeFiles(context, *walk, folder, ignoreList)) {
      context.trace.Print(L"find in files called off\n");
      walk->ShowEnd(WalkProgress::End::CalledOff);
      return;
    }
    walk->ShowEnd(WalkProgress::End::Searching);
  }

  if (!SendRequest(context, host, word, masks, ignoreList)) {
    if (walk) walk->ShowEnd(WalkProgress::End::Refused);
    return;
  }

  RestoreSelection(host, points);
  NarrowSelectionAfterFindInFiles(host, points);
  CopyToClipboard(context, host, word);
}

}  // namespace wordpluck
