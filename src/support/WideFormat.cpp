#include "support/WideFormat.h"

#include <cerrno>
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

// glibc reads "%s" and "%c" in a wide format as narrow: give them the "l" that makes them wide. A
// conversion that the format ends before it is complete ("100%", "%5", "%l") is text, copied as it
// stands: its "%" goes doubled, since glibc rejects the whole format for it.
std::wstring ToGlibcFormat(const wchar_t* format) {
  std::wstring out;
  for (const wchar_t* p = format; *p != L'\0'; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    const wchar_t* const conversion = p++;
    if (*p == L'%') {
      out += L"%%";
      continue;
    }
    while (*p != L'\0' && std::wcschr(L"-+ #0123456789.*", *p) != nullptr) ++p;
    bool hasLength = false;
    while (*p != L'\0' && std::wcschr(L"hlLqjzt", *p) != nullptr) {
      ++p;
      hasLength = true;
    }
    if (*p == L'\0') {
      out += L'%';
      out.append(conversion, p);
      break;
    }
    out.append(conversion, p);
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
    errno = 0;
    const int written = std::vswprintf(&out[0], size, glibcFormat.c_str(), copy);
    const int error = errno;
    va_end(copy);
    if (written >= 0) {
      out.resize(static_cast<std::size_t>(written));
      return true;
    }
    // glibc answers -1 both for output that does not fit, leaving errno alone, and for a format or an
    // argument it rejects, with EINVAL or EILSEQ: a larger buffer helps only the first.
    if (error == EINVAL || error == EILSEQ || size >= (std::size_t{1} << 26)) return false;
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
