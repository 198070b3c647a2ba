/*
 * Sends the global new operators through Allocate, which takes memory from the C heap and, while a
 * flag is up, adds each request to a shared tally. StartCountingAllocations clears the tally and
 * raises the flag; StopCountingAllocations lowers it and returns a copy. The first counted request
 * also records its call stack, which DescribeFirstAllocation turns into text afterwards. Flag and
 * tally are plain globals, so counted work must allocate from one thread.
 */
#include "alloc_count.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace bench {
namespace {
bool g_counting = false;
AllocStats g_stats;

void* Allocate(std::size_t n, std::size_t align) {
  // malloc(0) may return null, which would look like a failure below; a zero-byte request is
  // therefore served, and counted, as 1 byte.
  if (n == 0) n = 1;
  void* p = nullptr;
  // malloc aligns only up to max_align_t, so a 64-byte alignment, for example, takes the
  // posix_memalign branch.
  if (align > alignof(std::max_align_t)) {
    if (posix_memalign(&p, align, n) != 0) p = nullptr;
  } else {
    p = std::malloc(n);
  }
  // Throwing before the tally keeps failed requests out of the count.
  if (!p) throw std::bad_alloc();
  if (g_counting) {
    // count is still 0 during the capture, so a nested operator new with the flag up would enter
    // this branch again, without end.
    if (g_stats.count == 0) {
      g_counting = false;  // backtrace() must not count itself
      g_stats.firstBytes = n;
      g_stats.firstStackDepth = backtrace(g_stats.firstStack, AllocStats::kStackDepth);
      g_counting = true;
    }
    ++g_stats.count;
    g_stats.bytes += n;
    OnCountedAllocation(n);
  }
  return p;
}
}  // namespace

void StartCountingAllocations() {
  // The first backtrace() loads the unwinder, which allocates: get that done uncounted.
  static const bool unwinderLoaded = [] {
    void* frames[2];
    return backtrace(frames, 2) > 0;
  }();
  (void)unwinderLoaded;
  g_stats = {};
  g_counting = true;
}

AllocStats StopCountingAllocations() {
  g_counting = false;
  return g_stats;
}

std::string DescribeFirstAllocation(const AllocStats& stats) {
  if (stats.count == 0) return "no allocation";
  std::string out = std::to_string(stats.firstBytes) + " bytes, from:\n";
  // backtrace_symbols returns one malloc'd block holding both pointers and strings, so a single
  // free releases it; on null, each frame prints as "?".
  std::unique_ptr<char*, decltype(&std::free)> names(
      backtrace_symbols(stats.firstStack, stats.firstStackDepth), &std::free);
  for (int i = 1; i < stats.firstStackDepth; ++i) {  // frame 0 is this file's Allocate
    std::string line = names ? names.get()[i] : "?";
    // "program(mangled+0x12) [0x...]": demangle the name between '(' and '+'.
    const auto open = line.find('('), plus = line.find('+', open);
    // In "prog(_Z3foov+0x12)" open is 4 and plus is 12, so the 7 characters between them become
    // "foo()". A frame without a name, "prog(+0x12)", has plus == open + 1 and stays as it is.
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      int status = 0;
      std::unique_ptr<char, decltype(&std::free)> plain(
          abi::__cxa_demangle(line.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr,
                              &status),
          &std::free);
      if (status == 0 && plain) line = line.substr(0, open + 1) + plain.get() + line.substr(plus);
    }
    out += "  " + line + "\n";
  }
  return out;
}

__attribute__((noinline)) void OnCountedAllocation(std::size_t bytes) {
  asm volatile("" : : "r"(bytes) : "memory");  // keeps the call for a breakpoint
}

}  // namespace bench

// ---- replacements of the global allocation functions
constexpr std::size_t kDefaultAlign = alignof(std::max_align_t);

void* operator new(std::size_t n) { return bench::Allocate(n, kDefaultAlign); }
void* operator new[](std::size_t n) { return bench::Allocate(n, kDefaultAlign); }
void* operator new(std::size_t n, std::align_val_t a) {
  return bench::Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return bench::Allocate(n, static_cast<std::size_t>(a));
}
// The nothrow forms are noexcept: a bad_alloc escaping from Allocate would end the program, so it
// becomes a null result.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return bench::Allocate(n, kDefaultAlign);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return bench::Allocate(n, kDefaultAlign);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return bench::Allocate(n, static_cast<std::size_t>(a));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return bench::Allocate(n, static_cast<std::size_t>(a));
  } catch (...) {
    return nullptr;
  }
}

// free accepts memory from both malloc and posix_memalign, so the delete forms can ignore size and
// alignment.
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
