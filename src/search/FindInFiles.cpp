#include "search/FindInFiles.h"

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "host/HostRecords.h"
#include "search/ClipboardCopy.h"
#include "search/FileScan.h"
#include "search/IgnoreList.h"
#include "search/NamePattern.h"
#include "search/ProjectFolder.h"
#include "search/Selection.h"
#include "search/WalkProgress.h"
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
                      const WalkLimits& limits, std::wstring& ignoreList) {
  const std::vector<ListedFile> listed = CollectFiles(context.files, 0, folder, &progress, limits);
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

// The folder a find in files searches, with the separator that ends it as the masks carry it, what it
// leaves out besides the user's list, and how far its walk goes.
struct SearchScope {
  std::wstring folder;
  std::wstring ignores;  // ";pattern" for each name the repository ignores, or nothing
  bool project = false;  // the repository's top folder: the walk goes to every level
};

// The project's patterns as the ignore list takes them: the .gitignore lines that join it, then the
// repository's own entries.
std::wstring RepositoryIgnores(const ProjectIgnores& ignores) {
  std::wstring text;
  for (const std::wstring& pattern : ignores.lines.patterns) text += L";" + pattern;
  for (const wchar_t* entry : kRepositoryEntries) text += std::wstring(L";") + entry;
  return text;
}

// With "Search Project" on, the repository's top folder above the document and what the repository
// ignores; without it, or with no repository up to the volume's root, the document's own folder.
SearchScope ScopeOf(const SearchContext& context, const std::wstring& documentFolder) {
  if (!context.options.searchProject) return {documentFolder, L"", false};
  const std::optional<std::wstring> top = FindProjectTop(context.files, documentFolder);
  if (!top) {
    context.trace.Print(L"no project folder above %s\n", documentFolder.c_str());
    return {documentFolder, L"", false};
  }
  const ProjectIgnores ignores = ReadProjectIgnores(context.files, *top);
  if (ignores.source == ProjectIgnores::Source::Unreadable)
    context.trace.Print(L"%s\\.gitignore cannot be read\n", top->c_str());
  context.trace.Print(L"project folder %s: %d .gitignore lines joined the ignore list, %d left out\n",
                      top->c_str(), static_cast<int>(ignores.lines.patterns.size()), ignores.lines.leftOut);
  return {*top + L"\\", RepositoryIgnores(ignores), true};
}

// Over a project the walk goes to every level, and enters no folder whose name the ignore list holds,
// since the editor searches none of them; otherwise it goes three levels down and enters every folder.
WalkLimits LimitsOf(const SearchScope& scope, const std::wstring& ignoreList) {
  if (!scope.project) return WalkLimits{};
  WalkLimits limits;
  limits.levelsBelowTop = WalkLimits::kEveryLevel;
  limits.entersFolder = [names = IgnoredNames(ignoreList)](const std::wstring& name) {
    return !names.Holds(name);
  };
  return limits;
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

  const SearchScope scope =
      ScopeOf(context, strlib.Format(L"%s%s", document.drive.c_str(), document.directory.c_str()));
  std::wstring ignoreList = context.options.ignoreSelf
                                ? strlib.Format(L"%s%s;%s%s", ignoreLine, scope.ignores.c_str(),
                                                document.name.c_str(), document.extension.c_str())
                                : strlib.Format(L"%s%s", ignoreLine, scope.ignores.c_str());
  std::wstring masks;
  if (IsCppSource(document.extension.c_str())) {
    context.trace.Print(L"cpp type\n");
    masks = strlib.Format(L"%s\\%s", scope.folder.c_str(), kCppMasks);
  } else {
    context.trace.Print(L"other type\n");
    masks = strlib.Format(L"%s\\*.*", scope.folder.c_str());
  }
  std::optional<WalkProgress> walk;
  if (context.options.ignoreLargeFiles) {
    walk.emplace(context.messages, context.keyboard, host);
    if (!AppendLargeFiles(context, *walk, scope.folder, LimitsOf(scope, ignoreList), ignoreList)) {
      context.trace.Print(L"find in files called off\n");
      walk->ShowEnd(WalkProgress::End::CalledOff);
      return;
    }
    walk->ShowEnd(WalkProgress::End::Searching, scope.project ? scope.folder : L"");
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
