#include "search/NamePattern.h"

#include "support/TextCompare.h"

namespace wordpluck {

// The usual glob walk: on a mismatch after a "*", that star takes one character more of the name and
// the pattern resumes right after it. Only the latest star needs to be taken back, since any earlier
// one already matched as little as it could.
bool MatchesNamePattern(const std::wstring& pattern, const std::wstring& name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::wstring::npos;  // the pattern's position after the latest "*"
  std::size_t starName = 0;               // where in the name that star's run ends now
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = ++p;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == L'?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::wstring::npos) {
      p = star;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

IgnoredNames::IgnoredNames(const std::wstring& ignoreList) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = ignoreList.find(L';', start);
    const std::wstring pattern = ignoreList.substr(start, end == std::wstring::npos ? end : end - start);
    if (!pattern.empty()) patterns_.push_back(pattern);
    if (end == std::wstring::npos) return;
    start = end + 1;
  }
}

bool IgnoredNames::Holds(const std::wstring& name) const {
  for (const std::wstring& pattern : patterns_)
    if (MatchesNamePattern(pattern, name)) return true;
  return false;
}

}  // namespace wordpluck
