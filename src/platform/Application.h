// The application base of the framework stand-in: the one application object of the library derives
// from it. It is constructed at static initialisation, InitInstance runs when the library attaches to
// the process (the Win32 layer's DllMain calls it), and it is destroyed at unload.
#pragma once

namespace wordpluck {

class Application {
 public:
  Application() : previous_(current_) { current_ = this; }
  virtual ~Application() {
    if (current_ == this) current_ = previous_;
  }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Called once the library is attached; false refuses the attach.
  virtual bool InitInstance() { return true; }

  // The application object constructed last, or null.
  static Application* Current() { return current_; }

 private:
  static inline Application* current_ = nullptr;
  Application* previous_;
};

}  // namespace wordpluck
