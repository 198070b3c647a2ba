#include "alloc_count.hpp"

#include <cstdlib>
#include <new>

namespace bench {
namespace {
bool g_counting = false;
AllocStats g_stats;

void* Allocate(std::size_t n, std::size_t align) {
  if (n == 0) n = 1;
  void* p = nullptr;
  if (align > alignof(std::max_align_t)) {
    if (posix_memalign(&p, align, n) != 0) p = nullptr;
  } else {
    p = std::malloc(n);
  }
  if (!p) throw std::bad_alloc();
  if (g_counting) {
    ++g_stats.count;
    g_stats.bytes += n;
    OnCountedAllocation(n);
  }
  return p;
}
}  // namespace

void StartCountingAllocations() {
  g_stats = {};
  g_counting = true;
}

AllocStats StopCountingAllocations() {
  g_counting = false;
  return g_stats;
}

__attribute__((noinline)) void OnCountedAllocation(std::size_t bytes) {
  asm volatile("" : : "r"(bytes) : "memory");  // keeps the call for a breakpoint
}

}  // namespace bench

// ---- replacements of the global allocation functions
constexpr std::size_t kDefaultAlign = alignof(std::max_align_t);

void* operator new(std::size_t n) { return bench::Allocate(n, kDefaultAlign); }
void* operator new[](std::size_t n) { return bench::Allocate(n, kDefaultAlign); }
void* operator new(std::size_t n, std::align_val_t a) { return bench::Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return bench::Allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try { return bench::Allocate(n, kDefaultAlign); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try { return bench::Allocate(n, kDefaultAlign); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try { return bench::Allocate(n, static_cast<std::size_t>(a)); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try { return bench::Allocate(n, static_cast<std::size_t>(a)); } catch (...) { return nullptr; }
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
