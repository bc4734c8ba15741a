// Every line the plug-in traces, named once: the source prints these formats and the tests build the
// lines they expect from the same names, so re-wording a line changes it here and in the one test that
// holds its text. The formats are wide printf-style ones with the Windows meaning ("%s" a wide string,
// "%c" a wide character) and carry their own line breaks; a few are pieces of a line that the next
// print completes.
#pragma once

namespace wordpluck::trace {

// Event handling.
// Ends the trace of a handled selection change; also ends each pass of the tracker's wait.
inline constexpr wchar_t kLineBreak[] = L"\n";
// Another document became active: the last word's length after it was forgotten.
inline constexpr wchar_t kDocumentChange[] = L"document change(%d)\n";
// An entry point's exception: the entry point's name.
inline constexpr wchar_t kCallAbandoned[] = L"%s: exception caught, call abandoned\n";

// The double-click tracker.
// The selection type the host answered (a piece of a line).
inline constexpr wchar_t kSelectionType[] = L"sel(0x%02x)";
inline constexpr wchar_t kKeyboardChanged[] = L"KeyBoard Changed!\n";
// The selection's width and height (a piece of a line).
inline constexpr wchar_t kSelectionSize[] = L"[%d:%d]";
// The same, for a selection that is not a word (a piece of a line).
inline constexpr wchar_t kNotAWord[] = L" < %d:%d >";
inline constexpr wchar_t kSelectionMoved[] = L"State Changed!!!!!!!!!!!!\n";
// The quit the pump met and posted again.
inline constexpr wchar_t kQuitLeft[] = L"Quit(%d) left for the editor\n";

// Find in the document: the selection's one-based points, the last word and the word.
inline constexpr wchar_t kFindInDocument[] = L"\n b S[X:%d,Y:%d] E[X:%d,Y:%d] (%s:%s)";
inline constexpr wchar_t kClipboardBusy[] = L"clipboard busy: not copied\n";

// Find in files.
inline constexpr wchar_t kNoPath[] = L"no path for find in files\n";
inline constexpr wchar_t kIgnoreListUnread[] = L"file open error!!\n";
inline constexpr wchar_t kCppType[] = L"cpp type\n";
inline constexpr wchar_t kOtherType[] = L"other type\n";
// A file of the walk: its path and size.
inline constexpr wchar_t kFileSize[] = L"%s:%dbytes\n";
inline constexpr wchar_t kFindInFilesCalledOff[] = L"find in files called off\n";
// Search Project: the top folder above the document, with the .gitignore lines that joined the
// ignore list and those left out; the document's folder when no repository holds it; the top
// folder's .gitignore that exists and could not be read.
inline constexpr wchar_t kProjectFolder[] =
    L"project folder %s: %d .gitignore lines joined the ignore list, %d left out\n";
inline constexpr wchar_t kNoProjectFolder[] = L"no project folder above %s\n";
inline constexpr wchar_t kGitIgnoreUnread[] = L"%s\\.gitignore cannot be read\n";
// A message answered during the walk made another document current: the request still goes.
inline constexpr wchar_t kDocumentRechosen[] =
    L"another document became current during the walk: selection not restored\n";

// The find toolbar's probe.
// A window looked at: its number, handle, state letters, class name and text.
inline constexpr wchar_t kProbeWindow[] = L"%4d: 0x%08X %c %c %c %c %c %c %c [%s] [%-50s]\n";
// A combo box's parent and grandparent: the handles, their left edges and the gap between them.
inline constexpr wchar_t kProbeEdges[] = L"0x%x 0x%x X:%d:%d %d\n";
// The find toolbar found: the parent, rebar and combo box handles, the combo box's class and text.
inline constexpr wchar_t kProbeFound[] = L"0x%x:0x%x:0x%x %s,%s\n";
// The last word's length and the combo box text's length.
inline constexpr wchar_t kProbeLengths[] = L"N:%d,%d\n";

// Settings.
// A menu item: its command, its key and kChecked or kUnchecked.
inline constexpr wchar_t kSettingState[] = L"%d:%s:%s\n";
inline constexpr wchar_t kChecked[] = L"CHECKED";
inline constexpr wchar_t kUnchecked[] = L"UNCHECKED";
// A setting the profile did not keep: its key.
inline constexpr wchar_t kProfileWriteFailed[] = L"profile write failed: %s\n";
inline constexpr wchar_t kDebugWindowNotShown[] = L"debug window not shown\n";

}  // namespace wordpluck::trace
