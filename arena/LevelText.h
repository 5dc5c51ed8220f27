#pragma once
// How a fish's level reads on its label. Up to 999 the whole number (truncated towards zero);
// from 1000 a compact form, truncated, never rounded up: 12.3K, 4.5M, 6.7B, 8.9T, then powers
// of ten (1.2e15). A label never shows a saturated or wrapped number, so two fish of different
// levels read differently as long as their levels differ in the digits shown.

#include <string>

namespace deepfin {

// The label text of `level`. The digits are those of the shortest decimal that reads back as
// the same float, so 8.9e12f shows as 8.9T although its binary value is a little below.
// Not-a-number reads "0"; an infinite level (which SafeLevel never lets through) reads "∞".
std::string LevelText(float level);

// A level as a fish may hold it: finite. Infinities become the largest finite float of their
// sign; not-a-number becomes `fallback` (the level held before), or 0 when that is not finite
// either.
float SafeLevel(float value, float fallback);

}  // namespace deepfin
