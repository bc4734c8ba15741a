// The seam's contract, held alike against the fake and the system. Debugger output: what every trace line
// goes through.
#include <string>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(DebugOutputContract)

namespace {

// Text in the ANSI code page's range; see TraceCapture for what becomes of the rest under Wine.
TEST_P(DebugOutputContract, EachCallArrivesWholeAndInOrder) {
  const std::vector<std::wstring> texts = {L"Wordpluck: double-click at 12,3\n", L"", L"two\r\nlines\ttab",
                                           std::wstring(6000, L'w') + L"end"};
  for (const auto& text : texts) platform().OutputDebugStringW(text.c_str());
  EXPECT_EQ(under().DebugOutput(), texts);
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
