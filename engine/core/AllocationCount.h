#pragma once
// Heap allocations made by this process, for frame statistics and for tests that pin a frame
// down to none. The count covers every thread; read it before and after the work to measure.

#include <cstdint>

namespace engine {

// Allocations so far: every operator new (every malloc as well, under the address sanitizer,
// whose own allocator is counted through its hooks). Cheap: one relaxed atomic load.
std::uint64_t AllocationCount();

}  // namespace engine
