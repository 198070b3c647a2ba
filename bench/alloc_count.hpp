// Counts heap allocations made while counting is switched on. The bench programs replace the
// global operator new and delete (alloc_count.cpp) so that every allocation in the process,
// coroutine frames included, passes through here.
#pragma once
#include <cstddef>
#include <cstdint>

namespace bench {

struct AllocStats {
  uint64_t count = 0;  // calls to operator new (any form) while counting
  uint64_t bytes = 0;
};

void StartCountingAllocations();
AllocStats StopCountingAllocations();

// Called on every counted allocation; a debugger can break here to find where one comes from:
//   gdb -ex 'break bench::OnCountedAllocation' -ex run -ex bt --args ss_bench ...
void OnCountedAllocation(std::size_t bytes);

}  // namespace bench
