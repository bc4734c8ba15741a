// The system's ANSI code page for the unit tests, one of three a test picks: 1252 (Western), 932
// (Japanese) or 65001 (UTF-8, the system option "Use Unicode UTF-8 for worldwide language support").
// The conversions answer as Windows does, flags and their refusals included; the seam contract holds
// them to Wine's. 1252 is whole, and its best fit (without WC_NO_BEST_FIT_CHARS) knows a few
// look-alikes; 932 knows ASCII, the half-width katakana and the double-byte characters of a small
// table (the plug-in's Japanese texts and a few more): any other character counts as one it lacks, as
// e and acute, Hangul and every character past U+FFFF truly are.
#pragma once

#include <cstdint>

#include "platform/CodePageService.h"

namespace wordpluck::testing {
inline namespace models {

class FakeCodePages : public virtual CodePageService {
 public:
  std::uint32_t ansiCodePage = 1252;  // what GetACP answers; 1252, 932 or 65001

  std::uint32_t AnsiCodePage() override;
  int WideToAnsi(std::uint32_t flags, const wchar_t* text, int length, char* buffer, int size,
                 bool* usedDefault) override;
  int AnsiToWide(std::uint32_t flags, const char* text, int length, wchar_t* buffer, int size) override;

 private:
};

}  // namespace models
}  // namespace wordpluck::testing
