// The plughost executable's own entry points for the heap and for locks on Linux: they count
// what a thread does while the validator watches it, then pass every call on to the C library.
// Only in the executable (a library must not replace the allocator of the program it is in) and
// only without sanitizers, which bring allocators of their own.
#include <dlfcn.h>
#include <pthread.h>

#include <cstddef>

#include "host/validate/audio_thread_watch.h"

// The C library's own entry points, which the counting versions below pass on to: their names
// are the library's, reserved as they are.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

// Initial-exec thread-local storage of the executable: reading it never allocates.
thread_local bool tWatching = false;
thread_local int tPaused = 0;
thread_local long tHeap = 0;
thread_local long tLocks = 0;

inline void countHeap() {
  if (tWatching && tPaused == 0) ++tHeap;
}
inline void countLock() {
  if (tWatching && tPaused == 0) ++tLocks;
}

using MutexFn = int (*)(pthread_mutex_t*);
using RwFn = int (*)(pthread_rwlock_t*);

// The C library's own versions, looked up before main (the lookup may itself allocate).
struct RealLocks {
  MutexFn lock = reinterpret_cast<MutexFn>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
  MutexFn tryLock = reinterpret_cast<MutexFn>(dlsym(RTLD_NEXT, "pthread_mutex_trylock"));
  RwFn readLock = reinterpret_cast<RwFn>(dlsym(RTLD_NEXT, "pthread_rwlock_rdlock"));
  RwFn writeLock = reinterpret_cast<RwFn>(dlsym(RTLD_NEXT, "pthread_rwlock_wrlock"));
};
const RealLocks& real() {
  static const RealLocks locks;
  return locks;
}
[[maybe_unused]] const RealLocks& gEarly = real();

void beginCounting() {
  tHeap = 0;
  tLocks = 0;
  tWatching = true;
}

plughost::validation::WatchCounts endCounting() {
  tWatching = false;
  return {tHeap, tLocks};
}

void pauseCounting() {
  ++tPaused;
}

void resumeCounting() {
  --tPaused;
}

struct Installer {
  Installer() {
    plughost::validation::setWatchHooks(
        {&beginCounting, &endCounting, &pauseCounting, &resumeCounting});
  }
} gInstaller;

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  countHeap();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  countHeap();
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  countHeap();
  return __libc_realloc(block, size);
}
void free(void* block) {
  if (block) countHeap();
  __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) {
  countHeap();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  countHeap();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  countHeap();
  void* block = __libc_memalign(alignment, size);
  if (!block) return 12;  // ENOMEM
  *out = block;
  return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
  countLock();
  return real().lock(mutex);
}
int pthread_mutex_trylock(pthread_mutex_t* mutex) {
  countLock();
  return real().tryLock(mutex);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* lock) {
  countLock();
  return real().readLock(lock);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
  countLock();
  return real().writeLock(lock);
}

}  // extern "C"
