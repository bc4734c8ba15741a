// The names a find in files leaves out, as the editor matches them against its ignore list: a file's or
// folder's name alone, against patterns where "*" stands for any run of characters and "?" for any one,
// without regard to case.
#pragma once

#include <string>
#include <vector>

namespace wordpluck {

// True when name, a file's or folder's name without its path, matches pattern.
bool MatchesNamePattern(const std::wstring& pattern, const std::wstring& name);

// The patterns of an ignore list ("*.exe;build;node_modules"), kept as they were when it was made: it
// can be read from any thread.
class IgnoredNames {
 public:
  explicit IgnoredNames(const std::wstring& ignoreList);
  // True when one of the list's patterns matches name.
  bool Holds(const std::wstring& name) const;

 private:
  std::vector<std::wstring> patterns_;
};

}  // namespace wordpluck
