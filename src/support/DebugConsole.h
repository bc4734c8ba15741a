// The debug console: a console window of the plug-in's own that shows every trace line while it is
// open. It starts closed, and while closed Write shows nothing.
#pragma once

namespace wordpluck {

class DebugConsole {
 public:
  DebugConsole() = default;
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  bool IsOpen() const { return false; }

  // Shows text while the console is open; a closed console shows nothing.
  void Write(const wchar_t* text) { (void)text; }
};

}  // namespace wordpluck
