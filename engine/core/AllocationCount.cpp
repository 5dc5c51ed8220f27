/*
 * Counts heap allocations in one process-wide atomic, fed in one of two ways chosen at compile
 * time: hooks into the address sanitizer's allocator, or replacements for the global operator new
 * and delete built on the C allocator. The replaced forms of new share two counting helpers, and
 * the throwing ones add a null check. Frees are not counted, so the number is a running total, not
 * the blocks still live.
 */
#include "engine/core/AllocationCount.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DEEPFIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested rather than joined with && because a preprocessor without __has_feature could
// not parse the call.
#define DEEPFIN_ASAN 1
#endif
#endif

#ifdef DEEPFIN_ASAN
// The sanitizer runtime's hook for every allocation and free it makes.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

// Initialised at compile time, so allocations made by static constructors in other files are
// counted correctly whatever order those run in.
std::atomic<std::uint64_t> allocationsMade{0};

}  // namespace

#ifdef DEEPFIN_ASAN

// The sanitizer owns operator new; its allocator tells every allocation to this hook instead.
namespace {

void CountSanitizedAllocation(const volatile void*, std::size_t) {
  allocationsMade.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreSanitizedFree(const volatile void*) {}

// Installed before main, so counts taken by anyone see every allocation.
const int sanitizerHooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(CountSanitizedAllocation, IgnoreSanitizedFree);

}  // namespace

#else

// The process's operator new and delete: malloc and free, with a count of every allocation.
namespace {

void* CountedAllocation(std::size_t size) {
  allocationsMade.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which CountedOrThrow would take for running out of memory; one byte
  // gives a distinct pointer.
  return std::malloc(size == 0 ? 1 : size);
}

void* CountedAlignedAllocation(std::size_t size, std::align_val_t align) {
  allocationsMade.fetch_add(1, std::memory_order_relaxed);
  // posix_memalign rejects alignments below the size of a pointer, so with 8-byte pointers a
  // request for 4 is raised to 8.
  const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
  void* p = nullptr;
  if (posix_memalign(&p, a, size == 0 ? 1 : size) != 0) return nullptr;
  return p;
}

// Only the throwing forms pass through here; the nothrow ones hand the null to their caller.
void* CountedOrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) {
  return CountedOrThrow(CountedAllocation(size));
}
void* operator new[](std::size_t size) {
  return CountedOrThrow(CountedAllocation(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return CountedOrThrow(CountedAlignedAllocation(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return CountedOrThrow(CountedAlignedAllocation(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return CountedAlignedAllocation(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return CountedAlignedAllocation(size, align);
}

// Memory from both malloc and posix_memalign is released with free, so every form of delete below
// can ignore its size and alignment. A new form of new must keep to allocators that free accepts.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
// A nothrow new expression calls this form itself when the constructor throws.
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

#endif

namespace engine {

std::uint64_t AllocationCount() {
#ifdef DEEPFIN_ASAN
  (void)sanitizerHooksInstalled;
#endif
  // Relaxed order is enough for a count: a thread sees all its own earlier allocations, while
  // those of other threads are only sure to be included if something else synchronises with them.
  return allocationsMade.load(std::memory_order_relaxed);
}

bool AllocationCountSeesMalloc() {
#ifdef DEEPFIN_ASAN
  return true;
#else
  return false;
#endif
}

}  // namespace engine
