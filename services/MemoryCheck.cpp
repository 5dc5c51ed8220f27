/*
 * Turns the platform's available byte count into megabytes and compares it with a threshold; a
 * missing service or a thrown error ends as 0, not as an exception.
 */
#include "services/MemoryCheck.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "engine/core/Engine.h"

namespace deepfin {

float MemoryCheck::GetFreeRam() {
  try {
    engine::Engine* e = engine::Engine::Current();
    if (!e || !e->platform().memory) throw std::runtime_error("no memory service");
    const std::int64_t bytes = e->platform().memory->AvailableBytes();
    availableRam = bytes;
    // Divides as double and narrows last: 1572864 bytes give 1.5.
    return static_cast<float>(static_cast<double>(bytes) / (1 << 20));
  } catch (const std::exception& ex) {
    spdlog::error("Exception: {}", ex.what());
    return 0;
  }
}

bool MemoryCheck::CheckForRam(float value) {
  if (GetFreeRam() >= value) return true;
  return GetFreeRam() <= 0;
}

void MemoryCheck::Start() {
  spdlog::info("Available RAM: {:.2f} MB", GetFreeRam());
}

}  // namespace deepfin
