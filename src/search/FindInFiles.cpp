#include "search/FindInFiles.h"

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "host/HostRecords.h"
#include "search/ClipboardCopy.h"
#include "search/DocumentTypes.h"
#include "search/FileScan.h"
#include "search/IgnoreList.h"
#include "search/NamePattern.h"
#include "search/ProjectFolder.h"
#include "search/Selection.h"
#include "search/WalkProgress.h"
#include "support/PathForms.h"
#include "support/PathSplit.h"
#include "support/TextCompare.h"
#include "support/TraceLines.h"

namespace wordpluck {

namespace {

constexpr std::uint32_t kLargeFileLimit = 0x100000;  // a file larger than 1 MiB is left out
// The longest path Windows has, "\\?\" form included, with its terminator: 2106 passes no size (its
// wParam's low word is the information command), so an editor that supports long paths may write any
// of them.
constexpr std::size_t kDocumentPathLength = 32768;

// The document's type: the first row whose extensions (compared without regard to case) hold the
// document's; the last row, with none, takes any other.
const DocumentType& TypeOf(const wchar_t* extension) {
  for (const DocumentType& type : kDocumentTypes) {
    if (type.extensionCount == 0) return type;
    for (std::size_t i = 0; i < type.extensionCount; ++i)
      if (EqualsIgnoringAsciiCase(extension, type.extensions[i])) return type;
  }
  return kDocumentTypes[sizeof kDocumentTypes / sizeof kDocumentTypes[0] - 1];
}

// Asks the host for the document's file name, into a zeroed buffer on the heap. Empty when there is
// no full path; an answer that fills the whole buffer without a terminator is none: what it names is
// not known.
std::wstring ReadDocumentPath(const host::HostWindow& host) {
  std::vector<wchar_t> path(kDocumentPathLength, L'\0');
  host.SendAddress(host::kGetInformation,
                   host::InformationParam(host::kInformationFileNameWide, host::kCurrentDocument),
                   path.data());
  if (std::wmemchr(path.data(), L'\0', path.size()) == nullptr || !IsFullPath(path.data())) return {};
  return path.data();
}

// Traces every file of the folder tree with its size as the walk hands it on, and appends
// ";name.ext" for each large one. The walk lists on threads of its own while the editor's thread
// answers, shows the progress and reads Esc; false when Esc (or the editor's close) called it off.
bool AppendLargeFiles(const SearchContext& context, WalkProgress& progress, const std::wstring& folder,
                      const WalkLimits& limits, std::wstring& ignoreList) {
  FolderWalk walk(context.files, context.threads, folder, limits);
  const WalksInFlight::Entry inFlight(context.walks, walk);
  const auto visit = [&](const ListedFile& file) {
    if (!progress.Continue(walk.filesListed())) return false;
    context.trace.Print(trace::kFileSize, file.path.c_str(), static_cast<std::int32_t>(file.size));
    if (file.size > kLargeFileLimit) {
      const PathParts parts = SplitPath(file.path.c_str());
      ignoreList += context.strlib.Format(L";%s%s", parts.name.c_str(), parts.extension.c_str());
    }
    return true;
  };
  for (;;) {
    switch (walk.HandOn(visit)) {
      case FolderWalk::Handed::AllFiles:
        return progress.Continue(walk.filesListed());
      case FolderWalk::Handed::Stopped:
        return false;
      case FolderWalk::Handed::WaitForMore:
        if (!progress.WaitForWalk(walk.ready(), walk.filesListed())) return false;
        break;
    }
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
    context.trace.Print(trace::kNoProjectFolder, documentFolder.c_str());
    return {documentFolder, L"", false};
  }
  const ProjectIgnores ignores = ReadProjectIgnores(context.files, *top);
  if (ignores.source == ProjectIgnores::Source::Unreadable)
    context.trace.Print(trace::kGitIgnoreUnread, top->c_str());
  context.trace.Print(trace::kProjectFolder, top->c_str(), static_cast<int>(ignores.lines.patterns.size()),
                      ignores.lines.leftOut);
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

bool IsCppSource(const wchar_t* extension) { return &TypeOf(extension) == &kDocumentTypes[0]; }

void FindInFiles(const SearchContext& context, const host::HostWindow& host, const wchar_t* word,
                 host::SelectionPoints& points) {
  Tstrlibc& strlib = context.strlib;
  wchar_t ignoreLine[kIgnoreLineLength + 1] = {};

  const std::wstring documentPath = ReadDocumentPath(host);
  if (documentPath.empty()) {
    context.trace.Print(trace::kNoPath);
    return;
  }
  const PathParts document = SplitPath(documentPath.c_str());
  if (ReadIgnoreList(context.files, strlib, ignoreLine) != 0) context.trace.Print(trace::kIgnoreListUnread);

  const SearchScope scope =
      ScopeOf(context, strlib.Format(L"%s%s", document.drive.c_str(), document.directory.c_str()));
  std::wstring ignoreList = context.options.ignoreSelf
                                ? strlib.Format(L"%s%s;%s%s", ignoreLine, scope.ignores.c_str(),
                                                document.name.c_str(), document.extension.c_str())
                                : strlib.Format(L"%s%s", ignoreLine, scope.ignores.c_str());
  const DocumentType& type = TypeOf(document.extension.c_str());
  context.trace.Print(L"%s", type.trace);
  // The editor's find in files is given the folder as a user types it into its dialog: a document
  // named in the long form is searched through its plain form, which the editor's own walk takes.
  const std::wstring masks = strlib.Format(L"%s\\%s", PlainForm(scope.folder).c_str(), type.masks);
  std::optional<WalkProgress> walk;
  if (context.options.ignoreLargeFiles) {
    walk.emplace(context.messages, context.keyboard, context.threads, host);
    if (!AppendLargeFiles(context, *walk, scope.folder, LimitsOf(scope, ignoreList), ignoreList)) {
      context.trace.Print(trace::kFindInFilesCalledOff);
      walk->ShowEnd(WalkProgress::End::CalledOff);
      walk->TakeEscapeOut();
      return;
    }
    walk->ShowEnd(WalkProgress::End::Searching, scope.project ? scope.folder : L"");
  }

  // A message answered during the walk may have made another document current (a second instance of
  // the editor handing over a file): the word's selection belongs to the one walked, not to that one.
  // Asked before the request, whose results the editor may show in a document of their own.
  const bool rechosen = walk && ReadDocumentPath(host) != documentPath;
  if (!SendRequest(context, host, word, masks, ignoreList)) {
    if (walk) walk->ShowEnd(WalkProgress::End::Refused);
    return;
  }

  if (rechosen) {
    context.trace.Print(trace::kDocumentRechosen);
  } else {
    RestoreSelection(host, points);
    NarrowSelectionAfterFindInFiles(host, points);
  }
  CopyToClipboard(context, host, word);
}

}  // namespace wordpluck
