// The project a document belongs to, for a find in files over the whole of it: the nearest folder, from
// the document's own upwards, that holds a repository's own entry, and what that repository ignores.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FileService.h"
#include "search/GitIgnore.h"

namespace wordpluck {

// The entries that mark a repository's top folder: ".git" (a folder, or a file in a worktree or a
// submodule), ".hg" and ".svn". A find in files over the project leaves them out.
extern const wchar_t* const kRepositoryEntries[3];

// The nearest folder, from folder (a drive's path or a share's, with or without the separator that
// ends it) upwards to the root of its volume, that holds one of the repository entries; its path has
// no separator at its end ("C:\src", "C:" for a drive's root). None when no folder up to the root holds
// one. A path too long for the system's usual limit is looked at in the long form.
std::optional<std::wstring> FindProjectTop(FileService& files, const std::wstring& folder);

// What the project's .gitignore gives the ignore list.
struct ProjectIgnores {
  enum class Source { None, Read, Unreadable } source = Source::None;  // no .gitignore, or one read, or not
  GitIgnoreLines lines;
};

// The lines of top's .gitignore, read up to its first 64 KiB: a line that the limit cuts is left out
// with what follows. A .gitignore that exists but cannot be opened or read gives no lines.
ProjectIgnores ReadProjectIgnores(FileService& files, const std::wstring& top);

}  // namespace wordpluck
