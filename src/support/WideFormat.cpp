#include "support/WideFormat.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace wordpluck {

#ifdef _WIN32

// The Windows C runtime already gives the formats the meaning the plug-in's formats are written for.

int FormatWideInto(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args) {
  return _vsnwprintf(buffer, count, format, args);
}

int CountWideFormatted(const wchar_t* format, va_list args) { return _vscwprintf(format, args); }

void FormatWideCut(wchar_t* buffer, std::size_t bufferSize, std::size_t count, const wchar_t* format,
                   va_list args) {
  _vsnwprintf_s(buffer, bufferSize, count, format, args);
}

#else

namespace {

// glibc reads "%s" and "%c" in a wide format as narrow: give them the "l" that makes them wide.
std::wstring ToGlibcFormat(const wchar_t* format) {
  std::wstring out;
  for (const wchar_t* p = format; *p != L'\0'; ++p) {
    out += *p;
    if (*p != L'%') continue;
    ++p;
    if (*p == L'%') {
      out += *p;
      continue;
    }
    while (*p != L'\0' && std::wcschr(L"-+ #0123456789.*", *p) != nullptr) out += *p++;
    bool hasLength = false;
    while (*p != L'\0' && std::wcschr(L"hlLqjzt", *p) != nullptr) {
      out += *p++;
      hasLength = true;
    }
    if (*p == L'\0') break;
    if (!hasLength && (*p == L's' || *p == L'c')) out += L'l';
    out += *p;
  }
  return out;
}

// The whole output, however long; false when glibc cannot format it.
bool FormatAll(const wchar_t* format, va_list args, std::wstring& out) {
  const std::wstring glibcFormat = ToGlibcFormat(format);
  std::size_t size = 256;
  for (;;) {
    out.assign(size, L'\0');
    va_list copy;
    va_copy(copy, args);
    const int written = std::vswprintf(&out[0], size, glibcFormat.c_str(), copy);
    va_end(copy);
    if (written >= 0) {
      out.resize(static_cast<std::size_t>(written));
      return true;
    }
    // glibc answers -1 both for output that does not fit and for a format it rejects.
    if (size >= (std::size_t{1} << 26)) return false;
    size *= 4;
  }
}

}  // namespace

int FormatWideInto(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args) {
  std::wstring out;
  if (!FormatAll(format, args, out)) return -1;
  const std::size_t copied = out.size() < count ? out.size() : count;
  out.copy(buffer, copied);
  if (out.size() < count) buffer[out.size()] = L'\0';
  return out.size() <= count ? static_cast<int>(out.size()) : -1;
}

int CountWideFormatted(const wchar_t* format, va_list args) {
  std::wstring out;
  return FormatAll(format, args, out) ? static_cast<int>(out.size()) : -1;
}

void FormatWideCut(wchar_t* buffer, std::size_t bufferSize, std::size_t count, const wchar_t* format,
                   va_list args) {
  std::wstring out;
  if (bufferSize == 0) return;
  if (!FormatAll(format, args, out)) out.clear();
  if (count >= bufferSize) count = bufferSize - 1;
  const std::size_t copied = out.size() < count ? out.size() : count;
  out.copy(buffer, copied);
  buffer[copied] = L'\0';
}

#endif

}  // namespace wordpluck
