// The large-file scan of a find in files: every file of a folder tree down to a few levels below its
// top, with its size as the directory lists it, so that no file is opened to be measured. Several
// folders are listed at once, on threads of the walk's own, so that a disk that answers each call
// late (a network share) answers several calls at the same time; the editor's thread takes the files
// in the order one thread walking depth first would give them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileService.h"
#include "platform/ThreadService.h"

namespace wordpluck {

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

// One file of the walk.
struct ListedFile {
  std::wstring path;   // folder + "\" + name, as the user knows it (never in the long "\\?\" form)
  std::uint32_t size;  // its length in bytes; 0xFFFFFFFF when it needs more than 32 bits
};

namespace walk {
struct Shared;
}

// One walk of a folder tree, started when it is made. The listing threads own what they share with
// the walk (the tree listed so far, the lock, the events): a walk left behind, or called off while a
// directory call hangs, leaves them to end on their own when the call returns, touching nothing of
// its maker's. They reach the system only through files and threads, which outlive them.
class FolderWalk {
 public:
  // How far HandOn came.
  enum class Handed {
    AllFiles,     // every file of the walk has been handed on
    WaitForMore,  // the next file in the walk's order is not listed yet: wait on ready()
    Stopped,      // visit answered false, or the walk was called off
  };

  // Starts the walk of folder (the separators that end it dropped, so that every entry adds exactly
  // one) within limits. Folders whose path is too long for the system's usual limit are searched in
  // the long form. Without threads (the system refused them) the walk lists on the caller's thread,
  // one folder at each HandOn.
  FolderWalk(FileService& files, ThreadService& threads, std::wstring folder,
             WalkLimits limits = WalkLimits{});
  // Calls the walk off when it is not done; never waits for its threads.
  ~FolderWalk();
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  // Hands visit, in the order of a one-thread depth-first walk (a subfolder's files where the
  // subfolder was met, each folder's entries in the order the directory search gave them), every file
  // whose turn has come since the last call. visit answers whether the walk goes on.
  Handed HandOn(const std::function<bool(const ListedFile&)>& visit);
  // Signalled whenever a folder has been listed; None when the walk runs on the caller's thread.
  SyncHandle ready() const;
  // Files listed so far, whether or not their turn has come.
  std::size_t filesListed() const;
  // Ends the walk: its directory calls are cancelled where the system can, its threads end as soon as
  // their calls return, and HandOn answers Stopped from now on. Any thread may call it.
  void CallOff();

 private:
  std::shared_ptr<walk::Shared> shared_;
  std::vector<std::pair<std::size_t, std::size_t>> cursor_;  // (folder, next entry) from the top down
  std::vector<ListedFile> batch_;
};

// The walks that events of the editor run at this moment, so that the editor's close can call them off.
class WalksInFlight {
 public:
  explicit WalksInFlight(ThreadService& threads);
  ~WalksInFlight();
  WalksInFlight(const WalksInFlight&) = delete;
  WalksInFlight& operator=(const WalksInFlight&) = delete;

  // Calls every walk in flight off; each event that runs one ends it as called off.
  void CallOffAll();

  // Holds walk among those in flight for as long as it lives.
  class Entry {
   public:
    Entry(WalksInFlight& walks, FolderWalk& walk);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    WalksInFlight& walks_;
    FolderWalk& walk_;
  };

 private:
  // Each frame of the editor may run on a thread of its own, so the list is reached under a lock.
  ThreadService& threads_;
  LockHandle lock_;
  std::vector<FolderWalk*> walks_;
};

// Every file of the walk of folder within limits, listed to its end in the walk's order.
std::vector<ListedFile> CollectFiles(FileService& files, ThreadService& threads, std::wstring folder,
                                     const WalkLimits& limits = WalkLimits{});

}  // namespace wordpluck
