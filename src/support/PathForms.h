// The forms a path takes on Windows, and the rules the plug-in keeps for them: which character
// separates folders, which paths are full (a folder can be searched from them), and the long form
// "\\?\" that the directory search needs past MAX_PATH.
//
// Full paths come in four forms: a drive ("C:\..."), a share ("\\server\share\..."), and the long
// form of each ("\\?\C:\...", "\\?\UNC\server\share\..."). A path in the long form is taken by the
// system as it stands, so it is never built again over itself.
#pragma once

#include <string>

namespace wordpluck {

// A backslash or a forward slash: the system takes either outside the long form.
bool IsSeparator(wchar_t c);

// True for a path in one of the four full forms. Not full: a relative path, one from the root of the
// current drive, a drive with no separator ("C:x"), a server with no share, a device name ("\\.\",
// or "//?/" with slashes), and the title the editor answers for a document never saved ("Untitled-1").
bool IsFullPath(const wchar_t* path);

// True when path starts with the long form's "\\?\" (backslashes only: the system takes no other).
bool IsLongForm(const std::wstring& path);

// The folder without the separators that end it, so that every entry adds exactly one: "C:\a\" walks
// as "C:\a", "C:\" as "C:".
std::wstring WithoutTrailingSeparators(std::wstring folder);

// path as the system takes it from a DLL, which cannot opt in to paths longer than MAX_PATH: as it is
// while shorter than MAX_PATH or already in the long form; a longer one goes in the long form,
// "\\?\C:\..." or "\\?\UNC\server\share\...", with what the system would otherwise have made of the path
// itself: backslashes only, never two in a row.
std::wstring SystemPath(const std::wstring& path);

// The directory search's pattern for every entry of folder (given without a trailing separator):
// SystemPath of folder + "\*.*".
std::wstring SearchPattern(const std::wstring& folder);

// path as the user types it: "\\?\C:\x" is "C:\x" and "\\?\UNC\server\share\x" is
// "\\server\share\x"; a path in any other form comes back as it is.
std::wstring PlainForm(const std::wstring& path);

// The folder that holds folder, without the separators that end it: "C:\src" for "C:\src\net", "C:"
// for "C:\src". Empty for a folder of one name.
std::wstring ParentFolder(const std::wstring& folder);
// A drive's root ("C:") or a share's ("\\server\share"), in either form, which no folder holds.
bool IsVolumeRoot(const std::wstring& folder);

}  // namespace wordpluck
