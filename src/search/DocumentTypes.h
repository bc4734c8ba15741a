// The document types a find in files tells apart: a C/C++ source (by its extension) is searched
// for in every C/C++ file of its folder, any other document in every file of its folder. A new type
// is a list of extensions and its masks here, and a branch where FindInFiles chooses the masks.
#pragma once

namespace wordpluck {

// The extensions of a C/C++ source, compared without regard to case.
inline constexpr const wchar_t* kCppExtensions[] = {L".cpp", L".cxx", L".c", L".h", L".hpp"};
// The files a find in files from a C/C++ source searches, as the host's masks.
inline constexpr wchar_t kCppMasks[] = L"*.cpp;*.cxx;*.c;*.cc;*.h;*.hpp;*.inl;*.rc";
// The files a find in files from any other document searches.
inline constexpr wchar_t kEveryFileMask[] = L"*.*";

}  // namespace wordpluck
