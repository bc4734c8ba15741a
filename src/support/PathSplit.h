// Splits a path into drive, directory, name and extension by the rules of the C runtime's splitter,
// whatever the path's length: the parts are texts of their own, so no part can be too long for them.
#pragma once

#include <string>

namespace wordpluck {

struct PathParts {
  std::wstring drive;      // "X:" when the path starts with a letter (any character) and a colon
  std::wstring directory;  // through the last "\" or "/", which it keeps
  std::wstring name;
  std::wstring extension;  // from the last "." of the file name, which it keeps
};

// The parts of path; a null path has four empty parts. Joined in order, they give the path back.
PathParts SplitPath(const wchar_t* path);

}  // namespace wordpluck
