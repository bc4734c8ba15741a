// Splits a path into drive, directory, name and extension by the rules of the C runtime's splitter,
// into fixed buffers, and says when a part does not fit instead of ending the process.
#pragma once

namespace wordpluck {

struct PathParts {
  static constexpr int kDriveLength = 3;  // "X:" and the terminator
  static constexpr int kPartLength = 256;

  wchar_t drive[kDriveLength];
  wchar_t directory[kPartLength];  // through the last "\" or "/", which it keeps
  wchar_t name[kPartLength];
  wchar_t extension[kPartLength];  // from the last "." of the file name, which it keeps
};

// Fills parts from path. False when a part does not fit its buffer; the parts are then all empty, as
// the C runtime leaves them after a range error.
bool SplitPath(const wchar_t* path, PathParts& parts);

}  // namespace wordpluck
