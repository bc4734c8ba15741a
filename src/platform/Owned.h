// Ownership of the seam's handles in the core: an Owned holds one handle and the call that closes it,
// closes it on every way out of the scope that opened it, and release() hands it on (to the system,
// say, as SetClipboardData takes a memory block). A handle equal to the "none" value is not closed.
#pragma once

#include <utility>

namespace wordpluck {

template <typename Handle, typename Close>
class Owned {
 public:
  Owned(Handle handle, Handle none, Close close) : handle_(handle), none_(none), close_(std::move(close)) {}
  ~Owned() { reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle get() const { return handle_; }
  bool valid() const { return handle_ != none_; }
  explicit operator bool() const { return valid(); }

  // Gives up ownership: the caller, or whatever it hands the handle to, closes it now.
  Handle release() { return std::exchange(handle_, none_); }
  // Closes the handle now (when there is one), and owns replacement from here.
  void reset() { reset(none_); }
  void reset(Handle replacement) {
    const Handle old = std::exchange(handle_, replacement);
    if (old != none_) close_(old);
  }

 private:
  Handle handle_;
  Handle none_;
  Close close_;
};

}  // namespace wordpluck
