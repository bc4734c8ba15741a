// The host find command that the plug-in's command runs with F3 held, written once and run by the
// unit tests over the fake host and by the end-to-end tests over the real DLL: it follows whether the
// find toolbar's combo box was found with a text, and whether a word was found in the document since
// it last changed. The last word is five characters ("words", "hello"), the toolbar's text "needle".
#pragma once

#include <cstdint>
#include <vector>

#include "host/HostMessages.h"

namespace wordpluck::testing {
inline namespace expected {

struct FindCommandCase {
  const wchar_t* comboText;  // null: no find toolbar is accepted
  bool lastWord;             // a word of five characters was found before
  std::uint32_t command;     // what 2070 runs
  const wchar_t* lengths;    // the command's last trace: the two lengths that chose it
};

inline const std::vector<FindCommandCase>& FindCommandCases() {
  static const std::vector<FindCommandCase> cases = {
      {nullptr, false, host::kCommandFind, L"N:0,0\n"},
      {nullptr, true, host::kCommandFindWord, L"N:5,0\n"},
      {L"", false, host::kCommandFind, L"N:0,0\n"},
      {L"", true, host::kCommandFindWord, L"N:5,0\n"},
      {L"needle", false, host::kCommandFindToolbarText, L"N:0,6\n"},
      {L"needle", true, host::kCommandFindToolbarWord, L"N:5,6\n"},
  };
  return cases;
}

}  // namespace expected
}  // namespace wordpluck::testing
