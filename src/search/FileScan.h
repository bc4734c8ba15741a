// The large-file scan of a find in files: every file of a folder tree, down to three levels below its
// top or as far as the walk's limits say, with its size as the directory lists it, so that no file is
// opened to be measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileService.h"

namespace wordpluck {

// The number of backslashes in the path of the walk's top folder, without the separators that end
// it, set by the top-level call.
extern std::int32_t BaseDepth;

// One file of the walk.
struct ListedFile {
  std::wstring path;   // folder + "\" + name, as the user knows it (never in the long "\\?\" form)
  std::uint32_t size;  // its length in bytes; 0xFFFFFFFF when it needs more than 32 bits
};

// What goes on beside a long walk: told at every entry the directory search gives, with the number
// of files listed so far, it answers whether the walk goes on.
class WalkPace {
 public:
  virtual ~WalkPace() = default;
  virtual bool Continue(std::size_t filesListed) = 0;
};

// How far a walk goes below its top folder, and which subfolders it enters.
struct WalkLimits {
  static constexpr std::int32_t kEveryLevel = -1;
  // Levels below the top folder that are listed: 3 lists the top and the subfolders one, two and three
  // levels down; kEveryLevel lists them all.
  std::int32_t levelsBelowTop = 3;
  // Whether the walk enters a subfolder of this name (its name alone, no path). Called from the walk's
  // threads, so it reads only what does not change while the walk runs. Empty: every subfolder.
  std::function<bool(const std::wstring& name)> entersFolder;
};

// Lists every file in folder and in its subfolders down to the levels the limits allow, depth first in
// the order the directory search gives, entering only the subfolders the limits let it. level is 0 for
// the top. Folders whose path is too long for the system's usual limit are searched through the long
// form. When pace answers false the walk ends at once, every search it opened closed, with the files
// listed until then.
std::vector<ListedFile> CollectFiles(FileService& files, std::int32_t level, std::wstring folder,
                                     WalkPace* pace = nullptr, const WalkLimits& limits = WalkLimits{});

}  // namespace wordpluck
