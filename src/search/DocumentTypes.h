// The document types a find in files tells apart, as one table: a C/C++ source (by its extension) is
// searched for in every C/C++ file of its folder, any other document in every file of its folder. A new
// type is a row here, before the last, which takes every document the rows above it do not.
#pragma once

#include <cstddef>

#include "support/TraceLines.h"

namespace wordpluck {

// The extensions of a C/C++ source, compared without regard to case.
inline constexpr const wchar_t* kCppExtensions[] = {L".cpp", L".cxx", L".c", L".h", L".hpp"};
// The files a find in files from a C/C++ source searches, as the host's masks.
inline constexpr wchar_t kCppMasks[] = L"*.cpp;*.cxx;*.c;*.cc;*.h;*.hpp;*.inl;*.rc";
// The files a find in files from any other document searches.
inline constexpr wchar_t kEveryFileMask[] = L"*.*";

// One type: its extensions (none in the last row), the trace line that names it, and its masks.
struct DocumentType {
  const wchar_t* const* extensions;
  std::size_t extensionCount;
  const wchar_t* trace;
  const wchar_t* masks;
};
inline constexpr DocumentType kDocumentTypes[] = {
    {kCppExtensions, sizeof kCppExtensions / sizeof kCppExtensions[0], trace::kCppType, kCppMasks},
    {nullptr, 0, trace::kOtherType, kEveryFileMask},
};

}  // namespace wordpluck
