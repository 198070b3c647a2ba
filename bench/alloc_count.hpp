// Counts heap allocations made while counting is switched on. The programs that link
// alloc_count.cpp (the bench programs and the frame-allocation test) replace the global
// operator new and delete with it, so that every allocation in the process, coroutine frames
// and the standard library's temporary buffers included, passes through here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

struct AllocStats {
  uint64_t count = 0;  // calls to operator new (any form) while counting
  uint64_t bytes = 0;
  // Where the first counted allocation came from: its size and return addresses, innermost first.
  static constexpr int kStackDepth = 32;
  std::size_t firstBytes = 0;
  void* firstStack[kStackDepth] = {};
  int firstStackDepth = 0;
};

void StartCountingAllocations();
AllocStats StopCountingAllocations();

// The first allocation's call stack, one frame a line, with function names where the program
// exports them (link with -rdynamic, CMake's ENABLE_EXPORTS). Allocates: call it after counting.
std::string DescribeFirstAllocation(const AllocStats& stats);

// Called on every counted allocation; a debugger can break here to find where one comes from:
//   gdb -ex 'break bench::OnCountedAllocation' -ex run -ex bt --args ss_bench ...
void OnCountedAllocation(std::size_t bytes);

}  // namespace bench
