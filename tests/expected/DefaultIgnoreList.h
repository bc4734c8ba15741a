// The ignore list a find in files takes when the user has none (no ignoreext.txt, or an empty first
// line), as every test expects it: twenty patterns, 118 characters, ASCII only.
#pragma once

#include <string>

namespace wordpluck::testing {
inline namespace expected {

inline const std::string kDefaultIgnoreList =
    "*.exe;*.dll;*.obj;*.o;*.pch;*.ipch;*.bin;*.ncb;*.bak;*.old;*.xls;*.ppt;*.doc;*.jpg;*.png;*.gif;*.bmp;"
    "*.ico;*.lzh;*.zip";
inline const std::wstring kDefaultIgnoreListWide(kDefaultIgnoreList.begin(), kDefaultIgnoreList.end());

}  // namespace expected
}  // namespace wordpluck::testing
