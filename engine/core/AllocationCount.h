#pragma once
// Heap allocations made by this process, for frame statistics and for tests that pin a frame
// down to none. The count covers every thread; read it before and after the work to measure.

#include <cstdint>

namespace engine {

// Allocations so far: every operator new (every malloc as well, under the address sanitizer,
// whose own allocator is counted through its hooks). Cheap: one relaxed atomic load.
std::uint64_t AllocationCount();
// True under the address sanitizer, whose count also takes in every malloc of the libraries
// (Box2D's pools, SDL, SQLite), which the operator new count of other builds does not see.
bool AllocationCountSeesMalloc();

}  // namespace engine
