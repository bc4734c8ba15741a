// A console of the test's own for the length of a scope, and its screen read back.
//
// A test program run from a terminal or a pipe starts attached to a console that is not a window of
// its own, so a console that the code under test asks for would be refused: the session lets go of
// it first. The code under test may lead the C runtime's standard streams to the new console and close
// them; the session keeps copies of the program's own standard files and handles and puts them back
// at the end (or at Restore), so that the test's output reaches its runner again.
#pragma once

#include <windows.h>
// <io.h> after <windows.h>, as the C runtime's headers expect.
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace wordpluck::e2e {

class ConsoleSession {
 public:
  ConsoleSession() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd = 0; fd < 3; ++fd) saved_[fd] = _dup(fd);
    handles_[0] = GetStdHandle(STD_INPUT_HANDLE);
    handles_[1] = GetStdHandle(STD_OUTPUT_HANDLE);
    handles_[2] = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
  }
  ~ConsoleSession() { Restore(); }
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  // Lets go of any console and puts the program's standard streams and handles back.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    FreeConsole();
    FILE* streams[3] = {stdin, stdout, stderr};
    const char* modes[3] = {"r", "w", "w"};
    const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd < 3; ++fd) {
      std::freopen("NUL", modes[fd], streams[fd]);
      if (saved_[fd] >= 0) {
        _dup2(saved_[fd], _fileno(streams[fd]));
        _close(saved_[fd]);
      }
      SetStdHandle(ids[fd], handles_[fd]);
    }
  }

  // The console's screen buffer, opened afresh (whatever the standard handles are now).
  static HANDLE OpenScreen() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }

  // count characters of the screen from cell (x, y), row after row.
  static std::wstring Characters(HANDLE screen, SHORT x, SHORT y, DWORD count) {
    std::wstring text(count, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, &text[0], count, COORD{x, y}, &read);
    text.resize(read);
    return text;
  }

  static std::vector<WORD> Attributes(HANDLE screen, SHORT x, SHORT y, DWORD count) {
    std::vector<WORD> attributes(count, 0);
    DWORD read = 0;
    ReadConsoleOutputAttribute(screen, attributes.data(), count, COORD{x, y}, &read);
    attributes.resize(read);
    return attributes;
  }

 private:
  int saved_[3] = {-1, -1, -1};
  HANDLE handles_[3] = {};
  bool restored_ = false;
};

}  // namespace wordpluck::e2e
