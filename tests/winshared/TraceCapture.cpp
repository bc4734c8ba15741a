#include "winshared/TraceCapture.h"

#include <windows.h>

namespace wordpluck::testing {
inline namespace winshared {

namespace {
constexpr DWORD kPrintWide = 0x4001000A;    // DBG_PRINTEXCEPTION_WIDE_C
constexpr DWORD kPrintNarrow = 0x40010006;  // DBG_PRINTEXCEPTION_C
TraceCapture* g_active = nullptr;           // one capture at a time, on the test's one thread

std::wstring Widen(const char* text, std::size_t length) {
  if (length == 0) return L"";
  const int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), &out[0], n);
  return out;
}
}  // namespace

TraceCapture::TraceCapture(Keep keep) : keep_(keep) {
  g_active = this;
  handle_ = AddVectoredExceptionHandler(1, reinterpret_cast<PVECTORED_EXCEPTION_HANDLER>(&Handler));
}

TraceCapture::~TraceCapture() {
  RemoveVectoredExceptionHandler(handle_);
  g_active = nullptr;
}

std::wstring TraceCapture::Text() const {
  std::wstring all;
  for (const auto& line : lines_) all += line;
  return all;
}

long __stdcall TraceCapture::Handler(void* pointers) {
  const EXCEPTION_RECORD* record = static_cast<EXCEPTION_POINTERS*>(pointers)->ExceptionRecord;
  if (g_active == nullptr || record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
  if (record->ExceptionCode != kPrintWide && record->ExceptionCode != kPrintNarrow) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  ++g_active->count_;
  if (g_active->keep_ == Keep::kCount) return EXCEPTION_CONTINUE_EXECUTION;
  // Parameters: the length including the terminator, then the text's address.
  const auto length = static_cast<std::size_t>(record->ExceptionInformation[0]);
  const auto address = record->ExceptionInformation[1];
  if (record->ExceptionCode == kPrintWide) {
    g_active->lines_.emplace_back(reinterpret_cast<const wchar_t*>(address), length > 0 ? length - 1 : 0);
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  g_active->lines_.push_back(Widen(reinterpret_cast<const char*>(address), length > 0 ? length - 1 : 0));
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace winshared
}  // namespace wordpluck::testing
