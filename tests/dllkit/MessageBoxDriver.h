// Drives, from the test, a message box that the plug-in shows on this thread. A thread timer, which the
// box's own modal loop dispatches, finds the box (a visible window of class "#32770" of this thread),
// reads what it shows and answers it with the button given. A driver that has seen no box, or whose box
// did not close on its answer, gives up after a few seconds and posts a quit, which ends a modal loop,
// so that the test fails rather than hangs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wordpluck::dllkit {

class MessageBoxDriver {
 public:
  // What the box showed when it was answered.
  struct Box {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;  // the question, as the box's text control holds it
    HWND owner = nullptr;
    bool ownerEnabled = true;  // whether the owner took input while the box showed
    std::vector<int> visibleButtons;
  };

  // Answers each box shown while the driver lives with answer (IDYES, IDNO, ...).
  explicit MessageBoxDriver(int answer, DWORD giveUpAfterMs = 5000);
  // Stops the timer, and takes its pending ticks and the quit of a driver that gave up from the queue.
  ~MessageBoxDriver();
  MessageBoxDriver(const MessageBoxDriver&) = delete;
  MessageBoxDriver& operator=(const MessageBoxDriver&) = delete;

  bool installed() const { return timer_ != 0; }
  int boxesAnswered() const { return answered_; }
  // The last box answered.
  const Box& box() const { return box_; }
  // Whether the driver ran out of time: no box came, or the answered one stayed.
  bool gaveUp() const { return gaveUp_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void Look();

  int answer_;
  DWORD giveUpAfterMs_;
  DWORD lastProgress_;
  UINT_PTR timer_ = 0;
  int answered_ = 0;
  bool gaveUp_ = false;
  Box box_;
};

}  // namespace wordpluck::dllkit
