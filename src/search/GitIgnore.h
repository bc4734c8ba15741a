// The lines of a repository's .gitignore that the editor's ignore list can hold: the list matches a
// file's or folder's name, never its path, so only a line that names a file or folder by its name or
// by a simple pattern of "*" and "?" joins it. Any other line is left out rather than approximated.
#pragma once

#include <string>
#include <vector>

namespace wordpluck {

struct GitIgnoreLines {
  std::vector<std::wstring> patterns;  // the lines that join the ignore list, in the file's order
  int leftOut = 0;                     // lines that are neither blank nor comments and did not join
};

// The lines of a .gitignore's bytes (UTF-8, a byte-order mark allowed; lines end in LF or CR LF, the
// last one perhaps in nothing). A line joins when it holds no "/" but one at its end (which is
// dropped), no "!", no "**" and no "[", and nothing the ignore list cannot hold: no "\" (git's escape),
// no ";" (the list's separator), no control character, and only valid UTF-8. Trailing spaces are no
// part of a line, as git reads it; blank lines and comments ("#") are skipped.
GitIgnoreLines ParseGitIgnore(const std::string& bytes);

}  // namespace wordpluck
