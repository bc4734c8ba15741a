#include "search/FileScan.h"

#include <algorithm>
#include <new>

#include "platform/Owned.h"
#include "support/PathForms.h"

namespace wordpluck {

namespace {
// Listing threads of one walk at most: enough for a disk that answers several calls at once to be
// kept busy, few enough to cost nothing on a local disk.
constexpr std::size_t kListingThreads = 8;
constexpr std::int32_t kSemaphoreMaximum = 0x7FFFFFFF;
// Files taken from the shared tree under one hold of its lock.
constexpr std::size_t kBatch = 256;

bool IsDotEntry(const std::wstring& name) { return name == L"." || name == L".."; }

// A size beyond 32 bits reads as all ones, and so counts as large.
std::uint32_t ListedSize(const DirectoryEntry& entry) {
  return entry.sizeHigh != 0 ? 0xFFFFFFFFu : entry.sizeLow;
}
}  // namespace

namespace walk {

// One entry of a listed folder: a file, or a subfolder the walk enters.
struct Entry {
  std::wstring name;
  std::uint32_t size = 0;
  bool folder = false;
  std::size_t child = 0;  // a subfolder's place in the tree, once its folder is published
};

struct Folder {
  std::wstring path;
  std::int32_t level = 0;
  bool listed = false;         // entries are complete and no longer change
  std::vector<Entry> entries;  // in the directory search's order
};

// What the walk's threads and its maker share; the last of them to let go destroys it.
struct Shared {
  Shared(FileService& fileService, ThreadService& threadService, WalkLimits walkLimits)
      : files(fileService), threads(threadService), limits(std::move(walkLimits)) {}
  ~Shared() {
    for (const ThreadHandle thread : running) threads.CloseThread(thread);
    if (work != SyncHandle::None) threads.CloseObject(work);
    if (ready != SyncHandle::None) threads.CloseObject(ready);
    if (lock != LockHandle::None) threads.DestroyLock(lock);
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  // True when threads can list: the lock, the event and the semaphore were all made.
  bool threaded() const {
    return lock != LockHandle::None && ready != SyncHandle::None && work != SyncHandle::None;
  }

  FileService& files;
  ThreadService& threads;
  const WalkLimits limits;
  LockHandle lock = LockHandle::None;
  SyncHandle ready = SyncHandle::None;  // auto-reset: a folder was listed, or the walk ended
  SyncHandle work = SyncHandle::None;   // one count per folder waiting, and one per thread at the end

  // Under the lock from here on.
  std::deque<Folder> tree;           // the top first; a folder's subfolders are added when it is listed
  std::vector<std::size_t> waiting;  // folders to list, the next one last
  std::size_t unlisted = 0;          // folders waiting or being listed
  std::size_t filesListed = 0;
  std::vector<ThreadHandle> running;
  bool ended = false;  // every folder listed, or the walk called off: the threads leave
  std::atomic<bool> calledOff{false};
};

namespace {

class Hold {
 public:
  explicit Hold(Shared& shared) : shared_(shared) {
    if (shared_.lock != LockHandle::None) shared_.threads.AcquireLock(shared_.lock);
  }
  ~Hold() {
    if (shared_.lock != LockHandle::None) shared_.threads.ReleaseLock(shared_.lock);
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  Shared& shared_;
};

// The entries of one folder, in the directory search's order, without "." and "..", and without the
// subfolders the limits keep the walk out of. Stops, with the search closed, as soon as the walk is
// called off.
std::vector<Entry> ListFolder(Shared& shared, const std::wstring& path, std::int32_t level) {
  std::vector<Entry> entries;
  FileService& files = shared.files;
  const WalkLimits& limits = shared.limits;
  const bool entersSubfolders =
      limits.levelsBelowTop == WalkLimits::kEveryLevel || level < limits.levelsBelowTop;
  DirectoryEntry entry;
  const Owned search(files.FindFirstFileExW(SearchPattern(path), entry), FindHandle::Invalid,
                     [&files](FindHandle handle) { files.FindClose(handle); });
  if (!search) return entries;
  do {
    if (shared.calledOff) return entries;
    if ((entry.attributes & kAttributeDirectory) == 0) {
      entries.push_back({std::move(entry.name), ListedSize(entry), false});
    } else if (entersSubfolders && !IsDotEntry(entry.name) &&
               (!limits.entersFolder || limits.entersFolder(entry.name))) {
      entries.push_back({std::move(entry.name), 0, true});
    }
  } while (files.FindNextFileW(search.get(), entry));
  return entries;
}

void StartThreads(const std::shared_ptr<Shared>& shared);

// Puts a listed folder's entries in the tree, its subfolders among those waiting (the first of them
// next, so that the files come in about the order they are handed on), and lets the editor's thread
// know. Under the lock.
void Publish(const std::shared_ptr<Shared>& shared, std::size_t index, std::vector<Entry> entries) {
  Shared& s = *shared;
  const std::int32_t level = s.tree[index].level;
  std::int32_t added = 0;
  for (Entry& entry : entries) {
    if (!entry.folder) {
      ++s.filesListed;
      continue;
    }
    entry.child = s.tree.size();
    s.tree.push_back({s.tree[index].path + L"\\" + entry.name, level + 1, false, {}});
    ++added;
  }
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    if (entry->folder) s.waiting.push_back(entry->child);
  s.tree[index].entries = std::move(entries);
  s.tree[index].listed = true;
  s.unlisted += static_cast<std::size_t>(added);
  --s.unlisted;
  if (!s.threaded()) return;
  if (added > 0) s.threads.ReleaseSemaphore(s.work, added);
  if (s.unlisted == 0) {
    s.ended = true;
    if (!s.running.empty()) s.threads.ReleaseSemaphore(s.work, static_cast<std::int32_t>(s.running.size()));
  }
  StartThreads(shared);
  s.threads.SetEvent(s.ready);
}

// A listing thread: takes the next folder waiting, lists it and publishes it, until the walk ends.
void ListWhileFoldersWait(const std::shared_ptr<Shared>& shared) {
  Shared& s = *shared;
  for (;;) {
    s.threads.WaitForObject(s.work);
    std::size_t index = 0;
    std::wstring path;
    std::int32_t level = 0;
    {
      const Hold hold(s);
      if (s.ended) return;
      // A count the caller's thread used up by listing a folder itself, while no thread could start.
      if (s.waiting.empty()) continue;
      index = s.waiting.back();
      s.waiting.pop_back();
      path = s.tree[index].path;
      level = s.tree[index].level;
    }
    std::vector<Entry> entries;
    try {
      entries = ListFolder(s, path, level);
    } catch (const std::bad_alloc&) {
      // Out of memory: the folder counts as one whose search could not start, so that the walk still
      // ends and the editor's thread does not wait for it.
      entries.clear();
    }
    const Hold hold(s);
    if (s.ended) return;  // called off meanwhile: what came is dropped
    Publish(shared, index, std::move(entries));
  }
}

// Under the lock: one more thread while there are fewer than folders waiting or being listed, up to
// the walk's few.
void StartThreads(const std::shared_ptr<Shared>& shared) {
  Shared& s = *shared;
  while (!s.ended && s.running.size() < kListingThreads && s.running.size() < s.unlisted) {
    const ThreadHandle thread = s.threads.StartLibraryThread([shared] { ListWhileFoldersWait(shared); });
    if (thread == ThreadHandle::None) return;
    s.running.push_back(thread);
  }
}

}  // namespace
}  // namespace walk

FolderWalk::FolderWalk(FileService& files, ThreadService& threads, std::wstring folder, WalkLimits limits)
    : shared_(std::make_shared<walk::Shared>(files, threads, std::move(limits))) {
  walk::Shared& s = *shared_;
  s.lock = threads.CreateLock();
  s.ready = threads.CreateEventW();
  s.work = s.lock == LockHandle::None ? SyncHandle::None : threads.CreateSemaphoreW(kSemaphoreMaximum);
  s.tree.push_back({WithoutTrailingSeparators(std::move(folder)), 0, false, {}});
  s.waiting.push_back(0);
  s.unlisted = 1;
  cursor_.emplace_back(0, 0);
  if (!s.threaded()) return;
  const walk::Hold hold(s);
  s.threads.ReleaseSemaphore(s.work, 1);
  walk::StartThreads(shared_);
}

FolderWalk::~FolderWalk() { CallOff(); }

void FolderWalk::CallOff() {
  walk::Shared& s = *shared_;
  const walk::Hold hold(s);
  s.calledOff = true;
  if (s.ended) return;
  s.ended = true;
  if (!s.threaded()) return;
  for (const ThreadHandle thread : s.running) s.threads.CancelSynchronousIo(thread);
  if (!s.running.empty()) s.threads.ReleaseSemaphore(s.work, static_cast<std::int32_t>(s.running.size()));
  s.threads.SetEvent(s.ready);
}

SyncHandle FolderWalk::ready() const { return shared_->threaded() ? shared_->ready : SyncHandle::None; }

std::size_t FolderWalk::filesListed() const {
  walk::Shared& s = *shared_;
  const walk::Hold hold(s);
  return s.filesListed;
}

FolderWalk::Handed FolderWalk::HandOn(const std::function<bool(const ListedFile&)>& visit) {
  walk::Shared& s = *shared_;
  for (;;) {
    if (s.calledOff) return Handed::Stopped;
    batch_.clear();
    bool listHere = false;
    std::size_t index = 0;
    std::wstring path;
    std::int32_t level = 0;
    {
      const walk::Hold hold(s);
      while (batch_.size() < kBatch && !cursor_.empty()) {
        const auto [at, next] = cursor_.back();
        const walk::Folder& folder = s.tree[at];
        if (!folder.listed) break;
        if (next == folder.entries.size()) {
          cursor_.pop_back();
          continue;
        }
        ++cursor_.back().second;
        const walk::Entry& entry = folder.entries[next];
        if (entry.folder) {
          cursor_.emplace_back(entry.child, 0);
        } else {
          batch_.push_back({folder.path + L"\\" + entry.name, entry.size});
        }
      }
      // With no thread to list it, the caller's thread lists the next folder waiting itself.
      listHere = batch_.empty() && !cursor_.empty() && s.running.empty() && !s.waiting.empty();
      if (listHere) {
        index = s.waiting.back();
        s.waiting.pop_back();
        path = s.tree[index].path;
        level = s.tree[index].level;
      }
    }
    if (listHere) {
      std::vector<walk::Entry> entries = walk::ListFolder(s, path, level);
      const walk::Hold hold(s);
      if (s.calledOff) return Handed::Stopped;
      walk::Publish(shared_, index, std::move(entries));
      continue;
    }
    if (batch_.empty()) return cursor_.empty() ? Handed::AllFiles : Handed::WaitForMore;
    for (const ListedFile& file : batch_)
      if (!visit(file)) return Handed::Stopped;
  }
}

WalksInFlight::WalksInFlight(ThreadService& threads) : threads_(threads), lock_(threads.CreateLock()) {}

WalksInFlight::~WalksInFlight() {
  if (lock_ != LockHandle::None) threads_.DestroyLock(lock_);
}

void WalksInFlight::CallOffAll() {
  if (lock_ != LockHandle::None) threads_.AcquireLock(lock_);
  for (FolderWalk* walk : walks_) walk->CallOff();
  if (lock_ != LockHandle::None) threads_.ReleaseLock(lock_);
}

WalksInFlight::Entry::Entry(WalksInFlight& walks, FolderWalk& walk) : walks_(walks), walk_(walk) {
  if (walks_.lock_ != LockHandle::None) walks_.threads_.AcquireLock(walks_.lock_);
  walks_.walks_.push_back(&walk_);
  if (walks_.lock_ != LockHandle::None) walks_.threads_.ReleaseLock(walks_.lock_);
}

WalksInFlight::Entry::~Entry() {
  if (walks_.lock_ != LockHandle::None) walks_.threads_.AcquireLock(walks_.lock_);
  walks_.walks_.erase(std::remove(walks_.walks_.begin(), walks_.walks_.end(), &walk_), walks_.walks_.end());
  if (walks_.lock_ != LockHandle::None) walks_.threads_.ReleaseLock(walks_.lock_);
}

std::vector<ListedFile> CollectFiles(FileService& files, ThreadService& threads, std::wstring folder,
                                     const WalkLimits& limits) {
  std::vector<ListedFile> list;
  FolderWalk walk(files, threads, std::move(folder), limits);
  while (walk.HandOn([&list](const ListedFile& file) {
    list.push_back(file);
    return true;
  }) == FolderWalk::Handed::WaitForMore)
    threads.WaitForObject(walk.ready());
  return list;
}

}  // namespace wordpluck
