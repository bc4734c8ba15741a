// The seam's contract, held alike against the fake and the system. String resources: the texts the plug-in
// hands the host.
#include <algorithm>
#include <string>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(StringResourceContract)

namespace {

constexpr std::uint32_t kMissingId = 12345;

// The same string loaded as wide text: cut to the buffer's characters and terminated. A buffer of one
// character answers 0 and is not promised a terminator.
TEST_P(StringResourceContract, WideStringIsCutToTheBufferAndTerminated) {
  const auto known = under().KnownString();
  const std::wstring text(known.text.begin(), known.text.end());
  const int length = static_cast<int>(text.size());
  ASSERT_GE(length, 3);

  wchar_t one[2] = {L'x', L'x'};
  EXPECT_EQ(platform().LoadStringW(known.module, known.id, one, 1), 0);
  EXPECT_EQ(one[1], L'x') << "written past the buffer";
  for (const int size : {length + 8, length + 1, length, 2}) {
    SCOPED_TRACE(::testing::Message() << "buffer of " << size);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 16, L'x');
    const int copied = platform().LoadStringW(known.module, known.id, buffer.data(), size);
    const int expected = std::min(length, size - 1);
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(std::wstring(buffer.data(), static_cast<std::size_t>(expected)), text.substr(0, expected));
    EXPECT_EQ(buffer[static_cast<std::size_t>(expected)], L'\0');
    EXPECT_EQ(buffer[static_cast<std::size_t>(size)], L'x') << "written past the buffer";
  }
}

// A missing string answers 0 as wide text too; what the buffer holds then is not promised.
TEST_P(StringResourceContract, MissingWideStringAnswersZero) {
  const auto known = under().KnownString();
  for (const ModuleHandle module : {under().ModuleWithoutStrings(), known.module}) {
    wchar_t buffer[16] = {};
    EXPECT_EQ(platform().LoadStringW(module, kMissingId, buffer, 16), 0);
    EXPECT_EQ(buffer[1], L'\0') << "nothing but a terminator is written";
  }
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
